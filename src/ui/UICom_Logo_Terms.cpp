/*
 * Builds the agreement popup with both of its layouts, then shows the one that fits the language
 * in use. Build creates the objects and adds the component, whose Awake collects the texts and
 * marks by path and binds the buttons. Show picks the layout, loads its documents and points
 * _gbjAgrees at that layout's marks. From then on each press toggles one mark, and the press that
 * leaves all of them on runs the callback and hides the popup.
 */
#include "ui/UICom_Logo_Terms.h"

#include <array>
#include <string>

#include "core/SoundManager.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;
using engine::Vec2;

namespace tp = template_parts;

namespace {

constexpr int32_t kAgreeText = 99103139;
constexpr int32_t kTitleText = 99103140;

constexpr std::string_view kAtlas = "Atlas/Logo";

// One document: its title, the scrolled text and the agree button with its mark.
void Document(SceneObject* layout, const std::string& name, float y, float height) {
    // Everything inside is placed from the document's height. At 520 the title sits at 230, the
    // viewport is 370 high and the button sits at -220; at 370 these are 155, 220 and -145. The
    // 150 taken off the viewport leaves room for the title above and the button below.
    auto* doc = tp::Rect(layout, name, {640, height}, {0, y})->gameObject();
    tp::Label(doc, "Title", {600, 50}, {0, height / 2 - 30}, 28, engine::TextAnchor::MiddleLeft);
    auto* viewport = tp::Picture(doc, "Viewport", {kAtlas, "Logo_Terms_Doc"}, {600, height - 150}, {0, 0});
    viewport->gameObject()->AddComponent<engine::Mask>();
    auto* body = tp::Label(viewport->gameObject(), "Text", {580, height - 150}, {}, 20, std::nullopt);
    body->SetColor({0.12f, 0.12f, 0.15f, 1});  // dark on the light page
    auto* bodyRt = body->rectTransform();
    // Pinned to the top of the viewport, so a long text grows downwards and opens at its first
    // line.
    bodyRt->SetAnchors({0.5f, 1}, {0.5f, 1});
    bodyRt->SetPivot({0.5f, 1});
    bodyRt->SetAnchoredPosition({0, 0});
    // The text's own length sets the height of the body, and so how far it scrolls.
    body->gameObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(viewport->rectTransform());
    scroll->SetContent(bodyRt);
    scroll->SetHorizontal(false);
    auto* agree = tp::AddButton(
        tp::Picture(doc, "BtnAgree", {kAtlas, "Logo_Terms_Agree"}, {240, 60}, {180, -height / 2 + 40}));
    tp::Picture(agree->gameObject(), "Mark", {kAtlas, "Logo_Terms_Check"}, {44, 44}, {-90, 0});
    tp::Label(agree->gameObject(), "Text", {160, 50}, {20, 0});
}

// Type_1: the two documents of the Korean, Japanese and Chinese builds; Type_2: the three of the others.
void Layouts(SceneObject* root) {
    // Two documents of 520 at 270 and -270 leave a gap of 20 between them; the three of 370 in the
    // other layout are 375 apart, which leaves 5.
    auto* type1 = tp::Picture(root, "Type_1", {kAtlas, "Logo_Terms_Box"}, {680, 1100})->gameObject();
    Document(type1, "Doc_1", 270, 520);
    Document(type1, "Doc_2", -270, 520);
    auto* type2 = tp::Picture(root, "Type_2", {kAtlas, "Logo_Terms_Box"}, {680, 1140})->gameObject();
    Document(type2, "Doc_1", 375, 370);
    Document(type2, "Doc_2", 0, 370);
    Document(type2, "Doc_3", -375, 370);
}

// The third path is null when twoDocuments is set, so paths[2] may be read only in the other case.
struct Documents {
    bool twoDocuments;
    std::array<const char*, 3> paths;
};

// Any language without a case of its own, English included, gets the three foreign documents.
Documents DocumentsOf(ELanguage language) {
    switch (language) {
        case ELanguage::Korean:
            return {true, {"Terms/kor_1", "Terms/kor_2", nullptr}};
        case ELanguage::Japanese:
            return {true, {"Terms/jap_1", "Terms/jap_2", nullptr}};
        case ELanguage::Chinese_Simplified:
            return {true, {"Terms/cha_s_1", "Terms/cha_s_2", nullptr}};
        case ELanguage::Chinese_Traditional:
            return {true, {"Terms/cha_t_1", "Terms/cha_t_2", nullptr}};
        default:
            return {false, {"Terms/foreign_1", "Terms/foreign_2", "Terms/foreign_3"}};
    }
}

// A missing document stays empty (the load logs it).
std::string DocumentText(const char* path) {
    auto asset = engine::resources::Load<engine::TextAsset>(path);
    return asset ? std::string(asset->text()) : std::string();
}

}  // namespace

UICom_Logo_Terms* UICom_Logo_Terms::Build(SceneObject& root) {
    tp::Stretch(engine::RectTransform::Ensure(&root));
    tp::Cover(tp::Picture(&root, "Dim", {kAtlas, "Logo_Dim"}, {0, 0})->rectTransform());
    Layouts(&root);
    // The component comes last, since its Awake finds the layouts' objects by path.
    return root.AddComponent<UICom_Logo_Terms>();
}

void UICom_Logo_Terms::Awake() {
    auto* root = gameObject();
    _gbjType_1 = root->Find("Type_1");
    _gbjType_2 = root->Find("Type_2");
    struct Layout {
        const char* name;
        int documents;
        std::vector<engine::Ref<SceneObject>>* marks;
    };
    const std::array<Layout, 2> layouts{
        {{"Type_1", 2, &_gbjAgrees_Type_1}, {"Type_2", 3, &_gbjAgrees_Type_2}}};
    // One slot for each document in the order the loops below visit them: both of Type_1, then the
    // three of Type_2. The counts in layouts have to add up to the size of this array, as next is
    // not checked against it.
    std::array<engine::Ref<engine::Text>*, 5> documents{&_text_type_1_1, &_text_type_1_2, &_text_type_2_1,
                                                        &_text_type_2_2, &_text_type_2_3};
    size_t next = 0;
    for (const Layout& layout : layouts) {
        for (int i = 1; i <= layout.documents; ++i) {
            const std::string doc = std::string(layout.name) + "/Doc_" + std::to_string(i);
            textTitles.emplace_back(tp::FindComponent<engine::Text>(root, doc + "/Title"));
            _textAgrees.emplace_back(tp::FindComponent<engine::Text>(root, doc + "/BtnAgree/Text"));
            // Added even if the object is not found, so that the mark of Doc_i stays at position i
            // - 1, the index its button passes on.
            layout.marks->emplace_back(root->Find(doc + "/BtnAgree/Mark"));
            *documents[next++] = tp::FindComponent<engine::Text>(root, doc + "/Viewport/Text");
            // The index counts within one layout: Doc_1 of either passes 0. OnBtnAgree resolves it
            // against the marks of the layout being shown.
            tp::BindClick(root->Find(doc + "/BtnAgree"),
                          [this, index = static_cast<size_t>(i - 1)] { OnBtnAgree(index); });
        }
    }
}

void UICom_Logo_Terms::Show(std::function<void()> onConfirm) {
    gameObject()->SetActive(true);
    _onConfirm = std::move(onConfirm);
    // The captions are set on every Show, in both layouts, so they follow the current string
    // table.
    for (auto& text : _textAgrees)
        if (text) text->SetText(TableManager::GetString(kAgreeText));
    for (auto& text : textTitles)
        if (text) text->SetText(TableManager::GetString(kTitleText));

    const Documents docs = DocumentsOf(TableManager::pLanguageType());
    if (auto* o = _gbjType_1.Get()) o->SetActive(docs.twoDocuments);
    if (auto* o = _gbjType_2.Get()) o->SetActive(!docs.twoDocuments);
    // Copies the references, not the objects: toggling a mark through this list changes the one in
    // the scene.
    _gbjAgrees = docs.twoDocuments ? _gbjAgrees_Type_1 : _gbjAgrees_Type_2;
    // Marks left on by an earlier Show would otherwise count as agreement this time.
    for (auto& mark : _gbjAgrees)
        if (mark) mark->SetActive(false);
    if (docs.twoDocuments) {
        if (auto* t = _text_type_1_1.Get()) t->SetText(DocumentText(docs.paths[0]));
        if (auto* t = _text_type_1_2.Get()) t->SetText(DocumentText(docs.paths[1]));
    } else {
        if (auto* t = _text_type_2_1.Get()) t->SetText(DocumentText(docs.paths[0]));
        if (auto* t = _text_type_2_2.Get()) t->SetText(DocumentText(docs.paths[1]));
        if (auto* t = _text_type_2_3.Get()) t->SetText(DocumentText(docs.paths[2]));
    }
}

void UICom_Logo_Terms::OnBtnAgree(size_t index) {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (index >= _gbjAgrees.size()) return;  // no such document in the layout shown
    // A second press takes the agreement back.
    if (auto* mark = _gbjAgrees[index].Get()) mark->SetActive(!mark->activeSelf());
    // One mark that is off, or missing, is enough to stop here. With two documents, agreeing to
    // the first returns at the second mark; agreeing to the second as well gets past the loop.
    for (auto& mark : _gbjAgrees)
        if (!mark || !mark->activeSelf()) return;
    // Called through a copy, so the callback may replace _onConfirm while it is running. The popup
    // is still active during the call and is hidden only afterwards.
    auto confirm = _onConfirm;
    if (confirm) confirm();
    gameObject()->SetActive(false);
}
