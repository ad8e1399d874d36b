/*
 * Fills a weapon card for a real or previewed reinforce level, with the stat lines optional. Init
 * hands the icon part to the shared ReinforceWeaponView, then writes the name and, if a status is
 * given, four lines built by GetStatString. The caller supplies a status already worked out for
 * the level shown; the card only formats it and derives the power. All text goes through one
 * static string, so each text must be set before the next one is built.
 */
#include "weapons/screens/UICom_Weapon_Reinforce_Slot.h"

#include <string>

#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "core/GlobalColors.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/TemplateParts.h"
#include "weapons/model/WeaponInfo_Ego.h"

using engine::SceneObject;
namespace tp = template_parts;

namespace {

void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({300, 330});
    tp::Picture(&root, "Card", {0.14f, 0.14f, 0.18f, 1}, {300, 330})->SetRaycastTarget(false);
    tp::Label(&root, "Name", {290, 40}, {0, 140}, 22)->SetRaycastTarget(false);
    tp::Picture(&root, "Back", {0.3f, 0.3f, 0.35f, 1}, {120, 120}, {0, 50})->SetRaycastTarget(false);
    tp::Picture(&root, "Icon", {1, 1, 1, 1}, {96, 96}, {0, 50})->SetRaycastTarget(false);
    for (const char* name : {"Reinforce_Normal", "Reinforce_Super"}) {
        // The same offset from the frame as in the small icon: the frame's centre is at y 50, and
        // 50 + 42 = 92.
        auto* badge = tp::Picture(&root, name, {0.08f, 0.08f, 0.1f, 0.9f}, {40, 32}, {-38, 92});
        badge->SetRaycastTarget(false);
        tp::Label(badge->gameObject(), "Text", {40, 32}, {}, 22)->SetRaycastTarget(false);
    }
    tp::Label(&root, "Level_Gold", {110, 28}, {-60, -26}, 20)->SetRaycastTarget(false);
    tp::Label(&root, "Level_Soul", {110, 28}, {60, -26}, 20)->SetRaycastTarget(false);
    SceneObject* stat = tp::Rect(&root, "Stat", {290, 120}, {0, -102})->gameObject();
    const char* lines[] = {"Hp", "Att", "Def", "Power"};
    // Four rows 30 apart, centred on the block: y is 45, 15, -15 and -45. The names are the ones
    // Awake looks up under "Stat".
    for (int i = 0; i < 4; ++i)
        tp::Label(stat, lines[i], {280, 28}, {0, 45.0f - 30.0f * static_cast<float>(i)}, 20,
                  engine::TextAnchor::MiddleLeft)
            ->SetRaycastTarget(false);
    root.AddComponent<UICom_Weapon_Reinforce_Slot>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Weapon_Reinforce_Slot::kTemplatePath, Template);

// The cards' one builder; not re-entrant.
std::string& Sb() {
    static std::string sb;
    // Every call empties the one string, so a reference taken earlier loses its text as soon as
    // anyone calls this again.
    sb.clear();
    return sb;
}

void SetLine(const engine::Ref<engine::Text>& text, const std::string& line) {
    if (auto* t = text.Get()) t->SetText(line);
}

}  // namespace

void UICom_Weapon_Reinforce_Slot::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    _view.Bind(root);
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _gbjStat = root->Find("Stat");
    _textHp = tp::FindComponent<engine::Text>(root, "Stat/Hp");
    _textAtt = tp::FindComponent<engine::Text>(root, "Stat/Att");
    _textDef = tp::FindComponent<engine::Text>(root, "Stat/Def");
    _textStatPower = tp::FindComponent<engine::Text>(root, "Stat/Power");
}

// Weighs the three stats with global table values. With weights 2, 3 and 1, attack 100, defence 50
// and HP 1000 give 200 + 150 + 1000 = 1350. The upper check is written as a negated "less than" so
// that a NaN also lands in it, and comes out as 0.
int64_t UICom_Weapon_Reinforce_Slot::Power(const Status& status) {
    // Each factor becomes a double before it is multiplied, so large stats cannot overflow an
    // integer product.
    const double sum =
        static_cast<double>(status.pAtt_Cal()) * static_cast<double>(_101_global_value::Value2(kPowerAtt)) +
        static_cast<double>(status.pDef_Cal()) * static_cast<double>(_101_global_value::Value2(kPowerDef)) +
        static_cast<double>(status.pHpMax_Cal()) * static_cast<double>(_101_global_value::Value2(kPowerHp));
    // Out of range only with stats far past any table; clamp rather than overflow.
    if (!(sum < 9.2e18)) return sum > 0 ? INT64_MAX : 0;
    // Casting a double outside the int64_t range is undefined behaviour, so the low end is clamped
    // before the cast as well.
    if (sum < -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(sum);
}

void UICom_Weapon_Reinforce_Slot::Init(const std::shared_ptr<WeaponInfo_Ego>& weapon, const Status* status,
                                       int32_t reinforce) {
    _weapon = weapon;
    // A null weapon is remembered, but the card keeps its old texts and its active state.
    if (!weapon) return;
    std::string& sb = Sb();
    _view.Draw(*weapon, reinforce, sb);
    const int32_t own = weapon->GetReinforce();
    // The assignment replaces whatever Draw left in the shared builder.
    sb = weapon->GetName();
    // A preview is coloured and always shows its level: own 3 drawn at 5 gives a green "+5", own 2
    // drawn at 0 a red "+0". At its own level the mark is plain, and left out at 0.
    if (reinforce != own) {
        sb.append(" <color=")
            .append(own < reinforce ? GlobalColors::_hex_greenLight : GlobalColors::_hex_red)
            .append(">+")
            .append(std::to_string(reinforce))
            .append("</color>");
    } else if (reinforce > 0) {
        sb.append(" +").append(std::to_string(reinforce));
    }
    // Has to happen before the stat lines, because GetStatString clears the string that sb refers
    // to.
    SetLine(_textName, sb);
    SceneObject* stat = _gbjStat.Get();
    if (!status) {
        if (stat) stat->SetActive(false);
        return;
    }
    // An earlier call without a status may have hidden the block, so it is switched on again.
    if (stat) stat->SetActive(true);
    const bool highlight = reinforce != own;
    SetLine(_textHp, GetStatString("HP", status->pHpMax_Cal(), highlight));
    SetLine(_textAtt, GetStatString(TableManager::GetString(kTextAtt), status->pAtt_Cal(), highlight));
    SetLine(_textDef, GetStatString(TableManager::GetString(kTextDef), status->pDef_Cal(), highlight));
    SetLine(_textStatPower, GetStatString(TableManager::GetString(kTextPower), Power(*status), highlight));
}

// Hides the card and lets go of the weapon. Init does not undo the hiding; the owner has to
// activate the object again.
void UICom_Weapon_Reinforce_Slot::Empty() {
    if (SceneObject* o = _gbj.Get()) o->SetActive(false);
    _weapon = nullptr;
}

std::string UICom_Weapon_Reinforce_Slot::GetStatString(const std::string& title, int64_t value,
                                                       bool isHighlight) {
    // `title` must not refer to the shared builder, which is emptied here before the title is
    // read.
    std::string& sb = Sb();
    sb.append(title).append(" : ");
    if (isHighlight) sb.append(" <color=").append(GlobalColors::_hex_greenLight).append(">");
    sb.append(BigIntegerUtils::ConvertToUserAssetString(value, false));
    if (isHighlight) sb.append("</color>");
    // Returned by value, so the caller holds its own copy and the next line can reuse the builder.
    return sb;
}
