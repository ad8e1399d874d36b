/*
 * Lists the blocked names and lets the player add or remove one. Showing the panel hides the old
 * rows and fills them again from the blocked users held by GameData; after that, rows and stored
 * names are changed side by side, without reading the stored list again. Rows are pooled in _rows,
 * where being inactive is what marks a row as spare. Once rows have changed, Layout closes the
 * gaps and RefreshEmpty sets the notice.
 */
#include "guild/UIPanel_Chat_Block.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "guild/BlockedUserInChat.h"
#include "guild/GuildWindowParts.h"
#include "state/GameData.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_NameInput.h"

namespace tp = template_parts;
using engine::SceneObject;

namespace {

// The object names given here form the paths that Awake looks up, such as Container/Rows/Content,
// so a rename has to be made in both places.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {600, 800})->gameObject();
    tp::Label(box, "Title", {540, 60}, {0, 350}, 32)->SetText(captions::Text(captions::kBlockedPlayers));
    auto* rows = tp::ScrollList(box, "Rows", "Content", {0.08f, 0.08f, 0.12f, 1}, {540, 560}, {0, 20});
    (void)rows;
    tp::Label(box, "Empty", {500, 60}, {0, 20}, 26)->SetText(captions::Text(captions::kNoOneBlocked));
    tp::SetButtonText(tp::TextButton(box, "BtnRegist", {-130, -330}, {220, 80}), captions::kBlock);
    tp::SetButtonText(tp::TextButton(box, "BtnCancel", {130, -330}, {220, 80}), captions::kClose);
    root.AddComponent<UIPanel_Chat_Block>();
}

// Initialising this constant is what registers the template; its value is not read here.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Chat_Block), Template);

using guild_ui::PlayBtnCommon;

}  // namespace

void UICom_Chat_BlockedUser::Awake() {
    _textName = tp::FindComponent<engine::Text>(gameObject(), "Name");
    tp::BindClick(gameObject()->Find("BtnRemove"), [this] {
        PlayBtnCommon();
        if (_onRemove) _onRemove(*this);
    });
}

// Serves new and reused rows alike: name and handler are both replaced, so a reused row does not
// act for its previous user.
void UICom_Chat_BlockedUser::Init(const std::string& name,
                                  std::function<void(UICom_Chat_BlockedUser&)> onRemove) {
    if (auto* t = _textName.Get()) t->SetText(name);
    _onRemove = std::move(onRemove);
}

// The row stores its name nowhere but in the label, so the displayed text is also the key by which
// OnRemoveUser unblocks. Shortening or decorating the label would break the removal.
std::string UICom_Chat_BlockedUser::ShownName() const {
    const auto* t = _textName.Get();
    return t ? t->text() : std::string();
}

void UIPanel_Chat_Block::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Chat_Block;
    _isFade = false;
    SceneObject* root = gameObject();
    _rtRows = engine::RectTransform::Of(root->Find("Container/Rows/Content"));
    _gbjEmpty = root->Find("Container/Empty");
    tp::BindClick(root->Find("Container/BtnRegist"), [this] { OnBtnRegist(); });
    tp::BindClick(root->Find("Container/BtnCancel"), [this] { OnBtnCancel(); });
}

bool UIPanel_Chat_Block::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Puts the rows of the last opening back into the pool; without this the names would be added
    // again below them.
    for (auto& row : _rows)
        if (auto* r = row.Get()) r->gameObject()->SetActive(false);
    for (const std::string& name : GameData::Instance().pBlockedUserInChat().GetBlockedUsers()) AddRow(name);
    RefreshEmpty();
    return true;
}

bool UIPanel_Chat_Block::HideByBackButton() {
    Hide();
    return true;
}

void UIPanel_Chat_Block::OnBtnCancel() {
    PlayBtnCommon();
    Hide();
}

UICom_Chat_BlockedUser* UIPanel_Chat_Block::AddRow(const std::string& name) {
    UICom_Chat_BlockedUser* row = nullptr;
    auto hidden = std::find_if(_rows.begin(), _rows.end(),
                               [](const auto& r) { return r.Get() && !r->gameObject()->activeSelf(); });
    if (hidden != _rows.end()) {
        // The reused row goes last, where a new one would be.
        row = hidden->Get();
        row->gameObject()->SetAsLastSibling();
        // Keeps _rows in the same order as the siblings: with B hidden in A, B, C the result is A,
        // C, B. The row pointer is taken beforehand because the iterator then refers to C.
        std::rotate(hidden, hidden + 1, _rows.end());
    }
    if (!row) {
        auto* parent = _rtRows.Get() ? _rtRows->gameObject() : gameObject();
        auto* o = SceneObject::Create("BlockedUser", parent);
        engine::RectTransform::Ensure(o)->SetSizeDelta({520, kRowHeight - 6});
        tp::Picture(o, "Back", {0.22f, 0.22f, 0.28f, 1}, {520, kRowHeight - 6});
        tp::Label(o, "Name", {340, 50}, {-80, 0}, 26, engine::TextAnchor::MiddleLeft);
        tp::SetButtonText(tp::TextButton(o, "BtnRemove", {190, 0}, {120, 54}), captions::kUnblock);
        // Added after the children, so that Name and BtnRemove exist when its Awake looks them up.
        row = o->AddComponent<UICom_Chat_BlockedUser>();
        _rows.emplace_back(row);
    }
    row->gameObject()->SetActive(true);
    row->Init(name, [this](UICom_Chat_BlockedUser& r) { OnRemoveUser(r); });
    Layout();
    return row;
}

// Stacks the shown rows downwards and fits the content height to them: three rows of height 70 sit
// at 0, -70 and -140 in a content 210 high.
void UIPanel_Chat_Block::Layout() {
    float y = 0;
    for (auto* row : ShownRows()) {
        tp::PlaceRow(row->gameObject(), {0, -y});
        y += kRowHeight;
    }
    if (auto* rows = _rtRows.Get()) rows->SetSizeDelta({rows->sizeDelta().x, y});
}

std::vector<UICom_Chat_BlockedUser*> UIPanel_Chat_Block::ShownRows() const {
    std::vector<UICom_Chat_BlockedUser*> out;
    for (const auto& r : _rows)
        if (r.Get() && r->gameObject()->activeSelf()) out.push_back(r.Get());
    return out;
}

void UIPanel_Chat_Block::OnBtnRegist() {
    PlayBtnCommon();
    UIManager* ui = UIManager::Instance();
    // The cast gives null for a missing panel as well as for one of another type, so one check
    // covers both.
    auto* input = ui ? dynamic_cast<UIPanel_NameInput*>(ui->ShowPanel(EUIPanelType::NameInput)) : nullptr;
    if (!input) return;
    input->Init(UIPanel_NameInput::EType::Regist, "", [this, input](bool ok, const std::string& name) {
        if (!ok) return;
        // The row and the stored name are added by separate calls, and both are needed to keep the
        // window and GameData alike.
        AddRow(name);
        GameData::Instance().pBlockedUserInChat().AddBlockedUser(name);
        input->Hide();
        RefreshEmpty();
    });
}

void UIPanel_Chat_Block::OnRemoveUser(UICom_Chat_BlockedUser& row) {
    // Hiding the row makes it spare but leaves its text in place, so ShownName still gives the
    // right name below.
    row.gameObject()->SetActive(false);
    GameData::Instance().pBlockedUserInChat().RemoveBlockedUser(row.ShownName());
    Layout();
    RefreshEmpty();
}

void UIPanel_Chat_Block::RefreshEmpty() {
    // Counts shown rows, not stored names, so this has to run after the rows were changed.
    if (auto* o = _gbjEmpty.Get()) o->SetActive(ShownRows().empty());
}
