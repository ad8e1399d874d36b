/*
 * Polls one asset amount from the game state and shows it, with a pulse on every change and a
 * rising text on a gain. Awake takes the first reading silently, then a routine on the slow update
 * segment calls UpdateAsset for as long as the object is active. _value holds the last amount
 * shown, and all effects come from comparing it with the new reading. Rising texts are pooled:
 * ShowChange activates one, and the end of its rise switches it off for reuse.
 */
#include "ui/UICom_UserAsset.h"

#include <utility>

#include "core/BigIntegerUtils.h"
#include "core/GlobalColors.h"
#include "core/ResourceManager.h"
#include "engine/base/Num.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/infinity/InfinityData.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "tables/DBGlobalValues.h"
#include "ui/TemplateParts.h"
#include "weapons/model/WeaponManager.h"

namespace tp = template_parts;
namespace tween = engine::tween;
namespace num = engine::num;

namespace {

constexpr float kPulseScale = 1.3f;
constexpr float kPulseTime = 0.25f;
constexpr float kRiseHeight = 10.0f;
constexpr float kRiseTime = 1.0f;

// Two decimals, ties to even, kept as a float: the rate the bonus is paid at.
float RoundRate(float rate) {
    // A rate of 0.254 becomes 0.25, and the tie 0.125 goes to the even 0.12 rather than 0.13.
    return static_cast<float>(num::RoundHalfEven(static_cast<double>(rate) * 100.0) / 100.0);
}

// Makes both the hidden source and the later copies, so they look the same.
engine::Text* MakeChangeText(engine::SceneObject* parent) {
    auto* text = tp::Label(parent, "ChangeText", {170, 40}, {25, 40}, 24, engine::TextAnchor::MiddleLeft);
    text->SetColor(GlobalColors::_greenLight);
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace

UICom_UserAsset::UICom_UserAsset(Setup setup)
    : _changeTextSource(setup.changeTextSource),
      _icon(setup.icon),
      _text(setup.text),
      _type(setup.type),
      _makeChangeText(std::move(setup.makeChangeText)) {}

UICom_UserAsset* UICom_UserAsset::Build(engine::SceneObject* parent, const std::string& name, EAssetType type,
                                        engine::Vec2 pos, Parts parts) {
    auto* root = tp::Rect(parent, name, {240, 56}, pos)->gameObject();
    Setup setup;
    setup.type = type;
    if (parts.icon) {
        auto* icon = tp::Picture(root, "Icon", engine::Color::white(), {48, 48}, {-90, 0});
        // A kind without a sprite keeps the plain white picture.
        if (auto sprite = ResourceManager::Instance()->GetSprite_AssetType(type)) icon->SetSprite(sprite);
        icon->SetRaycastTarget(false);
        setup.icon = icon->gameObject();
    }
    setup.text = tp::Label(root, "Text", {170, 50}, {25, 0}, 28, engine::TextAnchor::MiddleLeft);
    setup.text->SetRaycastTarget(false);
    // Source and maker are set together: without a source GetChangeText returns nothing, and
    // without a maker it has no way to fill the pool.
    if (parts.changeText) {
        setup.changeTextSource = MakeChangeText(root);
        setup.makeChangeText = MakeChangeText;
    }
    return root->AddComponent<UICom_UserAsset>(std::move(setup));
}

void UICom_UserAsset::Awake() {
    _trans = gameObject();
    _gameData = &GameData::Instance();
    _infinityData = &_gameData->pInfinityData();
    // An amount of 0 equals the initial _value, so UpdateAsset would return early and never write
    // the text itself.
    if (auto* text = _text.Get()) text->SetText("0");
    if (auto* source = _changeTextSource.Get()) {
        // Every rise starts from this position. The source is only a model for it: it stays hidden
        // and never joins the pool.
        _changeTextPos = source->rectTransform()->anchoredPosition();
        source->gameObject()->SetActive(false);
    }
    // False keeps the amount already owned from rising as if it had just been gained.
    UpdateAsset(false);
}

// The engine ends an object's routines when it is deactivated, so the refresh starts
// again whenever the counter's screen comes back.
void UICom_UserAsset::OnEnable() {
    // Keeps a second loop from starting beside a live one.
    if (_refresh.IsRunning()) return;
    _refresh = engine::StartRoutine(gameObject(), SlowRefresh(),
                                    {.name = "UICom_UserAsset", .segment = engine::Segment::SlowUpdate});
}

void UICom_UserAsset::OnDestroy() {
    // Stops every routine owned by this object, not just the refresh.
    if (engine::SceneObject* owner = gameObject()) engine::routine::StopByOwner(owner);
}

engine::Routine UICom_UserAsset::SlowRefresh() {
    for (;;) {
        UpdateAsset(true);
        co_await engine::NextFrame();
    }
}

void UICom_UserAsset::UpdateAsset(bool isViewChanged) {
    const int64_t amount = GetAmount(_type);
    // Most polls end here, so an unchanged amount costs no text update and restarts no pulse.
    if (amount == _value) return;
    const int64_t difference = num::SaturatingSub(amount, _value);
    // Going from 100 to 150 raises a text for 50; going from 150 to 100 raises none, but still
    // pulses and updates the number. The subtraction saturates, so extreme values cannot wrap and
    // flip the sign.
    if (isViewChanged && difference > 0) ShowChange(difference);
    _value = amount;
    Pulse();
    if (auto* text = _text.Get()) text->SetText(BigIntegerUtils::ConvertToUserAssetString(_value, false));
}

void UICom_UserAsset::ShowChange(int64_t difference) {
    engine::Text* change = GetChangeText();
    if (!change) return;
    engine::SceneObject* object = change->gameObject();
    // Marks the text as in use, since GetChangeText takes an inactive one as free.
    object->SetActive(true);
    object->SetAsLastSibling();
    change->SetText(BigIntegerUtils::ConvertToUserAssetString(difference, true));
    engine::Color color = change->color();
    color.a = 1;
    change->SetColor(color);
    engine::RectTransform* rt = change->rectTransform();
    // A reused text still stands where its last rise ended. With a source at y 40 it goes back to
    // 40 and rises to 50.
    rt->SetAnchoredPosition(_changeTextPos);
    // The completion returns the text to the pool. It holds a Ref because the object may be
    // destroyed during the rise.
    tween::AnchorPosY(rt, _changeTextPos.y + kRiseHeight, kRiseTime)
        .SetUpdate(true)
        .OnComplete([done = engine::Ref<engine::SceneObject>(object)] {
            if (done) done->SetActive(false);
        });
}

void UICom_UserAsset::Pulse() {
    engine::SceneObject* icon = _icon.Get();
    if (!icon) return;
    // Back to normal size before the new pulse: a pulse interrupted at 1.2 would otherwise start
    // from there and also swing back to it.
    icon->SetLocalScale({1, 1, 1});
    tween::Kill(icon);
    tween::Scale(icon, kPulseScale, kPulseTime)
        .SetEase(tween::Ease::OutCubic)
        .SetLoops(2, tween::LoopType::Yoyo)
        .SetUpdate(true);
}

engine::Text* UICom_UserAsset::GetChangeText() {
    if (!_changeTextSource) return nullptr;
    // Texts destroyed elsewhere leave empty refs, which must go before the loop below dereferences
    // each entry.
    std::erase_if(_changeTexts, [](const engine::Ref<engine::Text>& t) { return !t; });
    // A reused text is returned still inactive, so the caller has to activate it before asking for
    // another, or it gets the same one again.
    for (auto& pooled : _changeTexts)
        if (!pooled->gameObject()->activeSelf()) return pooled.Get();
    engine::SceneObject* parent = _trans.Get();
    if (!_makeChangeText || !parent) return nullptr;
    engine::Text* copy = _makeChangeText(parent);
    if (!copy) return nullptr;
    copy->gameObject()->SetLocalScale({1, 1, 1});
    _changeTexts.emplace_back(copy);
    return copy;
}

int64_t UICom_UserAsset::GetAmount(EAssetType type) {
    GameData& data = GameData::Instance();
    switch (type) {
        case EAssetType::Obsidian:
            return data.GetObsidian();
        case EAssetType::Soul:
            return data.GetSoul();
        case EAssetType::Gem:
            return data.GetGem();
        case EAssetType::Gold:
            return data.GetGold();
        case EAssetType::Quartz:
            return data.GetQuartz();
        case EAssetType::MazePoint:
            return data.GetMazePoint();
        case EAssetType::RelicStone:
            return data.GetRelicStone();
        case EAssetType::WeaponStone_1:
            return data.GetWeaponStone_1();
        case EAssetType::WeaponStone_2:
            return data.GetWeaponStone_2();
        case EAssetType::RelicPoint:
            return data.GetRelicPoint();
        case EAssetType::EgoPiece:
            return data.GetEgoPiece();
        case EAssetType::HonorPoint:
            return data.GetHonorPoint();
        case EAssetType::InfinityStone:
            return data.GetInfinityStone();
        case EAssetType::InfinityMarble:
            return data.GetInfinityMarble();
        case EAssetType::SoulStone_5Grade:
            return data.GetSoulStone_5Grade();
        case EAssetType::SoulStone_6Grade:
            return data.GetSoulStone_6Grade();
        case EAssetType::GodStone:
            return data.GetGodStone();
        case EAssetType::DropedSoul:
            // The run's souls are shown with their bonuses, unlike the other kinds, which show the
            // stored amount.
            return GetDropedSoulWithBonus();
        case EAssetType::DropedInfinityStone:
            return data.pInfinityData().GetInfinityStone_Droped();
        case EAssetType::DropedInfinityMarble:
            return data.pInfinityData().GetPlayInfinityMarble();
        default:
            return 0;
    }
}

int64_t UICom_UserAsset::GetDropedSoulWithBonus() {
    GameData& data = GameData::Instance();
    return DropedSoulWithBonus(data.GetDropedSoul(), data.GetTotalSoul(),
                               WeaponManager::GetEquipSoulBonusRate(),
                               data.pAbilityData().GetSoulBonusRate());
}

int64_t UICom_UserAsset::DropedSoulWithBonus(int64_t dropped, int64_t totalSoul, float equipSoulBonusRate,
                                             float boostSoulBonusRate) {
    const auto d = static_cast<double>(dropped);
    const int64_t equipBonus = num::TruncToInt64(d * RoundRate(equipSoulBonusRate));
    const int64_t boostBonus = num::TruncToInt64(d * RoundRate(boostSoulBonusRate));
    // Server values the player download did not bring read as 0 (see DBGlobalValues).
    const float percent = DBGlobalValues::RebirthBonusPercent(totalSoul);
    // 0.01f widened to double lies just under 0.01, so 10 percent of 1000 gives 99.99... and
    // truncates to 99. Writing 0.01 instead would change the amounts.
    const int64_t bandBonus =
        num::TruncToInt64(d * (static_cast<double>(percent) * static_cast<double>(0.01f)));
    // Saturating sums hold the total at the limit of int64 instead of wrapping to a negative
    // amount.
    int64_t amount = num::SaturatingAdd(dropped, equipBonus);
    amount = num::SaturatingAdd(amount, boostBonus);
    return num::SaturatingAdd(amount, bandBonus);
}
