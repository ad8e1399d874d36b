/*
 * Reveals received skins one by one and then up to three of them together. The template is
 * registered during static initialisation, and Awake binds its pieces by path. Init keeps the
 * skins that have a table row and starts the Present routine, which prepares each skin while
 * hidden, shows it and waits for the close button to raise _is_singleview_done. The places of the
 * final view are filled along the way, so ShowResultAll has only to uncover them. Both ways out
 * end in HidePanel, which runs the close action.
 */
#include "skins/screens/UIPanel_Shop_Skin_Get_Effect.h"

#include <string>

#include "engine/media/Animator.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "skins/SkinArt.h"
#include "skins/screens/SkinScreenParts.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIPanel_MessageBox.h"

using engine::SceneObject;
using engine::Vec2;

namespace tp = template_parts;
namespace ss = skin_screens;
namespace tween = engine::tween;

namespace {

using skin_screens::kWhite;
constexpr engine::Color kLegend{0.55f, 0.4f, 0.08f, 1};

void Marks(SceneObject* parent, Vec2 newAt) {
    auto* mark = tp::Picture(parent, "NewMark", {0.85f, 0.2f, 0.2f, 1}, {64, 30}, newAt);
    mark->SetRaycastTarget(false);
    tp::Label(mark->gameObject(), "Text", {60, 28}, {}, 18)->SetText("NEW");
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.85f}, {0, 0})->rectTransform());
    auto* single = tp::Rect(&root, "Single", {560, 720}, {0, 40})->gameObject();
    tp::Picture(single, "Legendary", kLegend, {560, 720})->SetRaycastTarget(false);
    tp::Picture(single, "Box", {0.16f, 0.18f, 0.26f, 1}, {520, 680})->SetRaycastTarget(false);
    tp::Rect(single, "SkinPos", {100, 125}, {0, 60});
    ss::BuildStars(single, {0, 250}, 44);
    tp::Label(single, "Name", {480, 50}, {0, -110}, 30)->SetColor(kWhite);
    // Built large and brought to 0.33 by Present, so 300 by 120 ends near 99 by 40 units.
    auto* badge = tp::Picture(single, "New", {0.85f, 0.2f, 0.2f, 1}, {300, 120}, {180, 300});
    badge->SetRaycastTarget(false);
    tp::Label(badge->gameObject(), "Text", {290, 110}, {}, 72)->SetText("NEW");
    tp::TextButton(single, "BtnClose", {0, -270}, {240, 80});

    auto* all = tp::Picture(&root, "All", {0.16f, 0.18f, 0.26f, 1}, {680, 620}, {0, 40})->gameObject();
    for (size_t i = 0; i < UIPanel_Shop_Skin_Get_Effect::kPlaces; ++i) {
        // Gives -220, 0 and 220: places 200 wide with gaps of 20. Their names count from 1, as
        // Awake expects.
        const float x = (static_cast<float>(i) - 1) * 220;
        auto* place =
            tp::Picture(all, "Place" + std::to_string(i + 1), {0.1f, 0.1f, 0.14f, 1}, {200, 420}, {x, 60});
        place->SetRaycastTarget(false);
        SceneObject* p = place->gameObject();
        tp::Picture(p, "Legend", kLegend, {200, 12}, {0, 204})->SetRaycastTarget(false);
        tp::Rect(p, "SkinPos", {100, 125}, {0, 60});
        ss::BuildStars(p, {0, 170}, 26);
        tp::Label(p, "Count", {180, 34}, {0, -60}, 24)->SetColor({1, 0.9f, 0.55f, 1});
        tp::Label(p, "Name", {190, 60}, {0, -120}, 22)->SetColor(kWhite);
        Marks(p, {60, 120});
    }
    tp::TextButton(all, "BtnClose", {0, -240}, {240, 80});
    root.AddComponent<UIPanel_Shop_Skin_Get_Effect>();
}

// Registers the template as a side effect of initialising the constant; its value is not read.
const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::Shop_Skin_GetEffect), Template);

engine::Animator* AnimatorOf(SceneObject* model) {
    return model ? model->GetComponent<engine::Animator>() : nullptr;
}

}  // namespace

// Leaves both views hidden, so until Init runs only the dimmed background is there.
void UIPanel_Shop_Skin_Get_Effect::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Shop_Skin_GetEffect;
    _isFade = false;
    SceneObject* root = gameObject();
    _gbjSingle = root->Find("Single");
    _gbjSkinPos = root->Find("Single/SkinPos");
    _gbjNew = root->Find("Single/New");
    _gbjLegend = root->Find("Single/Legendary");
    _btnSingleClose = root->Find("Single/BtnClose");
    ss::BindStars(root, "Single", _singleStars);
    _textName = tp::FindComponent<engine::Text>(root, "Single/Name");
    _gbjAll = root->Find("All");
    _btnAllClose = root->Find("All/BtnClose");
    for (size_t i = 0; i < kPlaces; ++i) {
        const std::string path = "All/Place" + std::to_string(i + 1);
        Place& p = _places[i];
        p.gbj = root->Find(path);
        p.skinPos = root->Find(path + "/SkinPos");
        p.newMark = root->Find(path + "/NewMark");
        p.legendMark = root->Find(path + "/Legend");
        p.count = tp::FindComponent<engine::Text>(root, path + "/Count");
        p.name = tp::FindComponent<engine::Text>(root, path + "/Name");
        ss::BindStars(root, path, p.stars);
    }
    const std::string ok = TableManager::GetString(UIPanel_MessageBox::kStringOk);
    tp::SetButtonText(_btnSingleClose.Get(), ok);
    tp::SetButtonText(_btnAllClose.Get(), ok);
    tp::BindClick(_btnSingleClose.Get(), [this] { OnClick_SingleViewClose(); });
    tp::BindClick(_btnAllClose.Get(), [this] { OnClick_Close(); });
    ss::SetActive(_gbjSingle, false);
    ss::SetActive(_gbjAll, false);
    ss::SetActive(_gbjLegend, false);
    ss::SetActive(_gbjNew, false);
}

void UIPanel_Shop_Skin_Get_Effect::Init(const std::vector<SkinData>& earned_skins, bool ignore_show_all) {
    ss::SetActive(_gbjSingle, false);
    ss::SetActive(_gbjAll, false);
    for (const Place& p : _places) {
        ss::SetActive(p.gbj, false);
        ss::SetActive(p.newMark, false);
    }
    _earned_skins.clear();
    _skins.clear();
    for (const SkinData& skin : earned_skins) {
        // A skin without a row is left out with its record, so both lists stay side by side.
        if (auto* row = _137_Skins::GetItem(skin.item_id)) {
            _earned_skins.push_back(skin);
            _skins.push_back(row);
        }
    }
    if (auto* model = _gbj_skin.Get()) engine::DestroyImmediate(model);
    _is_singleview_done = false;
    // Present holds a reference into _earned_skins across its waits, so a run still going must end
    // here before the new one starts; two at once would also fight over the single view and its
    // done flag.
    StopAllRoutines();
    StartRoutine(Present(ignore_show_all), {.name = "present"});
}

engine::Routine UIPanel_Shop_Skin_Get_Effect::Present(bool ignore_show_all) {
    for (size_t i = 0; i < _skins.size(); ++i) {
        const _137_Skins::Values& row = *_skins[i];
        const SkinData& skin = _earned_skins[i];
        const bool legendary = row._star_grade == 3;
        ss::SetActive(_gbjSingle, false);
        ss::SetActive(_gbjNew, false);
        for (const auto& s : _singleStars) ss::SetActive(s, false);
        ss::SetActive(_gbjLegend, legendary);
        if (skin.is_new) {
            if (SceneObject* badge = _gbjNew.Get()) {
                ss::SetActive(badge, true);
                // An animation left from the skin before would go on changing the same scale, so
                // it is ended before the new one starts from zero.
                tween::Kill(badge);
                badge->SetLocalScale({0, 0, 1});
                tween::Scale(badge, 0.33f, 0.4f).SetEase(tween::Ease::OutBack).SetUpdate(true);
            }
            if (i < kPlaces) ss::SetActive(_places[i].newMark, true);
        }
        _gbj_skin = ss::ReplaceModel(_gbjSkinPos.Get(), row);
        // Only the first three skins have a place; a fourth is shown singly and left out of the
        // final view. The All view is still inactive, so filling a place now shows nothing yet.
        if (i < kPlaces) {
            Place& p = _places[i];
            p.model = ss::ReplaceModel(p.skinPos.Get(), row);
            // An earned count of 5 gives "+5", and 0 empties the text so that nothing of an
            // earlier reveal stays.
            if (auto* t = p.count.Get()) t->SetText(skin.earned >= 1 ? ss::Fmt("+{0:N0}", skin.earned) : "");
            if (auto* t = p.name.Get()) t->SetText(ss::Name(row));
            for (const auto& s : p.stars) ss::SetActive(s, false);
            // Grade 2 shows stars[2] and stars[1] and leaves stars[0] hidden; grade 3 shows all
            // three.
            ss::SetActive(p.stars[2], row._star_grade >= 1);
            ss::SetActive(p.stars[1], row._star_grade >= 2);
            ss::SetActive(p.stars[0], row._star_grade >= 3);
            ss::SetActive(p.gbj, true);
            ss::SetActive(p.legendMark, legendary);
            if (!skin.is_new) ss::SetActive(p.newMark, false);
        }
        co_await engine::WaitForSecondsRealtime(0.5);

        ss::PlaySound(SoundManager::ESFX::SkinGet);
        ss::SetActive(_gbjSingle, true);
        _showing = static_cast<int>(i);
        if (auto* animator = AnimatorOf(_gbj_skin.Get()))
            animator->Play(legendary ? SkinArt::kState3Star : SkinArt::kStateNormal);
        // Walks the grades downward: grade 2 skips k = 0, then shows _singleStars[1] and
        // _singleStars[0]. Each star starts at scale 0, waits 0.4 s and grows for 0.5 s, so its
        // sound comes about 0.9 s after the view opens, once per star.
        const int32_t grades[3] = {3, 2, 1};
        for (size_t k = 0; k < 3; ++k) {
            if (row._star_grade < grades[k]) continue;
            SceneObject* star = _singleStars[2 - k].Get();
            if (!star) continue;
            ss::SetActive(star, true);
            tween::Kill(star);
            star->SetLocalScale({0, 0, 1});
            star->SetAsFirstSibling();
            tween::Scale(star, 0.7f, 0.5f)
                .SetDelay(0.4f)
                .SetEase(tween::Ease::OutBack)
                .SetUpdate(true)
                .OnComplete([] { ss::PlaySound(SoundManager::ESFX::Weapon_NewItem_Star); });
        }
        if (auto* t = _textName.Get()) {
            t->SetText(skin.earned < 1 ? ss::Fmt("{0}", ss::Name(row))
                                       : ss::Fmt("{0} +{1}", ss::Name(row), skin.earned));
            ss::SetActive(t->gameObject(), true);
        }
        while (!_is_singleview_done) co_await engine::NextFrame();
        co_await engine::WaitForSecondsRealtime(0.2);
        ss::SetActive(_gbjSingle, false);
        ss::SetActive(_gbjLegend, false);
        // Cleared only after the short wait, so a second tap during those 0.2 s is dropped instead
        // of closing the next skin at once.
        _is_singleview_done = false;
        _showing = -1;
    }
    ss::SetActive(_gbjSingle, false);
    // An empty list, which arises when no skin had a row, skips the loop and comes here too, so
    // the panel closes and its action still runs. Two skins or more go to the final view unless
    // ignore_show_all is set.
    if (_skins.size() < 2 || ignore_show_all)
        HidePanel();
    else
        ShowResultAll();
}

// Only raises the flag; Present notices it when it next resumes and does the hiding.
void UIPanel_Shop_Skin_Get_Effect::OnClick_SingleViewClose() {
    ss::PlayButtonSound();
    _is_singleview_done = true;
}

void UIPanel_Shop_Skin_Get_Effect::ShowResultAll() {
    ss::PlaySound(SoundManager::ESFX::SkinResultAll);
    // Places past the skins shown stay hidden.
    for (size_t i = _skins.size(); i < kPlaces; ++i) ss::SetActive(_places[i].gbj, false);
    ss::SetActive(_gbjAll, true);
}

void UIPanel_Shop_Skin_Get_Effect::OnClick_Close() {
    ss::PlayButtonSound();
    HidePanel();
}

void UIPanel_Shop_Skin_Get_Effect::HidePanel() {
    Hide(false);
    // The action is moved out and the member emptied before the call, so it runs once even if it
    // calls HidePanel again, and it may set a new action for the next showing without losing it.
    // The explicit null is needed because a moved-from std::function holds an unspecified value.
    if (auto close = std::move(_event_close)) {
        _event_close = nullptr;
        close();
    }
}

bool UIPanel_Shop_Skin_Get_Effect::HideByBackButton() {
    // The reveal is read to its end; the back key does not cut it short.
    return true;
}
