/*
 * Adds up the options of the equipped, unbroken relics together with the set options, and lists
 * the totals in one group per slot. The panel creates its groups once in Awake; each Show makes
 * them read the account's data again and fill their lines, reusing line objects from earlier
 * shows. Placing the groups is a separate step: LateUpdate sizes and stacks them for the first
 * kLayoutFrames frames after a show. The sums live in pooled arrays that are claimed and released
 * within one drawing of a group.
 */
#include "relics/screens/UIPanel_Relic_Unity.h"

#include <algorithm>
#include <string>

#include "core/ArrayPool.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "relics/RelicData.h"
#include "relics/RelicInfo.h"
#include "relics/RelicOption.h"
#include "relics/screens/UICom_Relic_Detail.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using Table_Enums::EOptionType;

namespace tp = template_parts;

namespace {

constexpr float kWidth = 640;
constexpr float kTitleHeight = 46;

void OptionTemplate(SceneObject& root) {
    tp::PlaceRow(&root, {0, 0});
    engine::RectTransform::Ensure(&root)->SetSizeDelta({kWidth - 20, UICom_Relic_Unity_Group::kLineHeight});
    tp::Label(&root, "Text", {kWidth - 40, UICom_Relic_Unity_Group::kLineHeight}, {}, 22,
              engine::TextAnchor::MiddleLeft)
        ->SetRaycastTarget(false);
    root.AddComponent<UICom_Relic_Unity_Option>();
}

// Title and Options are the names Awake looks up. Options starts with height 0; Show gives it the
// height of its lines.
void GroupTemplate(SceneObject& root) {
    tp::PlaceRow(&root, {0, 0});
    engine::RectTransform::Ensure(&root)->SetSizeDelta({kWidth, kTitleHeight});
    root.AddComponent<engine::Image>()->SetColor({0.16f, 0.16f, 0.22f, 1});
    auto* title = tp::Label(&root, "Title", {kWidth - 20, 40}, {}, 24, engine::TextAnchor::MiddleLeft);
    tp::PlaceRow(title->gameObject(), {0, -3});
    // Below the title, at a negative offset, so the group's height covers both.
    auto* lines = tp::Rect(&root, "Options", {kWidth, 0});
    tp::PlaceRow(lines->gameObject(), {0, -kTitleHeight});
    root.AddComponent<UICom_Relic_Unity_Group>();
}

void PanelTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Back", {0, 0, 0, 0.85f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.1f, 0.1f, 0.13f, 1}, {680, 1040}, {0, 0})->gameObject();
    tp::Label(box, "Title", {500, 60}, {0, 480}, 30)->SetText(TableManager::GetString(99104510));
    tp::ScrollList(box, "Scroll", "Groups", {0.08f, 0.08f, 0.1f, 1}, {kWidth, 900}, {0, -20});
    tp::TextButton(box, "BtnCancel", {300, 480}, {70, 70});
    root.AddComponent<UIPanel_Relic_Unity>();
}

// Initialising this constant registers the three templates, in order, stopping at the first that
// fails. The panel needs the other two as well, since it builds its groups and lines from them.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Relic_Unity_Option::kTemplatePath, OptionTemplate) &&
    engine::resources::RegisterTemplate(UICom_Relic_Unity_Group::kTemplatePath, GroupTemplate) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Relic_Unity),
                                        PanelTemplate);

// Made from the template, placed last under the parent.
template <class View>
View* MakeUnder(const char* path, SceneObject* parent) {
    SceneObject* made = engine::resources::Instantiate(path, parent);
    View* view = made ? made->GetComponent<View>() : nullptr;
    // An object without the wanted component is destroyed again, so a null result leaves no stray
    // child under the parent.
    if (!view) {
        if (made) engine::DestroyImmediate(made);
        return nullptr;
    }
    made->SetAsLastSibling();
    // ActivateOption takes an inactive line for a free one, so a new line has to be active or it
    // would be handed out twice.
    made->SetActive(true);
    return view;
}

}  // namespace

// --- one line

void UICom_Relic_Unity_Option::Awake() {
    _gbj = gameObject();
    _rt = engine::RectTransform::Ensure(gameObject());
    _text = tp::FindComponent<engine::Text>(gameObject(), "Text");
}

void UICom_Relic_Unity_Option::Init(EOptionType optionType, std::span<const float> sums) {
    // The general option text knows one more type than this summary shows. A type without
    // a text leaves the line empty rather than with what a reused view showed before.
    const std::string text = optionType == EOptionType::CoolTimeCut
                                 ? std::string()
                                 : TableManager::GetOptionTypeText(optionType, sums);
    relic_detail::SetText(_text, text);
}

// --- one group

RelicData* UICom_Relic_Unity_Group::Data() {
    // Read at each drawing, not kept: the account's data is made anew with each world.
    return &GameData::Instance().pRelicData();
}

void UICom_Relic_Unity_Group::Awake() {
    _gbj = gameObject();
    _rt = engine::RectTransform::Ensure(gameObject());
    _textTitle = tp::FindComponent<engine::Text>(gameObject(), "Title");
    _rtOptions = tp::FindComponent<engine::RectTransform>(gameObject(), "Options");
}

// Only notes the slot; nothing is drawn until Show, which filters the relics by it.
void UICom_Relic_Unity_Group::Init(int32_t slot) {
    _slot = slot;
}

// Adds one option to the running total of its type. Types keep the order in which they were first
// met, and that becomes the order of the lines. Parameters are added by position: {5, 2} followed
// by {3} gives {8, 2}.
void UICom_Relic_Unity_Group::AddDicOptionParam(Sums& sums, const RelicOption& option) {
    const Option& o = option.pOption();
    const EOptionType type = o.GetOptionType();
    auto it = std::find_if(sums.begin(), sums.end(), [type](const auto& e) { return e.first == type; });
    if (it == sums.end()) {
        // Zeroed before use, because the loop below adds to what is there. Show releases the array
        // after drawing, with this same length.
        auto array = ArrayPool<float>::ClaimWithExactLength(kParams);
        std::fill_n(array.get(), kParams, 0.0f);
        sums.emplace_back(type, std::move(array));
        // emplace_back may have moved the elements, so the iterator is taken anew.
        it = std::prev(sums.end());
    }
    const auto params = o.pParams();
    // Parameters past kParams are dropped; when there are fewer, the remaining sums stay
    // unchanged.
    for (size_t i = 0; i < params.size() && i < kParams; ++i) it->second[i] += params[i];
}

// Hands out the first inactive line and makes a new one only when all are in use, so the list
// grows to the largest number needed and then stays. Show must turn the lines off beforehand. Null
// means that no line could be made.
UICom_Relic_Unity_Option* UICom_Relic_Unity_Group::ActivateOption() {
    for (const auto& ref : _uiOptions)
        if (auto* line = ref.Get(); line && !line->gameObject()->activeSelf()) {
            line->gameObject()->SetActive(true);
            return line;
        }
    auto* parent = _rtOptions.Get();
    if (!parent) return nullptr;
    auto* line =
        MakeUnder<UICom_Relic_Unity_Option>(UICom_Relic_Unity_Option::kTemplatePath, parent->gameObject());
    if (line) _uiOptions.emplace_back(line);
    return line;
}

void UICom_Relic_Unity_Group::Show() {
    // The titles are consecutive text keys, so slot 3 reads kTextTitle + 3. For a slot outside 0
    // to 6 the title is left alone.
    if (_slot >= 0 && _slot <= 6)
        relic_detail::SetText(_textTitle, TableManager::GetString(kTextTitle + _slot));
    RelicData* data = Data();
    Sums sums;
    for (const auto& relic : data->pRelics()) {
        const auto* row = relic ? relic->pTableInfo() : nullptr;
        // Equipped but broken relics add nothing, nor does a relic without a table row, whose slot
        // can't be known.
        if (!row || !relic->pIsEquiped() || relic->pIsBroken() || row->_slot != _slot) continue;
        for (const RelicOption& option : relic->pOptions()) AddDicOptionParam(sums, option);
    }
    // Set options go into the same sums, so a type that comes from both a relic and a set appears
    // as one line with the total.
    if (auto it = data->pSetOptions().find(_slot); it != data->pSetOptions().end())
        for (const auto& [setType, options] : it->second)
            for (const RelicOption& option : options) AddDicOptionParam(sums, option);

    gameObject()->SetActive(true);
    // Frees all lines for ActivateOption. Those not handed out again stay hidden, so a shorter
    // list leaves no old lines behind.
    for (const auto& ref : _uiOptions)
        if (auto* line = ref.Get()) line->gameObject()->SetActive(false);
    float y = 0;
    for (const auto& [type, values] : sums) {
        UICom_Relic_Unity_Option* line = ActivateOption();
        // Skipped before y grows, so a line that couldn't be made leaves no gap.
        if (!line) continue;
        line->Init(type, std::span<const float>(values.get(), kParams));
        if (auto* rt = line->pRT()) rt->SetAnchoredPosition({0, -y});
        y += kLineHeight;
    }
    // y is now the height of all lines, or 0 without any option. RefreshPostion reads it from here
    // to size the whole group.
    if (auto* rt = _rtOptions.Get()) rt->SetSizeDelta({rt->sizeDelta().x, y});
    // Released only now, since the lines were given spans into these arrays.
    for (auto& [type, values] : sums) ArrayPool<float>::Release(values, kParams);
    sums.clear();
}

std::vector<UICom_Relic_Unity_Option*> UICom_Relic_Unity_Group::ShownOptions() const {
    std::vector<UICom_Relic_Unity_Option*> shown;
    for (const auto& ref : _uiOptions)
        if (auto* line = ref.Get(); line && line->gameObject()->activeSelf()) shown.push_back(line);
    // Lines go down from 0 into negative offsets, so the larger y is the higher line: 0 comes
    // before -30.
    std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) {
        return a->pRT()->anchoredPosition().y > b->pRT()->anchoredPosition().y;
    });
    return shown;
}

void UICom_Relic_Unity_Group::RefreshPostion() {
    auto* rt = _rt.Get();
    auto* lines = _rtOptions.Get();
    if (!rt || !lines) return;
    // The offset of Options is negative, so subtracting it adds the title's height: 90 of lines at
    // offset -46 make a group 136 high.
    rt->SetSizeDelta({rt->sizeDelta().x, lines->sizeDelta().y - lines->anchoredPosition().y});
}

// --- the screen

UIPanel_Relic_Unity* UIPanel_Relic_Unity::Shown() {
    return dynamic_cast<UIPanel_Relic_Unity*>(relic_detail::ShownPanel(EUIPanelType::Relic_Unity));
}

void UIPanel_Relic_Unity::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Relic_Unity;
    SceneObject* root = gameObject();
    _rtGroups = tp::FindComponent<engine::RectTransform>(root, "Container/Scroll/Groups");
    _gbjBtnCancel = root->Find("Container/BtnCancel");
    tp::SetButtonText(_gbjBtnCancel.Get(), "X");
    tp::BindClick(_gbjBtnCancel.Get(), [this] { OnBtnCancel(true); });
    // One group per entry of kSlots, in that order, which is also their order down the list. A
    // group that can't be made is left out and the rest still appear.
    if (auto* parent = _rtGroups.Get())
        for (int32_t slot : kSlots)
            if (auto* group = MakeUnder<UICom_Relic_Unity_Group>(UICom_Relic_Unity_Group::kTemplatePath,
                                                                 parent->gameObject())) {
                group->Init(slot);
                _groups.emplace_back(group);
            }
}

// The totals are taken at this moment; a change of equipment while the screen is open shows at the
// next Show. Setting the frame count to 0 makes LateUpdate lay the groups out again.
bool UIPanel_Relic_Unity::Show() {
    if (!UIPanel_Base::Show()) return false;
    for (const auto& ref : _groups)
        if (auto* group = ref.Get()) group->Show();
    _refreshedPostionFrame = 0;
    return true;
}

void UIPanel_Relic_Unity::LateUpdate() {
    // Some frames after a show, as text and line sizes settle.
    if (!IsShow() || _refreshedPostionFrame >= kLayoutFrames) return;
    float y = 0;
    int32_t active = 0;
    for (const auto& ref : _groups) {
        auto* group = ref.Get();
        if (!group) continue;
        // Comes before the height is read below, so each group is placed by its current size.
        group->RefreshPostion();
        if (!group->gameObject()->activeSelf()) continue;
        if (auto* rt = group->pRT()) {
            // y is the space used so far: after a first group 136 high, the second goes to -(136 +
            // kGroupSpace). Inactive groups take no space.
            rt->SetAnchoredPosition({rt->anchoredPosition().x, -y});
            y += rt->sizeDelta().y + kGroupSpace;
        }
        ++active;
    }
    // Gives the scrolled content the height of all groups, including one kGroupSpace after the
    // last.
    if (auto* rt = _rtGroups.Get()) rt->SetSizeDelta({rt->sizeDelta().x, y});
    ++_refreshedPostionFrame;
}

bool UIPanel_Relic_Unity::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_Relic_Unity::OnBtnCancel(bool isSound) {
    if (isSound) relic_detail::PlayButtonSound();
    Hide(false);
}
