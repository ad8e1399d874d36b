/*
 * Builds the common panels in code and registers each builder as a template under its panel's
 * path. RegisterPanelTemplates walks the list of panel types and BuilderOf picks the builder,
 * which runs later, when the path is instantiated. The builders join small pieces made by the
 * helpers and add the panel component last, when its children are in place. Child names matter,
 * because pieces are looked up by them. Types without a layout here get a placeholder.
 */
#include "ui/UIPanelTemplates.h"

#include <string>

#include "engine/media/Animator.h"
#include "engine/media/ParticleSystem.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "pvp/UIPanel_PVP_Gate.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"
#include "ui/UIContainer.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Banner.h"
#include "ui/UIPanel_FadeInOut.h"
#include "ui/UIPanel_InGameTouchLock.h"
#include "ui/UIPanel_LetterBox.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIPanel_NoticeBox.h"
#include "ui/UIPanel_PlayerBlocked.h"
#include "ui/UIPanel_PriceBox.h"
#include "ui/UIPanel_ScreenBlack.h"
#include "ui/UIPanel_SimpleMsg.h"
#include "ui/UIPanel_SimpleNotice.h"
#include "ui/UIPanel_TouchLock.h"
#include "ui/UIPanel_Wait.h"
#include "ui/UIShineEffect.h"

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

namespace tp = template_parts;

namespace ui_templates {
namespace {

constexpr int32_t kTextBlocked = 99102522;        // the account cannot play
constexpr int32_t kTextDontShowAgain = 99104602;  // the notice's toggle

// Not template_parts::Rect: that one places the piece at once, which moves it under a parent
// whose pivot is off centre; these layouts were made with pieces left where they are created.
engine::RectTransform* Rect(SceneObject* parent, const std::string& name, Vec2 size = {100, 100}) {
    auto* o = SceneObject::Create(name, parent);
    auto* rt = engine::RectTransform::Ensure(o);
    rt->SetSizeDelta(size);
    return rt;
}

engine::Image* Picture(SceneObject* parent, const std::string& name, Color color, Vec2 size = {100, 100}) {
    auto* rt = Rect(parent, name, size);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

// Covers the whole screen whatever its shape, so it takes every touch.
engine::Image* Cover(SceneObject* parent, const std::string& name, Color color) {
    // Picture's default size does not matter here, because tp::Cover lays the image out anew.
    auto* image = Picture(parent, name, color);
    tp::Cover(image->rectTransform());
    return image;
}

engine::Text* Label(SceneObject* parent, const std::string& name, Vec2 size = {560, 200}) {
    auto* rt = Rect(parent, name, size);
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(28);
    return text;
}

SceneObject* MakeButton(SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size = {200, 80}) {
    // A face the white caption reads on, the caption in its middle.
    auto* image = Picture(parent, name, {0.16f, 0.40f, 0.52f, 1}, size);
    image->rectTransform()->SetAnchoredPosition(pos);
    tp::AddButton(image);
    // The overloads below find the caption by the name "Text", so the name must stay the same in
    // all three.
    auto* caption = Label(image->gameObject(), "Text");
    caption->SetAlignment(engine::TextAnchor::MiddleCenter);
    tp::Stretch(caption->rectTransform());
    return image->gameObject();
}

// A button whose caption is a text of the string table, kept in the shown language.
SceneObject* MakeButton(SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                        int32_t captionKey) {
    SceneObject* button = MakeButton(parent, name, pos, size);
    if (SceneObject* caption = button->Find("Text")) caption->AddComponent<UICom_TextSupporter>(captionKey);
    return button;
}

// A developer's button, captioned in plain words.
SceneObject* MakeButton(SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                        const char* caption) {
    SceneObject* button = MakeButton(parent, name, pos, size);
    // MakeButton has just put a Text component on this child, so the result is used without a
    // check.
    if (SceneObject* text = button->Find("Text")) text->GetComponent<engine::Text>()->SetText(caption);
    return button;
}

// Makes the panel's central box. `container` adds a UIContainer, which the message and notice
// boxes ask for and the price box does not.
SceneObject* Box(SceneObject& root, Vec2 size, bool container) {
    auto* image = Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, size);
    if (container) image->gameObject()->AddComponent<UIContainer>();
    return image->gameObject();
}

// BtnOK spans x -100 to 100 and so overlaps BtnConfirm (20 to 220) and BtnCancel (-220 to -20).
// The layout suits either the single button or the pair, not all three at once. The buttons get no
// caption here, as the texts come with each message.
void MessageBox(SceneObject& root) {
    Cover(&root, "Dim", {0, 0, 0, 0.5f});
    auto* box = Box(root, {600, 420}, true);
    Label(box, "Label", {560, 260})->rectTransform()->SetAnchoredPosition({0, 60});
    MakeButton(box, "BtnOK", {0, -150});
    MakeButton(box, "BtnConfirm", {120, -150});
    MakeButton(box, "BtnCancel", {-120, -150});
    root.AddComponent<UIPanel_MessageBox>();
}

void PriceBox(SceneObject& root) {
    Cover(&root, "Dim", {0, 0, 0, 0.5f});
    auto* box = Box(root, {600, 420}, false);
    Label(box, "Msg", {560, 240})->rectTransform()->SetAnchoredPosition({0, 60});
    auto* btns = Rect(box, "Btns", {600, 100});
    btns->SetAnchoredPosition({120, -150});
    // All price buttons lie at the same spot inside Btns and are told apart by the number in their
    // name: Price_0, Price_1 and so on. Their count follows kButtonCount.
    for (size_t i = 0; i < UIPanel_PriceBox::kButtonCount; ++i) {
        auto* b = MakeButton(btns->gameObject(), "Price_" + std::to_string(i), {0, 0}, {240, 90});
        // Each label is 40 high, so with centres at 20 and -20 the two meet at the middle of the
        // button without overlapping, and both fit its height of 90.
        Label(b, "Title", {240, 40})->rectTransform()->SetAnchoredPosition({0, 20});
        Label(b, "Price", {240, 40})->rectTransform()->SetAnchoredPosition({0, -20});
    }
    MakeButton(box, "BtnCancel", {-150, -150}, {200, 80}, UIPanel_MessageBox::kStringCancel);
    root.AddComponent<UIPanel_PriceBox>();
}

// Makes one line of text for each place a message can appear. The names and heights go together by
// index: on a parent 1280 high the anchors lie at 1024, 640 and 256 from the bottom.
void SimpleMsg(SceneObject& root) {
    const char* names[3] = {"Top", "Middle", "Bottom"};
    const float heights[3] = {0.8f, 0.5f, 0.2f};
    for (int i = 0; i < 3; ++i) {
        auto* rt = Rect(&root, names[i], {640, 80});
        rt->SetAnchors({0.5f, heights[i]}, {0.5f, heights[i]});
        tp::Stretch(Label(rt->gameObject(), "Text")->rectTransform());
    }
    root.AddComponent<UIPanel_SimpleMsg>();
}

// Has no cover, so the strip near the top leaves the rest of the screen open to touches.
void SimpleNotice(SceneObject& root) {
    auto* rt = Rect(&root, "Container", {700, 90});
    rt->SetAnchors({0.5f, 0.9f}, {0.5f, 0.9f});
    rt->gameObject()->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.7f});
    tp::Stretch(Label(rt->gameObject(), "Text")->rectTransform());
    root.AddComponent<UIPanel_SimpleNotice>();
}

void NoticeBox(SceneObject& root) {
    Cover(&root, "Dim", {0, 0, 0, 0.5f});
    auto* box = Box(root, {640, 900}, true);
    // The text spans y -290 to 410. The row with toggle and button is centred at -360 and reaches
    // from -400 to -320, so it stays below the text and inside the box, which ends at -450.
    Label(box, "Msg", {600, 700})->rectTransform()->SetAnchoredPosition({0, 60});
    auto* toggle = Picture(box, "ToggleDontShow", {1, 1, 1, 1}, {60, 60});
    toggle->rectTransform()->SetAnchoredPosition({-250, -360});
    toggle->gameObject()->AddComponent<engine::Toggle>()->SetTargetGraphic(toggle);
    // The toggle's label, beside it and part of it, so a tap on the words ticks it too.
    auto* label = Label(toggle->gameObject(), "Label", {220, 60});
    label->SetAlignment(engine::TextAnchor::MiddleLeft);
    // The toggle ends 30 right of its middle and the label, 220 wide, starts at 150 - 110 = 40,
    // which leaves a gap of 10.
    label->rectTransform()->SetAnchoredPosition({150, 0});
    label->gameObject()->AddComponent<UICom_TextSupporter>(kTextDontShowAgain);
    MakeButton(box, "BtnConfirm", {150, -360}, {200, 80}, UIPanel_MessageBox::kStringOk);
    root.AddComponent<UIPanel_NoticeBox>();
}

// Laid out like NoticeBox but without the toggle, so the button moves to the middle.
void NoticeBoxOnlyOne(SceneObject& root) {
    Cover(&root, "Dim", {0, 0, 0, 0.5f});
    auto* box = Box(root, {640, 900}, true);
    Label(box, "Msg", {600, 700})->rectTransform()->SetAnchoredPosition({0, 60});
    MakeButton(box, "BtnConfirm", {0, -360}, {200, 80}, UIPanel_MessageBox::kStringOk);
    root.AddComponent<UIPanel_NoticeBox_OnlyOne>();
}

void Wait(SceneObject& root) {
    // Fully clear, yet still there to catch the touches while the player waits.
    Cover(&root, "Block", {0, 0, 0, 0});
    auto* icon = Picture(&root, "Icon", {1, 1, 1, 1}, {120, 120});
    icon->gameObject()->AddComponent<engine::Animator>();
    // The icon starts switched off, so a wait asked for without an icon blocks the screen but
    // shows nothing.
    icon->gameObject()->SetActive(false);
    root.AddComponent<UIPanel_Wait>();
}

// Differs from Wait in that its animated picture is active from the start.
void WaitLogin(SceneObject& root) {
    Cover(&root, "Block", {0, 0, 0, 0});
    Picture(&root, "Anim", {1, 1, 1, 1}, {120, 120})->gameObject()->AddComponent<engine::Animator>();
    root.AddComponent<UIPanel_Wait_Login>();
}

void FadeInOut(SceneObject& root) {
    // Black with alpha 0, so a new fade panel hides nothing until a fade changes it.
    Cover(&root, "Image", {0, 0, 0, 0});
    root.AddComponent<UIPanel_FadeInOut>();
}

// Serves the panels that are a single cover: clear for the two touch locks, opaque black for
// ScreenBlack.
template <class Panel>
void Layer(SceneObject& root, Color color) {
    Cover(&root, "Block", color);
    root.AddComponent<Panel>();
}

void PlayerBlocked(SceneObject& root) {
    Cover(&root, "Block", {0, 0, 0, 1});
    Label(&root, "Msg")->gameObject()->AddComponent<UICom_TextSupporter>(kTextBlocked);
    root.AddComponent<UIPanel_PlayerBlocked>();
}

void Banner(SceneObject& root) {
    // Only the place of the advert: the standard banner at the top centre, which the ad
    // network draws and takes touches on. A faint stand-in, so nothing under it is hidden
    // and the screens' buttons under it stay reachable.
    auto* image = Picture(&root, "Banner", {0.6f, 0.6f, 0.65f, 0.15f}, {320, 50});
    image->SetRaycastTarget(false);
    // Anchor and pivot are both at the top centre, so the 320x50 place hangs down from the upper
    // edge on any screen shape.
    image->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    image->rectTransform()->SetPivot({0.5f, 1});
    root.AddComponent<UIPanel_Banner>();
}

// Lays four black bars along the outside of the parent's edges. Each is anchored to one edge with
// its pivot on the side that touches it, so it grows outwards: a Left bar made 50 wide covers x
// -50 to 0.
void LetterBox(SceneObject& root) {
    struct Edge {
        const char* name;
        Vec2 min, max, pivot;
    };
    const Edge edges[4] = {{"Left", {0, 0}, {0, 1}, {1, 0.5f}},
                           {"Right", {1, 0}, {1, 1}, {0, 0.5f}},
                           {"Top", {0, 1}, {1, 1}, {0.5f, 0}},
                           {"Bottom", {0, 0}, {1, 0}, {0.5f, 1}}};
    for (const auto& e : edges) {
        auto* image = Picture(&root, e.name, {0, 0, 0, 1});
        auto* rt = image->rectTransform();
        rt->SetAnchors(e.min, e.max);
        rt->SetPivot(e.pivot);
        // No thickness yet, and along the stretched axis exactly the length of the edge. Picture's
        // default of 100 would show as a bar and overshoot the edge.
        rt->SetSizeDelta({0, 0});
        rt->SetAnchoredPosition({0, 0});
    }
    root.AddComponent<UIPanel_LetterBox>();
}

void Cheater(SceneObject& root) {
    MakeButton(&root, "BtnShow", {-280, 560}, {100, 60}, "Speed");
    // The text spans x -230 to -70, so it begins right where BtnShow ends.
    Label(&root, "TextTimeScale", {160, 60})->rectTransform()->SetAnchoredPosition({-150, 560});
    auto* container = Rect(&root, "Container", {300, 80});
    container->SetAnchoredPosition({0, 480});
    MakeButton(container->gameObject(), "BtnDown", {-80, 0}, {100, 60}, "-");
    MakeButton(container->gameObject(), "BtnUp", {80, 0}, {100, 60}, "+");
    root.AddComponent<UIPanel_Cheater>();
}

// Makes two doors that meet on the vertical centre line. The left one has its pivot on its right
// edge and the right one on its left edge, so x 0 is the closed position for both, and moving them
// apart opens the gate.
void PVPGate(SceneObject& root) {
    for (const char* name : {"Left", "Right"}) {
        auto* door = Picture(&root, name, {0.3f, 0.3f, 0.35f, 1}, {360, 0});
        auto* rt = door->rectTransform();
        const bool left = name[0] == 'L';
        rt->SetAnchors({0.5f, 0}, {0.5f, 1});
        rt->SetPivot({left ? 1.0f : 0.0f, 0.5f});
        // Replaces the size given to Picture. The anchors stretch over the height, so 4000 is
        // added to the parent's height and the doors reach 2000 past its top and bottom. A width
        // of 400 each covers more than half of a 720 wide panel.
        rt->SetSizeDelta({400, 4000});
        rt->SetAnchoredPosition({0, 0});
    }
    auto* mark = Picture(&root, "Mark", {0, 0, 0, 0}, {240, 240});
    mark->gameObject()->AddComponent<UIShineEffect>();
    root.AddComponent<UIPanel_PVP_Gate>();
}

// Stays silent until the manager's pool plays it. Without looping each Play is one short burst,
// and unscaled time lets it run while the game is paused.
void TouchEffect(SceneObject& root) {
    engine::ParticleSystem::Settings s;
    s.duration = 0.3f;
    s.loop = false;
    s.startLifetime = 0.5f;
    s.useUnscaledTime = true;
    s.playOnAwake = false;
    root.AddComponent<engine::ParticleSystem>(s);
}

// The first registration of a path wins. A template registered earlier is therefore kept, and
// running RegisterPanelTemplates again, as each manager's Awake does, changes nothing. Types with
// an empty path are skipped.
void Register(const std::string& path, engine::Template::Builder builder) {
    if (!path.empty() && !engine::resources::HasTemplate(path))
        engine::resources::RegisterTemplate(path, std::move(builder));
}

// Only chooses the builder; nothing is created before the template is instantiated. A new panel
// type with a layout of its own needs a case here, or it falls through to the placeholder.
engine::Template::Builder BuilderOf(EUIPanelType type) {
    switch (type) {
        case EUIPanelType::MessageBox:
            return MessageBox;
        case EUIPanelType::PriceBox:
            return PriceBox;
        case EUIPanelType::SimpleMsg:
            return SimpleMsg;
        case EUIPanelType::SimpleNotice:
            return SimpleNotice;
        case EUIPanelType::NoticeBox:
            return NoticeBox;
        case EUIPanelType::NoticeBox_OnlyOne:
            return NoticeBoxOnlyOne;
        case EUIPanelType::Wait:
            return Wait;
        case EUIPanelType::Wait_Login:
            return WaitLogin;
        case EUIPanelType::FadeInOut:
            return FadeInOut;
        case EUIPanelType::TouchLock:
            return [](SceneObject& r) { Layer<UIPanel_TouchLock>(r, {0, 0, 0, 0}); };
        case EUIPanelType::InGameTouchLock:
            return [](SceneObject& r) { Layer<UIPanel_InGameTouchLock>(r, {0, 0, 0, 0}); };
        case EUIPanelType::ScreenBlack:
            return [](SceneObject& r) { Layer<UIPanel_ScreenBlack>(r, {0, 0, 0, 1}); };
        case EUIPanelType::PlayerBlocked:
            return PlayerBlocked;
        case EUIPanelType::Banner:
            return Banner;
        case EUIPanelType::LetterBox:
            return LetterBox;
        case EUIPanelType::Cheater:
            return Cheater;
        case EUIPanelType::PVP_Gate:
            return PVPGate;
        default:
            // Captures the type by value, because the builder runs after this function has
            // returned.
            return [type](SceneObject& root) { root.AddComponent<UIPanel_Placeholder>(type); };
    }
}

}  // namespace

void RegisterPanelTemplates() {
    for (const auto& info : ui_panel_type::All()) Register(info.path, BuilderOf(info.type));
    // Roulette has further paths besides the panel list. Should one of them be in the list
    // already, Register leaves that entry alone.
    for (const char* path : {ui_panel_type::kRoulettePath, ui_panel_type::kRouletteOldPath})
        Register(path, BuilderOf(EUIPanelType::Roulette));
    // Not a panel and so not in the list. It has to be registered here before UIManager::Awake
    // fills its pool of tap effects.
    Register(UIManager::kTouchEffectPath, TouchEffect);
}

}  // namespace ui_templates
