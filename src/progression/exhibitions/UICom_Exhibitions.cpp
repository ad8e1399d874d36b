/*
 * Builds and drives the exhibition screens: the list of exhibitions, the single view with one card
 * per slot, the take-all results and the percent popups. Views hold plain pointers into the
 * ExhibitionData reached through GameData; a Refresh reads that data, and server answers write to
 * it before the view is drawn again. Requests go through WebClient, whose callbacks hold an
 * engine::Ref so that an answer arriving after the view is gone leaves it alone. A successful take
 * marks the slot as taken, awards the weapon and broadcasts OnTakeExhibitionWeapon. Rows, cards
 * and items are created on demand, then hidden and reused.
 */
#include "progression/exhibitions/UICom_Exhibitions.h"

#include <algorithm>
#include <string>

#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "guild/ChatClient.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "progression/exhibitions/UIPanel_Exhibition.h"
#include "quests/QuestData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

constexpr int32_t kTextListTitle = 99101453;
constexpr int32_t kTextSlotCount = 99101455;
constexpr int32_t kTextOpensAt = 99101456;
constexpr int32_t kTextTaken = 99101457;
constexpr int32_t kTextNoTries = 99101458;
constexpr int32_t kTextSlotTitle = 99101459;
constexpr int32_t kTextWaitTaking = 99101460;
constexpr int32_t kTextNoRefreshTaking = 99101461;
constexpr int32_t kTextTries = 99101462;
constexpr int32_t kTextTooFewGems = 99101463;
constexpr int32_t kTextTakeAsk = 99101465;
constexpr int32_t kTextTakeTitle = 99101466;
constexpr int32_t kTextNothingToTake = 99101467;
constexpr int32_t kTextAppear = 99101440;
constexpr int32_t kTextAppearEgo = 99101441;
// First of a consecutive run of text ids: FillTakePercents adds the label's index to it. Ten ids,
// 99101442 to 99101451, fit before the ego text at 99101452.
constexpr int32_t kTextTakePercentFirst = 99101442;
constexpr int32_t kTextTakePercentEgo = 99101452;
constexpr const char* kEffectGet = "Effects/Common/DisplayStand_Get";
constexpr const char* kEffectFinish = "Effects/Common/DisplayStand_Finish";
constexpr int32_t kEffectPool = 10;
// Distance from one row to the next. The row picture is made 10 shorter, which leaves the gap
// between rows.
constexpr float kRowHeight = 230;
// Mini slots are 80 wide, so a step of 84 leaves 4 between neighbours.
constexpr float kMiniStep = 84;
// The cards measure 310 by 360, so these steps leave a gap of 20 both ways.
constexpr float kSlotStepX = 330, kSlotStepY = 380;
// The mini slot's description colours: taken, out of tries, tries left.
constexpr engine::Color kDescTaken{0.6f, 0.9f, 0.6f, 1}, kDescNoTries{1, 0.72f, 0.66f, 1},
    kDescTries{1, 1, 1, 1};

// Does nothing when the reference is empty, so the views can switch optional parts without testing
// each one first.
void SetActive(const engine::Ref<SceneObject>& o, bool on) {
    if (auto* p = o.Get()) p->SetActive(on);
}

bool On(const engine::Ref<SceneObject>& o) {
    return o && o->activeSelf();
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (auto* p = t.Get()) p->SetText(s);
}

void ButtonSound() {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySFX(SoundManager::ESFX::BtnCommon);
}

void Sound(SoundManager::ESFX sfx) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySFX(sfx);
}

void Toast(int32_t key) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(key), UIPanel_SimpleMsg::ShowPosition::Middle);
}

// Adds tries to the Weapon_Coll quest. A single take passes 1, whether or not a free try wins the
// weapon, and take-all passes the count from the server's answer.
void TakeQuest(int32_t count) {
    GameData::Instance().pQuestData().Process(Table_Enums::EQuestType::Weapon_Coll, count);
}

// A take-all element's field; 0 or false when it is missing or of another kind.
int64_t IntOf(const engine::json::Json& o, const char* key) {
    // A fractional number or a numeric string also gives 0, because just integer values are
    // accepted. The 64-bit result keeps large ids such as ego_server_id whole.
    const auto it = o.find(key);
    return it != o.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}
int32_t Int32Of(const engine::json::Json& o, const char* key) {
    // The value passes through double on its way to 32 bits, which is exact for magnitudes up to
    // 2^53.
    return engine::num::TruncToInt32(static_cast<double>(IntOf(o, key)));
}
// Accepts a flag sent as true or false as well as one sent as an integer, where any value but 0 is
// true.
bool BoolOf(const engine::json::Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    return it->is_number_integer() && it->get<int64_t>() != 0;
}

std::shared_ptr<const engine::Sprite> Badge(const std::string& name) {
    return tp::LoadSprite({"Atlas/UI", name});
}

}  // namespace

namespace exhibition_views {

// Lowers the local gem balance and logs the spending. The price is not compared with the balance
// here; OnBtnImmediate does that before it asks the player, and calls this after the server has
// accepted.
void SpendGems(int64_t price, const char* source) {
    GameData& game = GameData::Instance();
    game.SetGem(game.GetGem() - price);
    engine::services::Analytics::LogEvent("spend_virtual_currency",
                                          {{"virtual_currency_name", std::string("Gem")},
                                           {"value", price},
                                           {"source", std::string(source)},
                                           {"level", static_cast<int64_t>(game.GetStageCur())}});
}

// Sets the weapon's picture and its badge; either image may be null and is then skipped. The badge
// shows an index for a normal weapon and a job for the other types.
void SetWeaponIcon(engine::Image* icon, engine::Image* badge, int32_t weaponKey) {
    if (icon)
        if (ResourceManager* res = ResourceManager::Instance())
            icon->SetSprite(res->GetSprite_Weapon(weaponKey));
    if (!badge) return;
    constexpr int32_t kIndexBadges = 10;
    if (WeaponManager::GetWeaponType(weaponKey) == Table_Enums::EWeaponType::Normal) {
        const int32_t n = WeaponManager::GetNorWeaponIndex(weaponKey);
        // Badge sprites are requested just for indexes 1 to 10. Index 3 loads
        // "Exhibition_Index_3", while 0 or 11 returns here and leaves the badge image as it was.
        if (n < 1 || n > kIndexBadges) return;
        badge->SetSprite(Badge("Exhibition_Index_" + std::to_string(n)));
        badge->SetNativeSize();
        return;
    }
    using J = Table_Enums::EJobType;
    const J job = WeaponManager::GetJobType(weaponKey);
    const char* name = job == J::Knight   ? "Knight"
                       : job == J::Wizard ? "Wizard"
                       : job == J::Cleric ? "Cleric"
                       : job == J::Tank   ? "Tank"
                                          : nullptr;
    // A job outside the four above has no sprite name, so the badge keeps the sprite it had.
    if (name) badge->SetSprite(Badge(std::string("Exhibition_Job_") + name));
    badge->SetNativeSize();
}

// Creates the won weapon locally. A normal weapon needs nothing but its key, while an ego weapon
// is created with the id the server gave it, so this has to wait for the answer.
void Award(int32_t weaponKey, int64_t egoServerID) {
    if (WeaponManager::GetWeaponType(weaponKey) == Table_Enums::EWeaponType::Normal) {
        WeaponManager::CreateNormal(weaponKey, false, false, false);
        return;
    }
    const auto weapon = WeaponManager::CreateEgo(weaponKey, egoServerID);
    // Of the ego weapons, those with a star grade of exactly 6 are also announced through the chat
    // client.
    if (weapon && weapon->GetStarGrade() == 6) ChatClient::PlayerEvent_ScrollMessage(weaponKey);
}

void SetTakePercent(engine::Text* text, int32_t format, int32_t percent) {
    if (text) text->SetText(TableManager::GetString(format, percent));
}

// Writes the take chances into the labels of both percent popups. The ability's rate goes into the
// normal weapons' figures, while the ego figure comes straight from the data.
void FillTakePercents(const ExhibitionData& data, const AbilityData& ability,
                      const std::vector<engine::Ref<engine::Text>>& normal, engine::Text* ego) {
    // Labels count from 0 and the data from 1. Label 2 asks for percent 3 and uses text 99101444.
    // An eleventh label would reach 99101452, the ego text, so the list may hold ten at most.
    for (size_t k = 0; k < normal.size(); ++k) {
        const auto n = static_cast<int32_t>(k) + 1;
        SetTakePercent(normal[k].Get(), kTextTakePercentFirst + n - 1,
                       data.ShownTakePercent(n, ability.GetExhibitionGetRate()));
    }
    if (ego) ego->SetText(TableManager::GetString(kTextTakePercentEgo, data.pTakePercentEgo()));
}

}  // namespace exhibition_views

// --- list

void UICom_Exhibitions_List_Slot_Slot::Refresh(const ExhibitionData::Slot& slot) {
    _slot = &slot;
    exhibition_views::SetWeaponIcon(_imgIcon.Get(), _imgBadge.Get(), slot._weaponKey);
    engine::Text* desc = _textDesc.Get();
    // Taken wins over the other states: the lock and the new mark are hidden even if tries are
    // left, and the early return keeps the tries text from replacing the taken text.
    if (slot._isTake) {
        SetActive(_gbjNew, false);
        SetActive(_gbjLock, false);
        if (desc) {
            desc->SetText(TableManager::GetString(kTextTaken));
            desc->SetColor(kDescTaken);
        }
        return;
    }
    SetActive(_gbjLock, slot._isLock);
    // The mark stands for tries left, not for a recent change of the slot.
    SetActive(_gbjNew, slot._remainCount >= 1);
    if (!desc) return;
    if (slot._remainCount < 1) {
        desc->SetText(TableManager::GetString(kTextNoTries));
        desc->SetColor(kDescNoTries);
    } else {
        desc->SetText(std::to_string(slot._remainCount) + " / " +
                      std::to_string(ExhibitionData::pTryCount()));
        desc->SetColor(kDescTries);
    }
}

// Builds one mini slot and appends it to _slots. It is not placed here; Refresh does that, and
// calls this once the index has passed the end of _slots, so the new entry lands at that same
// index.
UICom_Exhibitions_List_Slot_Slot* UICom_Exhibitions_List_Slot::CreateItem() {
    auto* o = tp::Picture(_slotContainer.Get(), "Slot", {0.3f, 0.3f, 0.36f, 1}, {80, 150})->gameObject();
    o->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* icon = tp::Picture(o, "Icon", {1, 1, 1, 1}, {60, 60}, {0, 30});
    auto* badge = tp::Picture(o, "Badge", {1, 1, 1, 1}, {24, 24}, {-26, 60});
    auto* mark = tp::Picture(o, "New", {1, 0.25f, 0.2f, 1}, {20, 20}, {28, 64});
    auto* lock = tp::Picture(o, "Lock", {0.9f, 0.8f, 0.2f, 1}, {22, 22}, {28, 0});
    auto* desc = tp::Label(o, "Desc", {80, 44}, {0, -46}, 14);
    // None of the parts takes touches, so a tap on a mini slot reaches the row's button behind it.
    for (auto* i : {icon, badge, mark, lock}) i->SetRaycastTarget(false);
    desc->SetRaycastTarget(false);
    auto* slot = o->AddComponent<UICom_Exhibitions_List_Slot_Slot>();
    slot->_imgIcon = icon;
    slot->_imgBadge = badge;
    slot->_gbjNew = mark->gameObject();
    slot->_gbjLock = lock->gameObject();
    slot->_textDesc = desc;
    _slots.emplace_back(slot);
    return slot;
}

// Draws the row in its open or closed form. The pointer is kept for OnBtn, so the exhibition must
// stay alive while the row can be clicked. A null one leaves the row's look unchanged.
void UICom_Exhibitions_List_Slot::Refresh(ExhibitionData::ExhibitionInfo* exhibition) {
    _exhibition = exhibition;
    if (!exhibition) return;
    const auto* row = exhibition->Row();
    const bool open = ExhibitionData::IsOpen(*exhibition);
    SetActive(_gbjOpen, open);
    SetActive(_gbjClose, !open);
    const std::string name = TableManager::GetString(row->_name);
    // A closed row shows its name and the stage that opens it. Its mini slots sit under the hidden
    // open part, so they need no update.
    if (!open) {
        SetText(_textName_Close, name);
        SetText(_textNeedStage_Close, std::to_string(row->_open_stage) + " Stage");
        SetText(_textCloseDesc, TableManager::GetString(kTextOpensAt, row->_open_stage));
        return;
    }
    SetText(_textName, name);
    SetText(_textNeedStage, std::to_string(row->_open_stage) + " stage");
    SetText(_textSlotCount,
            TableManager::GetString(kTextSlotCount, static_cast<int32_t>(exhibition->_slots.size()),
                                    ExhibitionData::SlotMax()));
    // All existing mini slots are hidden first and the needed ones shown again below, which clears
    // those left over when an exhibition has fewer slots than the row once showed.
    for (const auto& s : _slots)
        if (s) s->gameObject()->SetActive(false);
    for (size_t i = 0; i < exhibition->_slots.size(); ++i) {
        UICom_Exhibitions_List_Slot_Slot* mini = i < _slots.size() ? _slots[i].Get() : CreateItem();
        if (!mini) continue;
        mini->gameObject()->SetActive(true);
        // Slots 0, 1 and 2 land at x 10, 94 and 178.
        tp::AtLeft(mini->gameObject(), {10 + kMiniStep * static_cast<float>(i), -20});
        mini->Refresh(*exhibition->_slots[i]);
    }
}

void UICom_Exhibitions_List_Slot::OnBtn() {
    ButtonSound();
    // The click is bound to the whole row, closed form included, so the open state is tested here
    // before the callback runs.
    if (_onOpen && _exhibition && ExhibitionData::IsOpen(*_exhibition)) _onOpen(_exhibition);
}

// Builds a row with both its forms on top of one clickable picture and appends it to _rows. The
// row's Refresh later chooses which form is visible.
UICom_Exhibitions_List_Slot* UICom_Exhibitions_List::CreateRow() {
    auto* o = tp::AddButton(
                  tp::Picture(_rowContainer.Get(), "Row", {0.22f, 0.22f, 0.28f, 1}, {680, kRowHeight - 10}))
                  ->gameObject();
    auto* row = o->AddComponent<UICom_Exhibitions_List_Slot>();
    auto* open = tp::Rect(o, "Open", {680, kRowHeight - 10})->gameObject();
    row->_gbjOpen = open;
    row->_textName = tp::Label(open, "Name", {300, 36}, {-170, 80}, 24, engine::TextAnchor::MiddleLeft);
    row->_textNeedStage = tp::Label(open, "NeedStage", {160, 36}, {90, 80}, 22);
    row->_textSlotCount = tp::Label(open, "SlotCount", {160, 36}, {250, 80}, 22);
    row->_slotContainer = tp::Rect(open, "Slots", {680, 160}, {0, -20})->gameObject();
    auto* close = tp::Picture(o, "Close", {0.12f, 0.12f, 0.15f, 1}, {680, kRowHeight - 10})->gameObject();
    // The closed form covers the row's picture and must let touches through, as must the labels
    // below, or the row's button would not get them.
    close->GetComponent<engine::Image>()->SetRaycastTarget(false);
    row->_gbjClose = close;
    row->_textName_Close =
        tp::Label(close, "Name", {300, 36}, {-170, 60}, 24, engine::TextAnchor::MiddleLeft);
    row->_textNeedStage_Close = tp::Label(close, "NeedStage", {200, 36}, {200, 60}, 22);
    row->_textCloseDesc = tp::Label(close, "Desc", {600, 40}, {0, -20}, 24);
    for (auto* t : {row->_textName.Get(), row->_textNeedStage.Get(), row->_textSlotCount.Get(),
                    row->_textName_Close.Get(), row->_textNeedStage_Close.Get(), row->_textCloseDesc.Get()})
        t->SetRaycastTarget(false);
    // The row takes its own copy of the callback, so the list's _onOpen must be set before the
    // rows are created; a later change would not reach them.
    row->_onOpen = _onOpen;
    tp::BindClick(o, [row] { row->OnBtn(); });
    _rows.emplace_back(row);
    return row;
}

// Creates the rows that are still missing, one per exhibition. It starts at the current row count,
// so calling it again does not duplicate rows.
void UICom_Exhibitions_List::Init() {
    _data = &GameData::Instance().pExhibitionData();
    const size_t count = _data->pExhibitions().size();
    for (size_t i = _rows.size(); i < count; ++i) {
        UICom_Exhibitions_List_Slot* row = CreateRow();
        // The y values step down by a full row from half a row: -115 for row 0, -345 for row 1.
        tp::PlaceRow(row->gameObject(), {0, -kRowHeight / 2 - kRowHeight * static_cast<float>(i)});
    }
    // The container grows to hold all rows, so three exhibitions give a height of 690. Its width
    // is kept.
    if (auto* list = engine::RectTransform::Of(_rowContainer.Get()))
        list->SetSizeDelta({list->sizeDelta().x, kRowHeight * static_cast<float>(count)});
}

// Redraws the title, the rows and the refresh button from the data, creating the rows on the first
// call. Open exhibitions are counted even where a row is missing, so the title stays right.
void UICom_Exhibitions_List::Refresh() {
    if (!_data) Init();
    const auto& all = _data->pExhibitions();
    int32_t open = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (ExhibitionData::IsOpen(*all[i])) ++open;
        if (i < _rows.size() && _rows[i]) _rows[i]->Refresh(all[i].get());
    }
    SetText(_textTitle, TableManager::GetString(kTextListTitle, open, static_cast<int32_t>(all.size())));
    const bool refreshable = _data->IsAbleToRefresh();
    // The enabled and disabled looks are two separate objects, so they are switched as a pair and
    // one of them shows.
    SetActive(_gbjBtnRefresh, refreshable);
    SetActive(_gbjBtnRefresh_Disabled, !refreshable);
}

// Turns the refresh button on once a new stage makes some exhibition refreshable. It does not turn
// the button off; a full Refresh sets it both ways.
void UICom_Exhibitions_List::OnChangeStage(int32_t, int32_t) {
    if (!_data || !_data->IsAbleToRefresh()) return;
    SetActive(_gbjBtnRefresh, true);
    SetActive(_gbjBtnRefresh_Disabled, false);
}

// Gathers the keys of the exhibitions that can be refreshed now and sends them in a single
// request. With no such key nothing is sent.
void UICom_Exhibitions_List::OnBtnRefresh() {
    ButtonSound();
    if (!_data) return;
    std::vector<int32_t> keys;
    for (const auto& e : _data->pExhibitions())
        if (ExhibitionData::IsAbleToRefresh(*e)) keys.push_back(e->_key);
    WebClient* client = WebClient::Instance();
    if (keys.empty() || !client) return;
    client->RefreshExhibitions(keys, [ref = engine::Ref<UICom_Exhibitions_List>(this)](bool ok) {
        if (ok && ref) ref->Refresh();
    });
}

void UICom_Exhibitions_List::OnBtnAllTake() {
    ButtonSound();
    if (auto* takeAll = _takeAll.Get())
        takeAll->DoTalkeAll([ref = engine::Ref<UICom_Exhibitions_List>(this)](bool ok) {
            if (ok && ref) ref->Refresh();
        });
}

void UICom_Exhibitions_List::OnBtnHelp() {
    ButtonSound();
    if (auto* p = _takePercent.Get()) p->Show();
}

// --- single view

void UICom_Exhibitions_One_Slot::Init(int32_t exhibisionKey, ExhibitionData::Slot* slot) {
    gameObject()->SetActive(true);
    _exhibisionKey = exhibisionKey;
    _slot = slot;
    // A card is reused for different slots. A free try still running would go on to write to
    // _slot, which now points elsewhere, so it is stopped before the card is reset.
    StopRoutine("UICom_Exhibitions_One_Slot.Free");
    // The click lock has to be off before the Refresh below, which returns at once while it is on.
    SetActive(_gbjClickLock, false);
    _isTaking = false;
    SetActive(_gbjTakenEffect, false);
    Refresh();
}

// Draws the card from its slot. While the click lock is on it does nothing, so a refresh from
// outside cannot disturb a try being presented; CoFree drops the lock before it calls this.
void UICom_Exhibitions_One_Slot::Refresh() {
    if (On(_gbjClickLock) || !_slot) return;
    RefreshImageAndText();
    RefreshActive();
    // The detail view is offered for non-normal weapons, because OnBtnDetail looks the key up in
    // the ego weapon table.
    SetActive(_gbjBtnDetail,
              WeaponManager::GetWeaponType(_slot->_weaponKey) != Table_Enums::EWeaponType::Normal);
}

void UICom_Exhibitions_One_Slot::RefreshImageAndText() {
    if (!_slot) return;
    exhibition_views::SetWeaponIcon(_imgIcon.Get(), _imgBadge.Get(), _slot->_weaponKey);
    const std::string price = std::to_string(GetTakeNeedGem());
    SetText(_textPrice, price);
    SetText(_textPrice_2, price);
    SetText(_textRemain,
            TableManager::GetString(kTextTries, _slot->_remainCount, ExhibitionData::pTryCount()));
}

// Shows or hides the taken mark and its endless spin. The old tween is killed first in both cases,
// so repeated refreshes do not stack several rotations on the same image.
void UICom_Exhibitions_One_Slot::SetTaken(bool taken) {
    SetActive(_gbjTaken, taken);
    SceneObject* image = _gbjTakenImage.Get();
    if (!image) return;
    tween::Kill(image);
    if (!taken) return;
    // Starting from angle 0, a full turn of -360 degrees ends where it began, so the restart of
    // each 10 second loop is not seen.
    image->SetLocalEulerAngles({0, 0, 0});
    tween::LocalRotate(image, {0, 0, -360}, 10)
        .SetEase(tween::Ease::Linear)
        .SetLoops(-1, tween::LoopType::Restart)
        .SetUpdate(true);
}

// Chooses the marks and buttons from the slot's taken, lock and tries state. A taken slot hides
// all the actions.
void UICom_Exhibitions_One_Slot::RefreshActive() {
    if (!_slot) return;
    SetActive(_gbjBtnImmediate_2, false);
    if (_slot->_isTake) {
        SetTaken(true);
        for (auto* o :
             {&_gbjFailed, &_gbjLock, &_gbjBtnImmediate, &_gbjBtnFree, &_gbjBtnLock, &_gbjBtnUnlock})
            SetActive(*o, false);
        return;
    }
    SetTaken(false);
    SetActive(_gbjBtnImmediate, true);
    SetActive(_gbjLock, _slot->_isLock);
    // The free, lock and unlock buttons share one position, and these conditions show exactly one
    // of them. With 2 tries it is the free button; with 0 tries and no lock it is the lock button,
    // next to the failed mark.
    const bool tries = _slot->_remainCount >= 1;
    SetActive(_gbjBtnFree, tries);
    SetActive(_gbjFailed, !tries);
    SetActive(_gbjBtnLock, !tries && !_slot->_isLock);
    SetActive(_gbjBtnUnlock, !tries && _slot->_isLock);
}

int64_t UICom_Exhibitions_One_Slot::GetTakeNeedGem() const {
    return _slot ? ExhibitionData::TakeNeedGem(_slot->_weaponKey) : 0;
}

// Ends the endless spin when the card is disabled. The next Refresh of a taken slot starts it
// again through SetTaken.
void UICom_Exhibitions_One_Slot::OnDisable() {
    if (auto* image = _gbjTakenImage.Get()) tween::Kill(image);
}

// Despawns the try effects that are still active. One that is already inactive is just forgotten,
// and both references are cleared so that a later call cannot despawn the same object twice.
void UICom_Exhibitions_One_Slot::ReleaseEffects() {
    ResourceManager* res = ResourceManager::Instance();
    for (auto* e : {&_effectGet, &_effectFinish}) {
        if (res && e->Get() && e->Get()->activeSelf()) res->DespawnGbj(e->Get());
        *e = nullptr;
    }
}

void UICom_Exhibitions_One_Slot::OnClose() {
    ReleaseEffects();
}

// Makes the failed mark grow from nothing to full size in 0.33 seconds with a slight overshoot. It
// does not switch the mark on, so the caller must have done that.
void UICom_Exhibitions_One_Slot::PopFailed() {
    SceneObject* mark = _gbjFailed.Get();
    if (!mark) return;
    tween::Kill(mark);
    mark->SetLocalScale({0, 0, 1});
    tween::Scale(mark, 1.0f, 0.33f).SetEase(tween::Ease::OutBack).SetUpdate(true);
}

// Starts a free try if the slot is untaken and has tries left. The routine runs under a fixed
// name, which lets this method and Init stop an earlier one.
void UICom_Exhibitions_One_Slot::OnBtnFree() {
    ButtonSound();
    if (!_slot || _slot->_isTake || _slot->_remainCount <= 0) return;
    StopRoutine("UICom_Exhibitions_One_Slot.Free");
    StartRoutine(CoFree(), {.name = "UICom_Exhibitions_One_Slot.Free"});
}

// Runs one free try: blocks input, asks the server, plays about a second of suspense, then shows
// the win or the failure. It uses _slot without testing it, relying on the check in OnBtnFree.
engine::Routine UICom_Exhibitions_One_Slot::CoFree() {
    SetActive(_gbjClickLock, true);
    _isTaking = true;
    struct Answer {
        bool done = false, ok = false, success = false;
        int64_t egoId = 0;
    };
    // Shared between the routine and the callback, so an answer that comes after the routine was
    // stopped still has a valid place to write to.
    auto answer = std::make_shared<Answer>();
    if (WebClient* client = WebClient::Instance())
        client->TakeExhibitionItem(_exhibisionKey, _slot->_index, false,
                                   [answer](bool ok, bool success, int64_t id) {
                                       *answer = Answer{true, ok, success, id};
                                   });
    else
        answer->done = true;
    while (!answer->done) co_await engine::NextFrame();
    // A missing client ends up here too, since done is then set with ok still false. Input is
    // released and no try is used up.
    if (!answer->ok) {
        SetActive(_gbjClickLock, false);
        _isTaking = false;
        co_return;
    }
    // The try is spent once the server accepts it, win or lose: 3 becomes 2 before the outcome is
    // shown.
    _slot->_remainCount -= 1;
    TakeQuest(1);
    RefreshImageAndText();
    // The mark of an earlier failure can still be up, because input is released half a second
    // before that routine would hide it. It is removed before the new try plays.
    if (auto* mark = _gbjFailed.Get()) {
        tween::Kill(mark);
        mark->SetActive(false);
    }
    // Effects of the previous try go first, as the two references are about to be overwritten.
    ReleaseEffects();
    ResourceManager* res = ResourceManager::Instance();
    if (res) _effectGet = res->SpawnGbj(kEffectGet, gameObject(), true, kEffectPool);
    co_await engine::WaitForSecondsRealtime(1.0);
    if (res) _effectFinish = res->SpawnGbj(kEffectFinish, gameObject(), true, kEffectPool);
    if (answer->success) {
        if (SceneObject* icon = _imgIcon ? _imgIcon->gameObject() : nullptr) {
            tween::Kill(icon);
            icon->SetLocalScale({0, 0, 1});
            // The icon grows from 0 to 1.2 in 0.3 seconds. The second tween is delayed by the same
            // 0.3 seconds and settles it at 1.0 over half a second.
            tween::Scale(icon, 1.2f, 0.3f).SetEase(tween::Ease::OutCubic).SetUpdate(true);
            tween::Scale(icon, 1.0f, 0.5f).SetDelay(0.3f).SetEase(tween::Ease::InCubic).SetUpdate(true);
        }
        // The slot is marked as taken before the Refresh below, which reads this flag to show the
        // taken mark and hide the buttons.
        _slot->_isTake = true;
        exhibition_views::Award(_slot->_weaponKey, answer->egoId);
        // Must come before Refresh, which would skip its work under the lock. The effect switched
        // on next is a child of the taken mark, so it becomes visible once Refresh shows that
        // mark.
        SetActive(_gbjClickLock, false);
        SetActive(_gbjTakenEffect, true);
        Refresh();
        Sound(SoundManager::ESFX::GetExhibition);
        _isTaking = false;
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnTakeExhibitionWeapon());
        co_return;
    }
    SetActive(_gbjClickLock, false);
    Refresh();
    // After the last try Refresh has already shown the failed mark, and it stays, so it just needs
    // the pop.
    if (_slot->_remainCount < 1) {
        PopFailed();
    } else {
        // With tries left the mark is shown briefly: half a second with input blocked, then half a
        // second in which a new try may start. _isTaking stays true throughout, so the view cannot
        // be closed yet.
        SetActive(_gbjClickLock, true);
        SetActive(_gbjFailed, true);
        PopFailed();
        co_await engine::WaitForSecondsRealtime(0.5);
        SetActive(_gbjClickLock, false);
        co_await engine::WaitForSecondsRealtime(0.5);
        SetActive(_gbjFailed, false);
    }
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnTakeExhibitionWeapon());
    _isTaking = false;
    Sound(SoundManager::ESFX::GetExhibitionFailed);
}

// Takes the weapon for gems: checks the balance, asks for confirmation, then sends the request.
// Nothing is charged or marked before the server accepts.
void UICom_Exhibitions_One_Slot::OnBtnImmediate() {
    if (!_slot || _slot->_isTake) return;
    const int64_t price = GetTakeNeedGem();
    if (GameData::Instance().GetGem() < price) {
        ButtonSound();
        Toast(kTextTooFewGems);
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->ShowPriceBox(
        TableManager::GetString(kTextTakeAsk), TableManager::GetString(kTextTakeTitle), EAssetType::Gem,
        price, UIPanel_PriceBox::PriceBoxPosition::Middle,
        [ref = engine::Ref<UICom_Exhibitions_One_Slot>(this), price](bool yes) {
            // The box can be answered much later, so the card and its slot are tested again before
            // they are used.
            UICom_Exhibitions_One_Slot* self = ref.Get();
            if (!yes || !self || !self->_slot) return;
            Sound(SoundManager::ESFX::GetExhibition);
            // Keeps the single view from closing or refreshing until the answer arrives; see
            // IsTaking.
            self->_isTaking = true;
            WebClient* client = WebClient::Instance();
            if (!client) {
                self->_isTaking = false;
                return;
            }
            client->TakeExhibitionItem(
                self->_exhibisionKey, self->_slot->_index, true, [ref, price](bool ok, bool, int64_t egoId) {
                    UICom_Exhibitions_One_Slot* s = ref.Get();
                    if (!s) return;
                    // Cleared before the result is tested, since a refused request would otherwise
                    // leave the view unable to close.
                    s->_isTaking = false;
                    if (!ok || !s->_slot) return;
                    exhibition_views::SpendGems(price, "TakeExhibitionItem");
                    s->_slot->_isTake = true;
                    exhibition_views::Award(s->_slot->_weaponKey, egoId);
                    SetActive(s->_gbjTakenEffect, true);
                    s->Refresh();
                    TakeQuest(1);
                    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnTakeExhibitionWeapon());
                });
        });
}

// Asks the server to lock the slot. The flag and the marks change after it agrees, so a refused
// request leaves the card as it was.
void UICom_Exhibitions_One_Slot::OnBtnLock() {
    ButtonSound();
    if (!_slot) return;
    if (WebClient* client = WebClient::Instance())
        client->LockExhibitionSlot(_exhibisionKey, _slot->_index, true,
                                   [ref = engine::Ref<UICom_Exhibitions_One_Slot>(this)](bool ok) {
                                       UICom_Exhibitions_One_Slot* s = ref.Get();
                                       if (!ok || !s || !s->_slot) return;
                                       s->_slot->_isLock = true;
                                       // Swapping these three objects is enough: the lock buttons
                                       // appear when no tries are left, and locking does not
                                       // change the free button or the failed mark.
                                       SetActive(s->_gbjLock, true);
                                       SetActive(s->_gbjBtnLock, false);
                                       SetActive(s->_gbjBtnUnlock, true);
                                   });
}

// The counterpart of OnBtnLock: sends false and, once accepted, switches the same three objects
// the other way.
void UICom_Exhibitions_One_Slot::OnBtnUnlock() {
    ButtonSound();
    if (!_slot) return;
    if (WebClient* client = WebClient::Instance())
        client->LockExhibitionSlot(_exhibisionKey, _slot->_index, false,
                                   [ref = engine::Ref<UICom_Exhibitions_One_Slot>(this)](bool ok) {
                                       UICom_Exhibitions_One_Slot* s = ref.Get();
                                       if (!ok || !s || !s->_slot) return;
                                       s->_slot->_isLock = false;
                                       SetActive(s->_gbjLock, false);
                                       SetActive(s->_gbjBtnLock, true);
                                       SetActive(s->_gbjBtnUnlock, false);
                                   });
}

void UICom_Exhibitions_One_Slot::OnBtnDetail() {
    ButtonSound();
    if (!_slot) return;
    const auto* row = _103_ego_weapon::GetItem(_slot->_weaponKey);
    if (!row) {
        engine::log::Error("CreateEgo, weapon table is null(key = " + std::to_string(_slot->_weaponKey) +
                           ")");
        return;
    }
    // A temporary weapon made for display from the table row, with 0 as its server id. It is not
    // created through WeaponManager, so viewing details does not award anything.
    auto weapon = std::make_shared<WeaponInfo_Ego>(row, 0, ECampType::Player, WeaponInfo_Ego::Bonus{});
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The cast gives null if no panel came back or it is of another type, and then nothing is
    // filled in.
    if (auto* detail = dynamic_cast<UIPanel_Weapon_Detail*>(ui->ShowPanel(EUIPanelType::WeaponDetail)))
        detail->Init(weapon, true, false);
}

// Builds a complete card, binds its buttons, appends it to _slots and places it in a grid of two
// columns. The card has no slot data until Init is called on it.
UICom_Exhibitions_One_Slot* UICom_Exhibitions_One::CreateItem() {
    auto* o = tp::Picture(_slotContainer.Get(), "Slot", {0.22f, 0.22f, 0.28f, 1}, {310, 360})->gameObject();
    auto* slot = o->AddComponent<UICom_Exhibitions_One_Slot>();
    auto* icon = tp::Picture(o, "Icon", {1, 1, 1, 1}, {140, 140}, {0, 80});
    auto* badge = tp::Picture(o, "Badge", {1, 1, 1, 1}, {40, 40}, {-120, 150});
    auto* taken = tp::Rect(o, "Taken", {310, 360})->gameObject();
    auto* takenImage = tp::Picture(taken, "Image", {0.9f, 0.8f, 0.2f, 0.6f}, {180, 180}, {0, 80});
    auto* takenEffect = tp::Picture(taken, "Effect", {1, 1, 0.6f, 0.3f}, {220, 220}, {0, 80});
    auto* failed = tp::Picture(o, "Failed", {0.8f, 0.15f, 0.15f, 0.8f}, {100, 100}, {0, 80});
    auto* lock = tp::Picture(o, "LockMark", {0.9f, 0.8f, 0.2f, 1}, {36, 36}, {120, 150});
    // These marks do not take touches, which leaves the touches to the buttons and, during a try,
    // to the click lock.
    for (auto* i : {icon, badge, takenImage, takenEffect, failed, lock}) i->SetRaycastTarget(false);
    slot->_imgIcon = icon;
    slot->_imgBadge = badge;
    slot->_gbjTaken = taken;
    slot->_gbjTakenImage = takenImage->gameObject();
    slot->_gbjTakenEffect = takenEffect->gameObject();
    slot->_gbjFailed = failed->gameObject();
    slot->_gbjLock = lock->gameObject();
    // The tries left are the free-try button's caption: they go with it.
    slot->_gbjBtnFree = tp::TextButton(o, "BtnFree", {-75, -80}, {140, 60});
    slot->_textRemain = tp::FindComponent<engine::Text>(slot->_gbjBtnFree.Get(), "Text");
    if (slot->_textRemain) slot->_textRemain->SetFontSize(17);
    slot->_gbjBtnImmediate = tp::TextButton(o, "BtnImmediate", {75, -80}, {140, 60});
    slot->_textPrice = tp::FindComponent<engine::Text>(slot->_gbjBtnImmediate.Get(), "Text");
    slot->_gbjBtnImmediate_2 = tp::TextButton(o, "BtnImmediate_2", {75, -80}, {140, 60});
    slot->_textPrice_2 = tp::FindComponent<engine::Text>(slot->_gbjBtnImmediate_2.Get(), "Text");
    slot->_gbjBtnLock = tp::TextButton(o, "BtnLock", {-75, -80}, {140, 60});
    tp::SetButtonText(slot->_gbjBtnLock.Get(), captions::kLock);
    slot->_gbjBtnUnlock = tp::TextButton(o, "BtnUnlock", {-75, -80}, {140, 60});
    tp::SetButtonText(slot->_gbjBtnUnlock.Get(), captions::kUnlock);
    slot->_gbjBtnDetail = tp::TextButton(o, "BtnDetail", {0, -145}, {140, 50});
    tp::SetButtonText(slot->_gbjBtnDetail.Get(), captions::kInfo);
    // Over everything of the slot: it takes the touches while a try is presented.
    auto* clickLock = tp::Picture(o, "ClickLock", {0, 0, 0, 0.01f}, {310, 360});
    // It is almost transparent, with an alpha of 0.01, and keeps its raycast target on, unlike the
    // marks above, so it catches touches without being noticed.
    slot->_gbjClickLock = clickLock->gameObject();
    tp::BindClick(slot->_gbjBtnFree.Get(), [slot] { slot->OnBtnFree(); });
    tp::BindClick(slot->_gbjBtnImmediate.Get(), [slot] { slot->OnBtnImmediate(); });
    tp::BindClick(slot->_gbjBtnLock.Get(), [slot] { slot->OnBtnLock(); });
    tp::BindClick(slot->_gbjBtnUnlock.Get(), [slot] { slot->OnBtnUnlock(); });
    tp::BindClick(slot->_gbjBtnDetail.Get(), [slot] { slot->OnBtnDetail(); });
    // The index is read before the card is appended. Card 3 goes to column 1 and row 1, at x 165
    // and y -390.
    const size_t i = _slots.size();
    tp::AtTop(o, {-kSlotStepX / 2 + kSlotStepX * static_cast<float>(i % 2) - 0.0f,
                  -10 - kSlotStepY * static_cast<float>(i / 2)});
    _slots.emplace_back(slot);
    // The container height follows the number of started rows: the third card, index 2, opens a
    // second row and makes it 780.
    if (auto* list = engine::RectTransform::Of(_slotContainer.Get()))
        list->SetSizeDelta({list->sizeDelta().x, 20 + kSlotStepY * static_cast<float>((i + 2) / 2)});
    return slot;
}

void UICom_Exhibitions_One::Init(ExhibitionData::ExhibitionInfo* exhibition) {
    _exhibition = exhibition;
    Refresh();
}

// Redraws the title, the cards and the buttons for the current exhibition. Without one it returns
// before it changes anything.
void UICom_Exhibitions_One::Refresh() {
    if (!_data) _data = &GameData::Instance().pExhibitionData();
    if (!_exhibition) return;
    SetText(_textTitle, TableManager::GetString(_exhibition->Row()->_name));
    const auto count = static_cast<int32_t>(_exhibition->_slots.size());
    SetText(_textSlotTitle, TableManager::GetString(kTextSlotTitle, count, ExhibitionData::SlotMax()));
    SetActive(_gbjBtnAddSlot, count < ExhibitionData::SlotMax());
    for (size_t i = 0; i < _exhibition->_slots.size(); ++i) {
        UICom_Exhibitions_One_Slot* view = i < _slots.size() ? _slots[i].Get() : CreateItem();
        // Init is used instead of the card's Refresh because it also binds the card to its slot
        // and clears the state of an earlier try.
        if (view) view->Init(_exhibition->_key, _exhibition->_slots[i].get());
    }
    // Cards beyond the slot count remain from an exhibition with more slots. After one with 4, an
    // exhibition with 2 hides cards 2 and 3.
    for (size_t i = _exhibition->_slots.size(); i < _slots.size(); ++i)
        if (_slots[i]) _slots[i]->gameObject()->SetActive(false);
    const bool refreshable = ExhibitionData::IsAbleToRefresh(*_exhibition);
    SetActive(_gbjBtnRefresh, refreshable);
    SetActive(_gbjBtnRefresh_Disabled, !refreshable);
}

// Turns the refresh button on when the shown exhibition becomes refreshable at a new stage. As in
// the list, switching it off is left to Refresh.
void UICom_Exhibitions_One::OnChangeStage(int32_t, int32_t) {
    if (!_exhibition || !ExhibitionData::IsAbleToRefresh(*_exhibition)) return;
    SetActive(_gbjBtnRefresh, true);
    SetActive(_gbjBtnRefresh_Disabled, false);
}

// True while at least one card has a take in progress, free or paid. OnBtnClose and OnBtnRefresh
// refuse to act in that time.
bool UICom_Exhibitions_One::IsTaking() const {
    return std::any_of(_slots.begin(), _slots.end(), [](const auto& s) { return s && s->pIsTaking(); });
}

void UICom_Exhibitions_One::OnClose() {
    for (const auto& s : _slots)
        if (s) s->OnClose();
}

// Closes the view unless a take is in progress, which keeps the card on screen for its result.
// Effects are released before the view is hidden, and the owner is told last.
void UICom_Exhibitions_One::OnBtnClose() {
    ButtonSound();
    if (IsTaking()) {
        Toast(kTextWaitTaking);
        return;
    }
    OnClose();
    gameObject()->SetActive(false);
    if (_onClosed) _onClosed();
}

void UICom_Exhibitions_One::OnBtnRefresh() {
    ButtonSound();
    if (!_exhibition || !ExhibitionData::IsAbleToRefresh(*_exhibition)) return;
    // A refresh runs Init on the cards, which would stop a free try halfway, so it is refused
    // during a take.
    if (IsTaking()) {
        Toast(kTextNoRefreshTaking);
        return;
    }
    if (WebClient* client = WebClient::Instance())
        client->RefreshExhibitions({_exhibition->_key},
                                   [ref = engine::Ref<UICom_Exhibitions_One>(this)](bool ok) {
                                       if (ok && ref) ref->Refresh();
                                   });
}

void UICom_Exhibitions_One::OnBtnAddSlot() {
    ButtonSound();
    UIManager* ui = UIManager::Instance();
    if (!ui || !_exhibition) return;
    if (auto* ask =
            dynamic_cast<UIPanel_Exhibition_AskAddSlot*>(ui->ShowPanel(EUIPanelType::Exhibition_AskAddSlot)))
        ask->Init(_exhibition, [ref = engine::Ref<UICom_Exhibitions_One>(this)] {
            if (ref) ref->Refresh();
        });
}

void UICom_Exhibitions_One::OnBtnHelp() {
    ButtonSound();
    if (_appearPercent && _exhibition) _appearPercent->Show(*_exhibition);
}

// --- take-all and the percent popups

void UICom_Exhibitions_TakeAll_Item::Init(int32_t weaponKey, bool isSuccess) {
    exhibition_views::SetWeaponIcon(_imgIcon.Get(), _imgBadge.Get(), weaponKey);
    SetActive(_gbjSuccess, isSuccess);
    SetActive(_gbjFailed, !isSuccess);
}

// Builds one result item and places it in a grid of five columns. Item 7 goes to column 2 and row
// 1, at x 0 and y -215.
UICom_Exhibitions_TakeAll_Item* UICom_Exhibitions_TakeAll::CreateItem() {
    const size_t i = _items.size();
    auto* o = tp::Picture(_itemContainer.Get(), "Item", {0.3f, 0.3f, 0.36f, 1}, {110, 130})->gameObject();
    o->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* item = o->AddComponent<UICom_Exhibitions_TakeAll_Item>();
    item->_imgIcon = tp::Picture(o, "Icon", {1, 1, 1, 1}, {80, 80}, {0, 15});
    item->_imgBadge = tp::Picture(o, "Badge", {1, 1, 1, 1}, {28, 28}, {-36, 50});
    item->_gbjSuccess = tp::Picture(o, "Success", {0.3f, 0.85f, 0.4f, 1}, {90, 22}, {0, -48})->gameObject();
    item->_gbjFailed = tp::Picture(o, "Failed", {0.85f, 0.25f, 0.25f, 1}, {90, 22}, {0, -48})->gameObject();
    for (auto* img : {item->_imgIcon.Get(), item->_imgBadge.Get()}) img->SetRaycastTarget(false);
    for (auto* g : {item->_gbjSuccess.Get(), item->_gbjFailed.Get()})
        g->GetComponent<engine::Image>()->SetRaycastTarget(false);
    tp::AtTop(o, {-250 + 125 * static_cast<float>(i % 5), -75 - 140 * static_cast<float>(i / 5)});
    _items.emplace_back(item);
    // The height covers the started rows, so with item 7 there are two of them and the container
    // is 290 high.
    if (auto* list = engine::RectTransform::Of(_itemContainer.Get()))
        list->SetSizeDelta({list->sizeDelta().x, 10 + 140 * static_cast<float>((i + 5) / 5)});
    return item;
}

void UICom_Exhibitions_TakeAll::Init() {
    if (_isInit) return;
    _isInit = true;
    _data = &GameData::Instance().pExhibitionData();
}

// Sends one request for all possible tries and shows the results. The callback gets true after
// Apply and false on a refused answer or when this view is gone. It is not called when there is
// nothing to take or no client.
void UICom_Exhibitions_TakeAll::DoTalkeAll(std::function<void(bool)> callback) {
    Init();
    if (!_data->IsAbleToTake()) {
        ButtonSound();
        Toast(kTextNothingToTake);
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client) return;
    client->TakeExhibitionItems(
        [ref = engine::Ref<UICom_Exhibitions_TakeAll>(this), callback](
            bool ok, const std::optional<engine::json::Json>& slots, int32_t tryCount) {
            if (!ok || !ref) {
                if (callback) callback(false);
                return;
            }
            ref->Apply(slots, tryCount);
            // Runs after Apply, so a caller that redraws itself reads the updated slots.
            if (callback) callback(true);
        });
}

// Opens the result view, copies the server's state into the slots, awards the wins and lists the
// outcomes. Without slot data the view opens empty, but the tries are still counted.
void UICom_Exhibitions_TakeAll::Apply(const std::optional<engine::json::Json>& slots, int32_t tryCount) {
    SceneObject* self = gameObject();
    self->SetActive(true);
    tween::Kill(self);
    self->SetLocalScale({0, 0, 1});
    tween::Scale(self, 1.0f, 0.5f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    // Items from an earlier take-all are hidden first and shown again below as they are needed.
    for (const auto& item : _items)
        if (item) item->gameObject()->SetActive(false);
    size_t shown = 0;
    if (slots)
        for (const auto& element : *slots) {
            if (!element.is_object()) continue;
            const int32_t key = Int32Of(element, "data_key"), index = Int32Of(element, "slot_index");
            // Elements are matched by exhibition key and slot index. One that matches no local
            // slot is logged and skipped, and the rest are still applied.
            ExhibitionData::Slot* slot = _data->GetSlot(key, index);
            if (!slot) {
                engine::log::Info("UICom_Exhibitions_TakeAll, DoTalkeAll, slot not found, exhibitionKey = " +
                                  std::to_string(key) + ", slotIndex = " + std::to_string(index));
                continue;
            }
            // The server's values replace the local ones, where a single free try subtracts 1
            // itself. A missing "remain" becomes 0 and a missing flag becomes false.
            slot->_remainCount = Int32Of(element, "remain");
            slot->_isTake = BoolOf(element, "is_taken");
            slot->_isLock = BoolOf(element, "is_lock");
            const bool success = BoolOf(element, "is_success");
            // The award comes before the item is created, so a win is kept even if no item can be
            // shown for it.
            if (success) exhibition_views::Award(slot->_weaponKey, IntOf(element, "ego_server_id"));
            // Items are counted apart from the elements, so skipped elements leave no holes in the
            // grid.
            UICom_Exhibitions_TakeAll_Item* item = shown < _items.size() ? _items[shown].Get() : CreateItem();
            ++shown;
            if (!item) continue;
            item->gameObject()->SetActive(true);
            item->Init(slot->_weaponKey, success);
        }
    Sound(SoundManager::ESFX::GetExhibition);
    // The quest and the hard mission both advance by the answer's count, not by the number of wins
    // or of listed items.
    TakeQuest(tryCount);
    GameData::Instance().pMissionData().AddHardMissionProgress(Table_Enums::EQuestType::Weapon_Coll,
                                                               tryCount);
    // Sent once for the whole batch, after the loop has updated the slots.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnTakeExhibitionWeapon());
}

void UICom_Exhibitions_TakeAll::OnBtnClose() {
    ButtonSound();
    gameObject()->SetActive(false);
}

// The percents are computed again each time the popup opens, so they follow the ability's current
// rate.
void UICom_Exhibitions_TakePercent::Show() {
    gameObject()->SetActive(true);
    GameData& game = GameData::Instance();
    exhibition_views::FillTakePercents(game.pExhibitionData(), game.pAbilityData(), _textNormals,
                                       _textEgo.Get());
}

void UICom_Exhibitions_TakePercent::OnBtnClose() {
    ButtonSound();
    gameObject()->SetActive(false);
}

void UICom_Exhibitions_AppearPercent::Show(const ExhibitionData::ExhibitionInfo& exhibition) {
    gameObject()->SetActive(true);
    // The labels are hidden first, then those with a chance entry are shown, so a shorter table
    // row leaves none from the exhibition shown before.
    for (const auto& t : _textAppears)
        if (t) t->gameObject()->SetActive(false);
    const auto* row = exhibition.Row();
    // Stops at the shorter of the table's chances and the labels. The weapon keys are read at the
    // same index, so that list must be at least as long as the chances.
    for (size_t j = 0; j < row->_weapon_chance.size() && j < _textAppears.size(); ++j) {
        engine::Text* t = _textAppears[j].Get();
        if (!t) continue;
        t->gameObject()->SetActive(true);
        // A weapon key of 0 is not looked up and is shown as index 0.
        const int32_t index = row->_weapon[j] != 0 ? WeaponManager::GetNorWeaponIndex(row->_weapon[j]) : 0;
        // The table's chances are scaled by 0.01 and rounded for display, so 1200 is shown as 12.
        t->SetText(TableManager::GetString(kTextAppear, index,
                                           engine::num::RoundToInt32(row->_weapon_chance[j] * 0.01)));
    }
    SetText(_textAppearEgo,
            TableManager::GetString(kTextAppearEgo, engine::num::RoundToInt32(row->_chance_ego * 0.01)));
    GameData& game = GameData::Instance();
    exhibition_views::FillTakePercents(game.pExhibitionData(), game.pAbilityData(), _textNormals,
                                       _textEgo.Get());
}

void UICom_Exhibitions_AppearPercent::OnBtnClose() {
    ButtonSound();
    gameObject()->SetActive(false);
}
