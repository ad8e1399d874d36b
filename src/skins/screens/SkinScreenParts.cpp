/*
 * Small helpers that the skin views call to switch pieces, play effects, show a toast, swap a
 * model and draw star marks. BuildStars lays the marks out while a view is built, BindStars later
 * finds the same objects by path, and ShowStars switches them through the refs it is given. The
 * helpers keep no state of their own.
 */
#include "skins/screens/SkinScreenParts.h"

#include "core/ResourceManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "skins/SkinArt.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;

namespace tp = template_parts;

namespace skin_screens {

void SetActive(SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

void PlaySound(SoundManager::ESFX sound) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySFX(sound);
}

void Toast(int32_t text) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowSimpleErrorMsg(TableManager::GetString(text));
}

SceneObject* ReplaceModel(SceneObject* pos, const _137_Skins::Values& row) {
    // The loop below ends because DestroyImmediate takes the last child away before childCount is
    // read again; a delayed destroy would keep it spinning.
    if (!pos) return nullptr;
    while (pos->childCount() > 0) engine::DestroyImmediate(pos->GetChild(pos->childCount() - 1));
    SkinArt::EnsureFor(row);
    ResourceManager* res = ResourceManager::Instance();
    return res ? res->LoadGbj(row._skin_ui_path2, pos) : nullptr;
}

std::string Name(const _137_Skins::Values& row) {
    return TableManager::GetString(row._name);
}

std::string MainOptionText(const _137_Skins::Values& row, int32_t level) {
    // Level 0 gives the bare base; a base of 10 and a rate of 2 make 16 at level 3.
    const float value = row._mainopt_base + static_cast<float>(level) * row._mainopt_rate;
    const float params[1] = {value};
    return TableManager::GetOptionTypeText(row._mainopt_type, params);
}

void ShowStars(const std::array<engine::Ref<SceneObject>, 3>& stars, int32_t grade) {
    for (int32_t i = 0; i < 3; ++i) SetActive(stars[static_cast<size_t>(i)], i < grade);
}

void BuildStars(SceneObject* parent, engine::Vec2 pos, float size) {
    // With size 26 the row is 86 wide and the stars sit at -30, 0 and 30, which leaves 4 between
    // them.
    auto* row = tp::Rect(parent, "Stars", {size * 3 + 8, size}, pos)->gameObject();
    for (int i = 0; i < 3; ++i)
        tp::Picture(row, "Star" + std::to_string(i + 1), {kAtlas, "Skin_Star"}, {size, size},
                    {(static_cast<float>(i) - 1) * (size + 4), 0})
            ->SetRaycastTarget(false);
}

void BindStars(SceneObject* root, const std::string& parentPath,
               std::array<engine::Ref<SceneObject>, 3>& stars) {
    // An empty parentPath must add no slash, so the path then starts at "Stars".
    const std::string prefix = (parentPath.empty() ? std::string() : parentPath + "/") + "Stars/Star";
    for (int i = 0; i < 3; ++i) stars[static_cast<size_t>(i)] = root->Find(prefix + std::to_string(i + 1));
}

}  // namespace skin_screens
