#include "tutorial/UIPanel_Tutorial.h"

#include <string>

#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"

using engine::SceneObject;
using engine::Vec2;
namespace tp = template_parts;

namespace {

// The layout's texts of the views that take theirs from it.
constexpr int32_t kTextMake = 99109471;
constexpr int32_t kTextEquip = 99109472;
constexpr int32_t kTextMakeTwo = 99109473;
constexpr int32_t kTextOneMore = 99109474;
constexpr int32_t kTextMerge = 99109475;
constexpr int32_t kTextEquipMerged = 99109476;
constexpr int32_t kTextGuide = 99109477;
constexpr int32_t kTextGuideButton = 99109478;

// The dim leaves the board, the anvil and the bars below the talk uncovered.
constexpr engine::Color kDim{0, 0, 0, 0.55f};

enum Piece : unsigned {
    kDimPiece = 1,
    kNpc = 2,
    kTalk = 4,
    kDone = 8,
    kButton = 16,
    kLock = 32,
    kFinger = 64,
    kOwnFade = 128,
    kText = 256,  // a label the view sets itself
};

SceneObject* Stretched(SceneObject* parent, const std::string& name) {
    auto* rt = tp::Rect(parent, name, {0, 0});
    tp::Stretch(rt);
    return rt->gameObject();
}

engine::Image* Clear(SceneObject* parent, const std::string& name) {
    auto* image = tp::Picture(parent, name, {0, 0, 0, 0}, {0, 0});
    tp::Cover(image->rectTransform());
    return image;
}

// A view of the main track; `key` is the layout's text (0: the view sets it).
template <class V>
SceneObject* MainView(SceneObject* holder, int32_t step, unsigned pieces, int32_t key) {
    char name[16];
    std::snprintf(name, sizeof name, "Step_%02d", step);
    SceneObject* view = Stretched(holder, name);
    if (pieces & kOwnFade) view->AddComponent<engine::CanvasGroup>();
    if (pieces & kDimPiece) {
        SceneObject* dim = Stretched(view, "Dim");
        dim->AddComponent<engine::CanvasGroup>();
        auto* top = tp::Picture(dim, "Top", kDim, {720, 460}, {0, 410});
        top->SetRaycastTarget(false);
    }
    if (pieces & kNpc)
        tp::Picture(view, "Npc", {0.95f, 0.85f, 0.7f, 1}, {150, 150}, {-270, 420})->SetRaycastTarget(false);
    // A talk that waits for its tap holds every touch; the talk box is its button.
    if (pieces & kButton) Clear(view, "Block");
    if (pieces & kTalk) {
        auto* talk = tp::Picture(view, "Talk", {0.12f, 0.12f, 0.18f, 1}, {520, 150}, {70, 420});
        talk->SetRaycastTarget(false);
        talk->gameObject()->AddComponent<engine::CanvasGroup>();
        auto* text = tp::Label(talk->gameObject(), "Text", {480, 90}, {0, 15}, 26);
        text->SetColor({1, 1, 1, 1});
        text->SetRaycastTarget(false);
        if (key != 0) text->gameObject()->AddComponent<UICom_TextSupporter>(key);
        if (pieces & kDone) {
            auto* done = tp::Label(talk->gameObject(), "Done", {60, 30}, {220, -55}, 22);
            done->SetText("▼");
            done->SetColor({1, 0.9f, 0.4f, 1});
            done->SetRaycastTarget(false);
        }
        if (pieces & kButton) {
            talk->SetRaycastTarget(true);
            tp::AddButton(talk);
        }
    }
    if (pieces & kFinger) {
        auto* area = tp::Rect(view, "FingerArea", {0, 0}, {0, 0});
        area->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        tp::Rect(area->gameObject(), "Target", {90, 90}, {-250, 480});
        auto* finger = tp::Picture(area->gameObject(), "Finger", {1, 1, 1, 1}, {70, 90});
        finger->SetRaycastTarget(false);
        finger->rectTransform()->SetPivot({0.3f, 0.9f});
    }
    if (pieces & kLock) {
        auto* lock = Clear(view, "ControlLock");
        lock->gameObject()->SetActive(false);
    }
    view->AddComponent<V>();
    view->SetActive(false);
    return view;
}

void MainHolder(SceneObject* holder) {
    constexpr unsigned talk = kDimPiece | kNpc | kTalk | kDone | kButton | kLock | kOwnFade;
    constexpr unsigned finger = kDimPiece | kNpc | kTalk | kFinger | kOwnFade;
    MainView<UICom_Tutorial_Main_Step_00>(holder, 0, talk, 0);
    MainView<UICom_Tutorial_Main_Step_01>(holder, 1, kTalk | kOwnFade, kTextMake);
    MainView<UICom_Tutorial_Main_Step_02>(holder, 2, finger, kTextEquip);
    MainView<UICom_Tutorial_Main_Step_03>(holder, 3, talk, 0);
    SceneObject* four = MainView<UICom_Tutorial_Main_Step_04>(holder, 4, kTalk | kOwnFade, kTextMakeTwo);
    if (SceneObject* talkBox = four->Find("Talk")) {
        auto* more = tp::Label(talkBox, "OneMore", {180, 36}, {150, -52}, 22);
        more->SetColor({1, 0.9f, 0.4f, 1});
        more->SetRaycastTarget(false);
        more->gameObject()->AddComponent<UICom_TextSupporter>(kTextOneMore);
        more->gameObject()->SetActive(false);
        // The component was bound before the mark existed.
        if (auto* v = four->GetComponent<UICom_Tutorial_Main_Step_04>())
            v->_gbjOneMore = engine::Ref<SceneObject>(more->gameObject());
    }
    SceneObject* five =
        MainView<UICom_Tutorial_Main_Step_05>(holder, 5, kDimPiece | kNpc | kTalk | kFinger, kTextMerge);
    if (auto* v = five->GetComponent<UICom_Tutorial_Main_Step_05>()) {
        SceneObject* dim = five->Find("Dim");
        v->_rtDim = engine::Ref<engine::RectTransform>(engine::RectTransform::Of(dim->Find("Top")));
        auto* start = tp::Rect(dim, "Start", {720, 300}, {0, 490});
        v->_rtDim_Start = engine::Ref<engine::RectTransform>(start);
    }
    MainView<UICom_Tutorial_Main_Step_06>(holder, 6, finger, kTextEquipMerged);
    MainView<UICom_Tutorial_Main_Step_07>(holder, 7, talk, kTextGuide);
    MainView<UICom_Tutorial_Main_Step_08>(holder, 8, kDimPiece | kNpc | kTalk | kLock | kOwnFade,
                                          kTextGuideButton);
}

template <class H>
SceneObject* Holder(SceneObject& root, const char* name) {
    SceneObject* holder = Stretched(&root, name);
    if constexpr (std::is_same_v<H, UICom_Tutorial_Main>) {
        MainHolder(holder);
        auto* lock = Clear(holder, "ControlLock");
        lock->gameObject()->SetActive(false);
    }
    holder->AddComponent<H>();
    holder->SetActive(false);
    return holder;
}

void Template(SceneObject& root) {
    auto* lock = Clear(&root, "ControlLock");
    lock->gameObject()->SetActive(false);
#define TUTORIAL_BUILD(Name, Field) Holder<UICom_Tutorial_##Name>(root, #Name);
    TUTORIAL_HOLDERS(TUTORIAL_BUILD)
#undef TUTORIAL_BUILD
    root.AddComponent<UIPanel_Tutorial>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Tutorial), Template);

}  // namespace

void BindTutorialHolders(UIPanel_Tutorial& panel) {
    SceneObject* root = panel.gameObject();
#define TUTORIAL_BIND(Name, Field)                                                                     \
    if (SceneObject* o = root->Find(#Name)) {                                                          \
        panel._##Field = engine::Ref<UICom_Tutorial_##Name>(o->GetComponent<UICom_Tutorial_##Name>()); \
    }
    TUTORIAL_HOLDERS(TUTORIAL_BIND)
#undef TUTORIAL_BIND
    if (UICom_Tutorial_Main* main = panel._Main.Get()) {
        main->_steps.clear();
        for (int32_t i = 0; i <= 8; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Step_%02d", i);
            SceneObject* v = main->gameObject()->Find(name);
            main->_steps.emplace_back(v ? v->GetComponent<UICom_Tutorial_StepView>() : nullptr);
            if (v)
                if (SceneObject* dim = v->Find("Dim"))
                    for (size_t c = 0; c < dim->childCount(); ++c)
                        if (auto* image = dim->GetChild(c)->GetComponent<engine::Image>())
                            main->_imgDims.emplace_back(image);
        }
        main->_gbjControlLock = engine::Ref<SceneObject>(main->gameObject()->Find("ControlLock"));
    }
}

void UIPanel_Tutorial::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Tutorial;
    _gbjControlLock = engine::Ref<SceneObject>(gameObject()->Find("ControlLock"));
    BindTutorialHolders(*this);
    _colorDim = kDim;
    // Main, ego, mine, maze, exhibition, relic, then the hints in field order.
    UICom_Tutorial_Holder* first[] = {_Main.Get(), _Ego.Get(),        _Mine.Get(),
                                      _Maze.Get(), _Exhibition.Get(), _Relic.Get()};
    for (UICom_Tutorial_Holder* h : first)
        if (h) h->Init(_colorDim, _controlDelay);
    const auto all = Holders();
    for (size_t i = 6; i < all.size(); ++i)
        if (all[i]) all[i]->Init(_colorDim, _controlDelay);
}

std::vector<UICom_Tutorial_Holder*> UIPanel_Tutorial::Holders() const {
    std::vector<UICom_Tutorial_Holder*> all;
#define TUTORIAL_LIST(Name, Field) all.push_back(_##Field.Get());
    TUTORIAL_HOLDERS(TUTORIAL_LIST)
#undef TUTORIAL_LIST
    return all;
}

bool UIPanel_Tutorial::Show() {
    if (!UIPanel_Base::Show()) return false;
    if (SceneObject* lock = _gbjControlLock.Get()) lock->SetActive(false);
    UICom_Tutorial_Holder* first[] = {_Main.Get(), _Ego.Get(),        _Mine.Get(),
                                      _Maze.Get(), _Exhibition.Get(), _Relic.Get()};
    for (UICom_Tutorial_Holder* h : first)
        if (h) h->gameObject()->SetActive(false);
    const auto all = Holders();
    for (size_t i = 6; i < all.size(); ++i)
        if (all[i]) all[i]->gameObject()->SetActive(false);
    return true;
}
