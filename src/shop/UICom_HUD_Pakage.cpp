/*
 * Builds a small HUD button with a "new" mark and decides when the two show. AddTo makes the
 * objects, Awake finds them again by name, and OnEnable registers for three events and runs
 * Refresh, which works out both states afresh from GameData and the lock data. What the player has
 * seen is kept in Preferences as one text date per product id: OnBtn writes it and Refresh reads
 * it back through ReadCheckDate.
 */
#include "shop/UICom_HUD_Pakage.h"

#include <tuple>

#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "quests/ContentsLockData.h"
#include "shop/ShopRecords.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using EType = ObserverSystem::EType;
namespace tp = template_parts;

namespace {

constexpr engine::Vec2 kIcon = {84, 84};

void SetActive(const engine::Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get(); o && o->activeSelf() != active) o->SetActive(active);
}

// Compares from year down to second. Equal dates give false, so a promotion whose stored start
// equals its `_begin` counts as seen.
bool IsEarlier(const engine::time::DateTime& a, const engine::time::DateTime& b) {
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

}  // namespace

SceneObject* UICom_HUD_Pakage::AddTo(SceneObject* parent, const std::string& name, engine::Vec2 pos) {
    auto* holder = tp::Rect(parent, name, kIcon, pos)->gameObject();
    auto* button = tp::AddButton(tp::Picture(holder, "Btn", {0.9f, 0.45f, 0.2f, 1}, kIcon))->gameObject();
    tp::Picture(button, "Icon", {"Atlas/UI", "HUD_Icon_Pakage"}, {56, 56})->SetRaycastTarget(false);
    auto* mark = tp::Picture(button, "New", {1, 0.25f, 0.2f, 1}, {28, 28}, {30, 30});
    mark->SetRaycastTarget(false);
    mark->gameObject()->SetActive(false);
    // Added after the children, so the names that Awake looks up already exist.
    holder->AddComponent<UICom_HUD_Pakage>();
    return holder;
}

std::string UICom_HUD_Pakage::CheckDateKey(const std::string& productId) {
    return kCheckDateKey + productId;
}

engine::time::DateTime UICom_HUD_Pakage::ReadCheckDate(const std::string& productId) {
    // The zero of a file time, as local time.
    const engine::time::DateTime zero = engine::time::ToLocal(engine::time::FromUtc({1601, 1, 1, 0, 0, 0}));
    // The fallback is passed as text, so a missing key goes through the same parse as a stored
    // date.
    const std::string stored =
        engine::Preferences::GetString(CheckDateKey(productId), engine::time::ToDateTimeText(zero));
    auto parsed = engine::time::Parse(stored, engine::time::kDateTimePattern);
    if (!parsed) {
        engine::log::Warning("UICom_HUD_Pakage: unreadable " + CheckDateKey(productId) + " \"" + stored +
                             "\"");
        return zero;
    }
    return *parsed;
}

void UICom_HUD_Pakage::Awake() {
    SceneObject* root = gameObject();
    _gbjBtn = root->Find("Btn");
    _gbjNew = root->Find("Btn/New");
    _shopPromotion = &GameData::Instance()._shopPromotions;
    // The rows of the promotions known now; the refresh alone decides what shows.
    for (const ShopPromotion& p : *_shopPromotion) {
        // Stays null when no table row has the product id. The null is pushed too, so entry i
        // belongs to promotion i as the list stood at this moment.
        const _129_market_shop_Package_AOS::Values* found = nullptr;
        for (const auto* row : _129_market_shop_Package_AOS::_list())
            if (row && row->_product_id == p._product_id) {
                found = row;
                break;
            }
        _tableInfos.push_back(found);
    }
    tp::BindClick(_gbjBtn.Get(), [this] { OnBtn(); });
}

void UICom_HUD_Pakage::OnEnable() {
    // With the store off nothing is registered, so the events below cannot bring the button back
    // before the next enable.
    if (!GlobalData::Instance().IsUse("use_inapp")) {
        SetActive(_gbjBtn, false);
        return;
    }
    for (EType type : {EType::OnUnlockContents, EType::OnChangeStage, EType::OnCompletePurchase})
        ObserverSystem::Handler::RegListner(this, type);
    _isListening = true;
    Refresh();
}

void UICom_HUD_Pakage::OnDisable() {
    StopListening();
}

void UICom_HUD_Pakage::OnDestroy() {
    StopListening();
}

void UICom_HUD_Pakage::StopListening() {
    // OnDisable and OnDestroy both come here. The flag turns the second call, or one after an
    // enable that registered nothing, into a no-op.
    if (!_isListening) return;
    ObserverSystem::Handler::RemoveListner(this);
    _isListening = false;
}

void UICom_HUD_Pakage::Refresh() {
    GameData& game = GameData::Instance();
    if (game.pContentsLockData().IsLock(ContentsLockData::ELockType::_hud_package)) {
        SetActive(_gbjBtn, false);
        return;
    }
    int32_t running = 0;
    bool due = false;
    for (const ShopPromotion& p : game._shopPromotions) {
        if (!p.IsActive()) continue;
        ++running;
        if (IsEarlier(ReadCheckDate(p._product_id), p._begin)) {
            due = true;
            // Leaving early keeps `running` short of the full count, which does no harm because it
            // is only tested against zero below.
            break;
        }
    }
    SetActive(_gbjBtn, running > 0);
    // The mark is a child of the button, so its state does not matter while the button is hidden.
    if (running > 0) SetActive(_gbjNew, due);
}

void UICom_HUD_Pakage::OnBtn() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Package_Collection);
    // The promotion's start is stored, not the time of the click. A start of 10:00:00 then
    // compares equal in Refresh and raises no mark, while a later run of the same product from
    // 12:00:00 does.
    for (const ShopPromotion& p : GameData::Instance()._shopPromotions)
        if (p.IsActive())
            engine::Preferences::SetString(CheckDateKey(p._product_id),
                                           engine::time::ToDateTimeText(p._begin));
    SetActive(_gbjNew, false);
}

void UICom_HUD_Pakage::OnEvent(const ObserverSystem::Msg::Base& msg) {
    namespace M = ObserverSystem::Msg;
    if (msg.As<M::OnCompletePurchase>()) {
        Refresh();
    } else if (const auto* change = msg.As<M::OnChangeStage>()) {
        // A stage message that goes from 5 to 5 changes nothing and is skipped.
        if (change->_stageBefore != change->_stageAfter) Refresh();
    } else if (const auto* unlock = msg.As<M::OnUnlockContents>()) {
        if (unlock->_lockType == ContentsLockData::ELockType::_hud_package) Refresh();
    }
}
