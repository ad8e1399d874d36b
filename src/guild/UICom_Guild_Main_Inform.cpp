/*
 * Builds the information, introduction and coming-soon parts of the main guild window and runs the
 * first two. Each template creates its children by name and the matching Awake finds them by the
 * same paths, so the two must change together. Both parts draw from _guildinfo: Refresh takes a
 * redraw type and touches the sections it covers, while two routines redraw the chest and the log
 * times about once a second. Edits wait in temporary fields until the player saves them; they then
 * go to GuildManager and are not written into the record here.
 */
#include "guild/UICom_Guild_Main_Inform.h"

#include <algorithm>
#include <cmath>

#include "core/SoundManager.h"
#include "core/StringUtils.h"
#include "core/TimeUtils.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "guild/GuildData.h"
#include "guild/GuildTyping.h"
#include "guild/GuildWindowParts.h"
#include "guild/UICom_Guild_ManageMember.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_144_guild_Box.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
using engine::SceneObject;
using RT = GuildManager::RefreshType;

namespace {

// String table keys. The first four are a yes and a no text for each of the two join lines, picked
// in Refresh.
constexpr int32_t kTextPrivate = 99103687;
constexpr int32_t kTextNotPrivate = 99103688;
constexpr int32_t kTextAuto = 99103689;
constexpr int32_t kTextNotAuto = 99103690;
// Takes the formatted passed time as its argument.
constexpr int32_t kTextPassed = 99103706;
constexpr int32_t kTextCalculating = 99101957;
constexpr int32_t kTextEmptyIntroduce = 99103634;
constexpr int32_t kTextEmptyNotice = 99103655;
constexpr engine::Color kGrey{0.6f, 0.6f, 0.65f, 1};

// Each section of a Refresh lists the redraw types that concern it; for other types it stays as it
// was.
bool In(RT type, std::initializer_list<RT> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

using guild_ui::Play;
using guild_ui::SetActive;
using guild_ui::SetText;

// A switch: a button with its caption, a box and its check mark "Check".
void Switch(SceneObject* parent, const std::string& name, engine::Vec2 pos, const std::string& caption) {
    // The button's name becomes part of the path by which Awake finds the mark, as in
    // BtnPrivateToggle/Check.
    auto* button = tp::TextButton(parent, name, pos, {240, 56}, engine::TextAnchor::MiddleRight);
    tp::SetButtonText(button, caption);
    // Box and mark ignore raycasts, so a tap on them goes to the button.
    tp::Picture(button, "Box", {0.2f, 0.2f, 0.25f, 1}, {40, 40}, {-95, 0})->SetRaycastTarget(false);
    tp::Picture(button, "Check", {0.3f, 0.85f, 0.4f, 1}, {28, 28}, {-95, 0})->SetRaycastTarget(false);
}

void InformTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({660, 660});
    using A = engine::TextAnchor;
    tp::Label(&root, "IsPrivateText", {240, 44}, {-200, 290}, 24);
    tp::Label(&root, "IsAutoJoinText", {240, 44}, {60, 290}, 24);
    // Edit and save share one spot, and the switches below lie over the two texts.
    // RefreshOptionsCheck decides which of them are on.
    tp::SetButtonText(tp::TextButton(&root, "BtnChangeOptions", {265, 290}, {110, 56}), captions::kEdit);
    tp::SetButtonText(tp::TextButton(&root, "BtnConformOptions", {265, 290}, {110, 56}), captions::kSave);
    Switch(&root, "BtnPrivateToggle", {-200, 290}, captions::Text(captions::kPrivate));
    Switch(&root, "BtnAutoJoinToggle", {60, 290}, captions::Text(captions::kAutoJoin));
    // Takes the place of BtnAutoJoinToggle while the private switch is on. It is a plain picture
    // with no click bound, so auto join can't be changed then.
    auto* greyed =
        tp::Picture(&root, "BtnAutoJoinToggle_Deactive", {0.4f, 0.4f, 0.42f, 1}, {240, 56}, {60, 290});
    tp::Label(greyed->gameObject(), "Text", {160, 56}, {30, 0}, 26)->SetColor({0.1f, 0.1f, 0.12f, 1});
    tp::FindComponent<engine::Text>(greyed->gameObject(), "Text")
        ->SetText(captions::Text(captions::kAutoJoin));
    tp::Picture(greyed->gameObject(), "Check", {0.2f, 0.5f, 0.25f, 1}, {28, 28}, {-95, 0});
    // Chest summary.
    tp::Label(&root, "ChestLv", {110, 40}, {-265, 200}, 26);
    // The bar, its numbers and the dim layer share one rectangle; CoChestTimer swaps the numbers
    // for the dim layer while rewards are worked out.
    auto* bar = tp::Picture(&root, "ChestExpBar", {0.08f, 0.08f, 0.1f, 1}, {330, 30}, {-30, 200});
    tp::FillBar(bar->gameObject(), {0.5f, 0.32f, 0.04f, 1});
    auto* exp = tp::Rect(&root, "ChestExpTex", {330, 30}, {-30, 200})->gameObject();
    tp::Label(exp, "Text", {330, 30}, {}, 20);
    tp::Picture(&root, "ExpDim", {0, 0, 0, 0.55f}, {330, 30}, {-30, 200})->SetRaycastTarget(false);
    tp::Label(&root, "ChestLeftTime", {420, 36}, {-30, 155}, 22);
    tp::SetButtonText(tp::TextButton(&root, "BtnChest", {255, 180}, {130, 76}), captions::kChest);
    // Log.
    tp::ScrollList(&root, "Logs", "Content", {0.08f, 0.08f, 0.12f, 1}, {640, 420}, {0, -100});
    (void)A::MiddleLeft;
    // Added last, so the children exist by the time its Awake looks them up.
    root.AddComponent<UICom_Guild_Main_Inform>();
}

void LogTemplate(SceneObject& root) {
    // Rows are placed kLogHeight apart, so being 4 units lower leaves a gap of 4 between them. A
    // row has no component of its own: RefreshLog binds its two texts.
    engine::RectTransform::Ensure(&root)->SetSizeDelta({620, UICom_Guild_Main_Inform::kLogHeight - 4});
    tp::Label(&root, "Contents", {450, 56}, {-80, 0}, 22, engine::TextAnchor::MiddleLeft);
    tp::Label(&root, "PassedTime", {150, 56}, {230, 0}, 20, engine::TextAnchor::MiddleRight)->SetColor(kGrey);
}

void PageButton(SceneObject* parent, const std::string& name, engine::Vec2 pos, const std::string& caption) {
    // SetPage recolours this image and its text to mark the open page.
    auto* image = tp::Picture(parent, name, {0.18f, 0.18f, 0.22f, 1}, {140, 50}, pos);
    tp::AddButton(image);
    tp::Label(image->gameObject(), "Text", {140, 50}, {}, 24)->SetText(caption);
}

void IntroduceTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({660, 200});
    PageButton(&root, "BtnIntroduce", {-240, 70}, captions::Text(captions::kAbout));
    PageButton(&root, "BtnNotice", {-90, 70}, captions::Text(captions::kNotice));
    tp::SetButtonText(tp::TextButton(&root, "BtnModify", {285, 70}, {90, 50}), captions::kEdit);
    tp::SetButtonText(tp::TextButton(&root, "BtnConform", {60, 70}, {110, 50}), captions::kSave);
    tp::SetButtonText(tp::TextButton(&root, "BtnCancel", {175, 70}, {110, 50}), captions::kCancel);
    // Both pages lie in the same place, and the input field covers that place too while editing.
    for (const char* page : {"Introduce", "Notice"}) {
        auto* back = tp::Picture(&root, page, {0.1f, 0.1f, 0.14f, 1}, {640, 120}, {0, -30});
        tp::Label(back->gameObject(), "Text", {620, 110}, {}, 22, engine::TextAnchor::UpperLeft);
    }
    auto* input = guild_typing::Field(&root, {0, -30});
    // Field builds a box of 480 by 80 for names. Box and texts are enlarged here to the size of a
    // page, which leaves a margin of 10 units at the sides and 5 above and below.
    engine::RectTransform::Of(input->gameObject())->SetSizeDelta({640, 120});
    // Enter starts a new line here, and the length is held by the field's own limit, since
    // OnChangeName cleans the text but does not cut it.
    input->SetLineType(engine::InputField::LineType::MultiLineNewline);
    input->SetCharacterLimit(UICom_Guild_Main_Introduce::kMaxUnits);
    for (const char* part : {"Text", "Placeholder"})
        if (auto* t = tp::FindComponent<engine::Text>(input->gameObject(), part)) {
            engine::RectTransform::Of(t->gameObject())->SetSizeDelta({620, 110});
            t->SetFontSize(22);
        }
    root.AddComponent<UICom_Guild_Main_Introduce>();
}

void ContentsTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({660, 660});
    tp::Label(&root, "Text", {600, 60}, {}, 28)->SetText(captions::Text(captions::kComingSoon));
    root.AddComponent<UICom_Guild_Main_Contents>();
}

// Exists for its initializer, which registers the templates during static initialization. The
// chain stops at the first false, so a failed registration also keeps the later ones from being
// tried.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Guild_Main_Inform::kTemplatePath, InformTemplate) &&
    engine::resources::RegisterTemplate(UICom_Guild_Main_Inform::kLogTemplatePath, LogTemplate) &&
    engine::resources::RegisterTemplate(UICom_Guild_Main_Introduce::kTemplatePath, IntroduceTemplate) &&
    engine::resources::RegisterTemplate(UICom_Guild_Main_Contents::kTemplatePath, ContentsTemplate);

}  // namespace

// ---- the base

void UICom_Guild_Main_Item::Awake() {
    // Both Awake methods below call this first. _guildData points into the GameData singleton and
    // is not owned.
    _gbj = gameObject();
    _guildData = &GameData::Instance().pGuildData();
}

namespace guild_relation {
// The relation tests compare with GameData at each call and cache nothing, so a redraw after a
// change of guild or master gives the new answer. A null guild has no relation: each test returns
// false.
bool Joined(const GuildInfo* guild) {
    return guild && GameData::Instance().pGuildData().pPlayerGuildId() == guild->_id;
}
bool Applied(const GuildInfo* guild) {
    if (!guild) return false;
    // Applied means that the guild's id is among the player's stored join requests.
    const auto& ids = GameData::Instance().pGuildData().pJoin_RequestGuildIds();
    return std::find(ids.begin(), ids.end(), guild->_id) != ids.end();
}
bool Master(const GuildInfo* guild) {
    return guild && GameData::Instance().GetPlayerID() == guild->_masterplayerid;
}
bool SubMaster(const GuildInfo* guild) {
    return guild && GameData::Instance().GetPlayerID() == guild->_submasterplayerid;
}
}  // namespace guild_relation

bool UICom_Guild_Main_Item::GetIfJoined() const {
    // The member tests pass the current _guildinfo to the free functions, so code that holds just
    // a GuildInfo gets the same answers.
    return guild_relation::Joined(_guildinfo.get());
}
bool UICom_Guild_Main_Item::GetIfApply() const {
    return guild_relation::Applied(_guildinfo.get());
}
bool UICom_Guild_Main_Item::GetIfMaster() const {
    return guild_relation::Master(_guildinfo.get());
}
bool UICom_Guild_Main_Item::GetIfSubMaster() const {
    return guild_relation::SubMaster(_guildinfo.get());
}

// ---- information tab

void UICom_Guild_Main_Inform::Awake() {
    UICom_Guild_Main_Item::Awake();
    SceneObject* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _textIsPrivate = text("IsPrivateText");
    _textIsAutoJoin = text("IsAutoJoinText");
    // These texts are bound twice: as components to write to, and as objects to hide while the
    // switches are open.
    _gbjIsPrivateText = root->Find("IsPrivateText");
    _gbjIsAutoJoinText = root->Find("IsAutoJoinText");
    _rtGbjLogParent = engine::RectTransform::Of(root->Find("Logs/Content"));
    _textChestLv = text("ChestLv");
    _textChestExp = text("ChestExpTex/Text");
    _textChestLeftTime = text("ChestLeftTime");
    _gbjChestExpTex = root->Find("ChestExpTex");
    _gbjExpDim = root->Find("ExpDim");
    _sliderChestExpFill = tp::FindComponent<engine::Slider>(root, "ChestExpBar");
    _gbjChangeOptionsBtn = root->Find("BtnChangeOptions");
    _gbjConformOptionsBtn = root->Find("BtnConformOptions");
    _gbjIsPrivateToggleBtn = root->Find("BtnPrivateToggle");
    _gbjIsAutoJoinToggleBtn = root->Find("BtnAutoJoinToggle");
    _gbjIsAutoJoinToggleBtn_Deactive = root->Find("BtnAutoJoinToggle_Deactive");
    _gbjIsPrivateToggleCheck = root->Find("BtnPrivateToggle/Check");
    _gbjIsAutoJoinToggleCheck = root->Find("BtnAutoJoinToggle/Check");
    tp::BindClick(_gbjChangeOptionsBtn.Get(), [this] { OnBtnChangeOptions(); });
    tp::BindClick(_gbjConformOptionsBtn.Get(), [this] { OnBtnConformOptions(); });
    tp::BindClick(_gbjIsPrivateToggleBtn.Get(), [this] { OnBtnToggleIsPrivate(); });
    tp::BindClick(_gbjIsAutoJoinToggleBtn.Get(), [this] { OnBtnToggleIsAutoJoin(); });
    tp::BindClick(root->Find("BtnChest"), [this] { OnBtnChestInform(); });
    // Sets the first state of the switches. With no guild set yet neither role holds, so the edit
    // and save buttons stay hidden.
    RefreshOptionsCheck();
}

void UICom_Guild_Main_Inform::OnEnable() {
    // Neither routine ends by itself. The chest routine draws at once, the log routine after its
    // first second.
    StartRoutine(CoChestTimer(), {.name = "chest"});
    StartRoutine(CoLogTimer(), {.name = "log"});
}

void UICom_Guild_Main_Inform::Refresh(RT type) {
    if (!_guildinfo) return;
    // The types overlap on purpose of the caller's choice: Inform redraws all three sections,
    // Detail the join type and the chest, Log just the log and SimpleInfo just the chest.
    if (In(type, {RT::All, RT::Detail, RT::Inform})) {
        const EGuildJoinType join = _guildinfo->_joinType;
        // Both lines come from one join type: Auto reads as not private and automatic,
        // NeedPermission as neither of the two.
        SetText(_textIsPrivate,
                TableManager::GetString(join == EGuildJoinType::Private ? kTextPrivate : kTextNotPrivate));
        SetText(_textIsAutoJoin,
                TableManager::GetString(join == EGuildJoinType::Auto ? kTextAuto : kTextNotAuto));
        RefreshOptionsCheck();
    }
    if (In(type, {RT::All, RT::Inform, RT::Log})) RefreshLog();
    if (In(type, {RT::All, RT::SimpleInfo, RT::Detail, RT::Inform})) RefreshChest();
}

void UICom_Guild_Main_Inform::RefreshOptionsCheck() {
    // Works out the whole option row from the role and the temporary flags, so it can be called
    // after any change. For a master who is editing with private on, the texts and the edit button
    // go off, and save, the private switch and the greyed auto join picture go on.
    const bool editor = GetIfMaster() || GetIfSubMaster();
    const bool open = _TmpIsChangeOption;
    SetActive(_gbjIsPrivateText, !open);
    SetActive(_gbjIsAutoJoinText, !open);
    SetActive(_gbjChangeOptionsBtn, !open && editor);
    SetActive(_gbjConformOptionsBtn, open && editor);
    SetActive(_gbjIsPrivateToggleBtn, open && editor);
    SetActive(_gbjIsAutoJoinToggleBtn, open && editor && !_TmpIsPrivate);
    SetActive(_gbjIsAutoJoinToggleBtn_Deactive, open && editor && _TmpIsPrivate);
    SetActive(_gbjIsPrivateToggleCheck, _TmpIsPrivate);
    SetActive(_gbjIsAutoJoinToggleCheck, _TmpIsAutoJoin);
}

void UICom_Guild_Main_Inform::OnBtnChangeOptions() {
    Play(SoundManager::ESFX::AbilityOnOff);
    if (!_guildinfo) return;
    // The switches start from the record's join type, so nothing of an earlier unsaved edit is
    // carried over.
    _TmpIsChangeOption = true;
    _TmpIsPrivate = _guildinfo->_joinType == EGuildJoinType::Private;
    _TmpIsAutoJoin = _guildinfo->_joinType == EGuildJoinType::Auto;
    RefreshOptionsCheck();
    Refresh(RT::Inform);
}

void UICom_Guild_Main_Inform::OnBtnToggleIsPrivate() {
    Play(SoundManager::ESFX::BtnCommon);
    // The auto join flag is left alone. Turning private on swaps its switch for the greyed
    // picture, and turning private off again brings back the earlier choice.
    _TmpIsPrivate = !_TmpIsPrivate;
    RefreshOptionsCheck();
}

void UICom_Guild_Main_Inform::OnBtnToggleIsAutoJoin() {
    Play(SoundManager::ESFX::BtnCommon);
    _TmpIsAutoJoin = !_TmpIsAutoJoin;
    RefreshOptionsCheck();
}

void UICom_Guild_Main_Inform::OnBtnConformOptions() {
    Play(SoundManager::ESFX::BtnCommon);
    // The row closes before the request goes out. The texts are drawn from the record, so they
    // show the former join type until a Refresh finds a changed one.
    _TmpIsChangeOption = false;
    RefreshOptionsCheck();
    // Both flags can be true, as when a guild on auto join is made private; in the order of
    // JoinTypeOf, Private comes first.
    GuildManager::Guild_ChangeJoinType(_TmpIsPrivate, _TmpIsAutoJoin);
}

void UICom_Guild_Main_Inform::DrawLogTime(const GuildLog& line) const {
    // A row stores the index of its entry, not a pointer. The log may have been replaced by a
    // shorter one since the last RefreshLog, so the index is checked again at each draw; -1 marks
    // an unused row.
    if (!_guildinfo || line.loginfo < 0 || static_cast<size_t>(line.loginfo) >= _guildinfo->_logs.size())
        return;
    const auto seconds =
        static_cast<int64_t>(_guildinfo->_logs[static_cast<size_t>(line.loginfo)]._passed_time);
    SetText(line.textTime,
            TableManager::GetString(kTextPassed, TimeUtils::GetRemainTimeString_Simple(seconds)));
}

void UICom_Guild_Main_Inform::RefreshLog() {
    // Rows are pooled. All are hidden and released first, then taken again one by one for the
    // entries. With 3 rows and 5 entries, 3 are reused and 2 made; with 2 entries afterwards, 3 of
    // the 5 stay hidden.
    for (auto& line : _gbjLogs) {
        SetActive(line.gbj, false);
        line.loginfo = -1;
    }
    if (!_guildinfo) return;
    SceneObject* parent = _rtGbjLogParent.Get() ? _rtGbjLogParent->gameObject() : nullptr;
    float y = 0;
    for (size_t index = 0; index < _guildinfo->_logs.size(); ++index) {
        const GuildLogInfo& entry = _guildinfo->_logs[index];
        GuildLog* line = nullptr;
        // A hidden row is a free one. Showing it here marks it as taken for the next entry, and
        // moving it to the end keeps the sibling order equal to the entry order, which ShownLogs
        // relies on.
        for (auto& l : _gbjLogs)
            if (l.gbj && !l.gbj->activeSelf()) {
                line = &l;
                l.gbj->SetActive(true);
                l.gbj->SetAsLastSibling();
                break;
            }
        if (!line && parent) {
            // No free row is left, so the pool grows. If none can be made, the loop ends and the
            // content is sized for the rows placed so far.
            SceneObject* made = engine::resources::Instantiate(kLogTemplatePath, parent);
            if (!made) break;
            _gbjLogs.push_back({made, tp::FindComponent<engine::Text>(made, "Contents"),
                                tp::FindComponent<engine::Text>(made, "PassedTime"), -1});
            // Taken after push_back, which may move the vector's elements and would leave an
            // earlier pointer dangling.
            line = &_gbjLogs.back();
        }
        if (!line) break;
        line->loginfo = static_cast<int32_t>(index);
        // Stays 0 for a type without a text; such an entry still takes up a row, with its passed
        // time but an empty message.
        int32_t key = 0;
        switch (entry._type) {
            case EGuildLogType::Create:
                key = 99103691;
                break;
            case EGuildLogType::Master_Hire:
                key = 99103694;
                break;
            case EGuildLogType::SubMaster_Hire:
                key = 99103692;
                break;
            case EGuildLogType::SubMaster_Fire:
                key = 99103693;
                break;
            case EGuildLogType::Join:
                key = 99103695;
                break;
            case EGuildLogType::Leave:
                key = 99103696;
                break;
            case EGuildLogType::Kick:
                key = 99103697;
                break;
            default:
                break;
        }
        // The target's name is the first argument and the orderer's the second, so the texts in
        // the string table must number them in that order.
        SetText(line->textLog, key == 0
                                   ? std::string()
                                   : TableManager::GetString(key, entry._target_name, entry._orderer_name));
        DrawLogTime(*line);
        // Rows go downwards from the top: the first at 0, the second at -kLogHeight, the third at
        // twice that.
        tp::PlaceRow(line->gbj.Get(), {0, -y});
        y += kLogHeight;
    }
    // After the loop y is the row count times kLogHeight, which is the height to scroll over. An
    // empty log gives 0.
    if (auto* content = _rtGbjLogParent.Get()) content->SetSizeDelta({content->sizeDelta().x, y});
}

std::vector<const UICom_Guild_Main_Inform::GuildLog*> UICom_Guild_Main_Inform::ShownLogs() const {
    // The pointers lead into _gbjLogs, so they hold until the next RefreshLog that adds a row.
    // Sorting by sibling index gives the order on screen.
    std::vector<const GuildLog*> out;
    for (const auto& l : _gbjLogs)
        if (l.gbj && l.gbj->activeSelf()) out.push_back(&l);
    std::sort(out.begin(), out.end(), [](const GuildLog* a, const GuildLog* b) {
        return a->gbj->GetSiblingIndex() < b->gbj->GetSiblingIndex();
    });
    return out;
}

void UICom_Guild_Main_Inform::RefreshChest() {
    if (!_guildinfo) return;
    SetText(_textChestLv, "Lv." + std::to_string(_guildinfo->_box_lv));
    // A level without a row, or a row needing nothing, reads as a full gauge of 0/0.
    const auto* row = _144_guild_Box::GetItem(_guildinfo->_box_lv, false);
    // A need of 200 with 50 collected shows 50/200 and a gauge of 0.25. With 250 collected the
    // text is capped at 200/200.
    const int32_t need = row ? row->_exp_require : 0;
    const int32_t have = need > 0 ? std::min(_guildinfo->_box_exp, need) : 0;
    SetText(_textChestExp, std::to_string(have) + "/" + std::to_string(std::max(need, 0)));
    // The gauge is full while rewards are worked out. The test for a need of 0 or less also keeps
    // the division from a zero divisor, and the casts keep it from being a whole-number one.
    if (auto* slider = _sliderChestExpFill.Get())
        slider->SetValueWithoutNotify(GuildManager::IsRewardCaculating() || need <= 0
                                          ? 1.0f
                                          : static_cast<float>(_guildinfo->_box_exp) /
                                                static_cast<float>(need));
}

engine::Routine UICom_Guild_Main_Inform::CoChestTimer() {
    for (;;) {
        const bool calculating = GuildManager::IsRewardCaculating();
        if (auto* t = _textChestLeftTime.Get()) {
            // The countdown aims at 600 s before the end of the day, when the rewards are being
            // worked out: 4200 s left shows 3600 s. As the calculating state already starts below
            // 610 s, the time shown never drops under 10 s.
            const auto left = static_cast<int64_t>(std::floor(GameData::Instance().pRemainTimeOfToday()));
            t->SetText(calculating ? TableManager::GetString(kTextCalculating)
                                   : TimeUtils::GetRemainTimeString(left - 600));
            t->SetColor(calculating ? engine::Color::yellow() : engine::Color::white());
        }
        SetActive(_gbjExpDim, calculating);
        SetActive(_gbjChestExpTex, !calculating);
        // Redrawn with each tick, since the gauge also depends on whether rewards are being worked
        // out and no redraw is requested when that changes.
        RefreshChest();
        // Waits in real time, so a changed game speed does not slow the countdown.
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

engine::Routine UICom_Guild_Main_Inform::CoLogTimer() {
    for (;;) {
        // The wait comes first, so the pass without a guild also waits and the loop can't spin.
        co_await engine::WaitForSeconds(1.0);
        if (!_guildinfo) continue;
        // The record's times are moved on before the rows are drawn from them. The rows themselves
        // are kept: just their time text is set, without rebuilding the list.
        _guildinfo->TimePass_Log();
        for (const auto& line : _gbjLogs)
            if (line.gbj && line.gbj->activeSelf()) DrawLogTime(line);
    }
}

void UICom_Guild_Main_Inform::OnBtnChestInform() {
    // While rewards are worked out the press is ignored, without even a sound.
    if (GuildManager::IsRewardCaculating()) return;
    Play(SoundManager::ESFX::BtnCommon);
    if (auto* chest = _ChestInform.Get()) chest->InIt(_guildinfo);
}

// ---- introduction and notice

void UICom_Guild_Main_Introduce::Awake() {
    UICom_Guild_Main_Item::Awake();
    SceneObject* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _imgGuildInformBtn = tp::FindComponent<engine::Image>(root, "BtnIntroduce");
    _imgGuildNoticeBtn = tp::FindComponent<engine::Image>(root, "BtnNotice");
    _textGuildIntroduceBtn = text("BtnIntroduce/Text");
    _textGuildNoticeBtn = text("BtnNotice/Text");
    _gbjGuildNoticeBtn = root->Find("BtnNotice");
    _textGuildIntroduce = text("Introduce/Text");
    _textGuildNotice = text("Notice/Text");
    _gbjGuildIntroduce = root->Find("Introduce");
    _gbjGuildNotice = root->Find("Notice");
    _gbjModifyGuildInformBtn = root->Find("BtnModify");
    _gbjGuildInformInputField = root->Find("InputField");
    _inputGuildInform = tp::FindComponent<engine::InputField>(root, "InputField");
    _gbjGuildInformConformBtn = root->Find("BtnConform");
    _gbjGuildInformCancelBtn = root->Find("BtnCancel");
    // Each change of the text runs through OnChangeName, so _guildinform holds the cleaned form of
    // what the field shows.
    if (auto* input = _inputGuildInform.Get())
        input->onValueChanged().AddListener([this](const std::string&) { OnChangeName(); });
    // The sound is played here and not in the handler, because InIt calls the same handler to open
    // the first page without a press.
    tp::BindClick(root->Find("BtnIntroduce"), [this] {
        Play(SoundManager::ESFX::BtnCommon);
        OnBtnGuildIntroduce();
    });
    tp::BindClick(root->Find("BtnNotice"), [this] {
        Play(SoundManager::ESFX::BtnCommon);
        OnBtnGuildNotice();
    });
    tp::BindClick(_gbjModifyGuildInformBtn.Get(), [this] { OnBtnModifyGuildInform(); });
    tp::BindClick(_gbjGuildInformConformBtn.Get(), [this] { OnBtnConformGuildInform(); });
    tp::BindClick(_gbjGuildInformCancelBtn.Get(), [this] { OnBtnCancelGuildInform(); });
    // The field's active state is what IsEditing reads, so it must start hidden or the page
    // buttons would be locked.
    SetActive(_gbjGuildInformInputField, false);
    SetActive(_gbjGuildInformConformBtn, false);
    SetActive(_gbjGuildInformCancelBtn, false);
}

bool UICom_Guild_Main_Introduce::IsEditing() const {
    const auto* input = _gbjGuildInformInputField.Get();
    return input && input->activeSelf();
}

void UICom_Guild_Main_Introduce::InIt() {
    // Members start on the notice, others on the introduction; Refresh hides the notice button
    // from those who have not joined.
    if (GetIfJoined())
        OnBtnGuildNotice();
    else
        OnBtnGuildIntroduce();
}

void UICom_Guild_Main_Introduce::OnBtnGuildIntroduce() {
    // The page is locked while editing. The index also tells which text is being edited, so a
    // switch now would save an introduction as a notice or the other way round.
    if (IsEditing()) return;
    _guildinformindex = 0;
    SetPage();
}

void UICom_Guild_Main_Introduce::OnBtnGuildNotice() {
    if (IsEditing()) return;
    _guildinformindex = 1;
    SetPage();
}

void UICom_Guild_Main_Introduce::SetPage() {
    const bool intro = _guildinformindex == 0;
    if (auto* i = _imgGuildInformBtn.Get()) i->SetColor(intro ? _clrGuildBtnOn : _clrGuildBtnOff);
    if (auto* i = _imgGuildNoticeBtn.Get()) i->SetColor(intro ? _clrGuildBtnOff : _clrGuildBtnOn);
    // Read from the field, so SetPage must run after the field is shown or hidden. While editing
    // both pages are off, as the field takes their place, but the button colours still mark the
    // page.
    const bool editing = IsEditing();
    SetActive(_gbjGuildIntroduce, intro && !editing);
    SetActive(_gbjGuildNotice, !intro && !editing);
    const engine::Color on = engine::Color::white(), off{0.7f, 0.7f, 0.75f, 1};
    if (auto* t = _textGuildIntroduceBtn.Get()) t->SetColor(intro ? on : off);
    if (auto* t = _textGuildNoticeBtn.Get()) t->SetColor(intro ? off : on);
}

void UICom_Guild_Main_Introduce::Refresh(RT type) {
    // Detail and Inform are not in the list: they redraw the information tab and leave an open
    // editor alone.
    if (!_guildinfo || !In(type, {RT::All, RT::MainPanel, RT::InformText})) return;
    const GuildInfo& g = *_guildinfo;
    SetText(_textGuildIntroduce,
            g._introduce.empty() ? TableManager::GetString(kTextEmptyIntroduce) : g._introduce);
    SetText(_textGuildNotice, g._notice.empty() ? TableManager::GetString(kTextEmptyNotice) : g._notice);
    SetActive(_gbjModifyGuildInformBtn, GetIfMaster() || GetIfSubMaster());
    // A redraw that gets this far also closes the editor, and what was typed and not saved is no
    // longer shown.
    SetActive(_gbjGuildInformInputField, false);
    SetActive(_gbjGuildInformConformBtn, false);
    SetActive(_gbjGuildInformCancelBtn, false);
    SetActive(_gbjGuildNoticeBtn, GetIfJoined());
    // Comes last, since it shows the page according to the field's state set just above.
    SetPage();
}

void UICom_Guild_Main_Introduce::OnChangeName() {
    auto* input = _inputGuildInform.Get();
    if (!input) return;
    _guildinform = StringUtils::ReplaceWrongCharacter(input->text(), false);
    // Set without notifying, so the correction does not call this listener again. Text that is
    // already clean is not written back.
    if (_guildinform != input->text()) input->SetTextWithoutNotify(_guildinform);
}

void UICom_Guild_Main_Introduce::OnBtnModifyGuildInform() {
    Play(SoundManager::ESFX::AbilityOnOff);
    if (!_guildinfo) return;
    SetActive(_gbjGuildInformInputField, true);
    SetActive(_gbjGuildInformConformBtn, true);
    SetActive(_gbjGuildInformCancelBtn, true);
    if (auto* input = _inputGuildInform.Get()) {
        // Index 1 loads the notice, 0 the introduction. An empty one gives an empty field, not the
        // placeholder sentence that Refresh shows on the page.
        input->SetText(_guildinformindex == 1 ? _guildinfo->_notice : _guildinfo->_introduce);
        // Called directly as well, so _guildinform matches the loaded text even if setting it
        // raised no change.
        OnChangeName();
        input->ActivateInputField();
    }
    // The field is active by now, so this hides the page behind it.
    SetPage();
}

void UICom_Guild_Main_Introduce::OnBtnCancelGuildInform() {
    Play(SoundManager::ESFX::BtnCommon);
    // The page text was not touched by the edit, so cancelling is a redraw from the record, which
    // also closes the editor.
    Refresh(RT::InformText);
}

void UICom_Guild_Main_Introduce::OnBtnConformGuildInform() {
    Play(SoundManager::ESFX::AbilityOnOff);
    // Cursed words are replaced and the text is still sent, unlike a guild name, which NameError
    // turns down. The replacement goes into a copy, so the field keeps what was typed.
    const std::string text = StringUtils::ReplaceCursedText(_guildinform);
    // The editor stays open until the controller's redraw after the server took it.
    if (_guildinformindex == 1)
        GuildManager::Guild_ChangeNotice(text);
    else
        GuildManager::Guild_ChangeIntroduce(text);
}
