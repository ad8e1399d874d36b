/*
 * Gives the two template paths of a skin row, the battle model and the screens' model, builders
 * that assemble an object in code. Each path is tested by itself, so one call may register both,
 * one or neither, and calling again for the same row adds nothing. The builders capture nothing
 * from the row, so they do not depend on it once the call has returned.
 */
#include "skins/SkinArt.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "battle/HeroArt.h"
#include "engine/media/Animator.h"
#include "engine/media/Skeleton.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/TemplateParts.h"

namespace res = engine::resources;

namespace SkinArt {

void EnsureFor(const _137_Skins::Values& row) {
    if (!row._skin_template_path2.empty() && !res::HasTemplate(row._skin_template_path2)) {
        res::RegisterTemplate(row._skin_template_path2, [](engine::SceneObject& root) {
            const std::string body = HeroArt::BodyPath(Table_Enums::EJobType::Squire, 1);
            // Swaps the leading folder, so "Objects/X" becomes "Spines/X". The prefix is cut by
            // its length of eight characters without being compared, so BodyPath has to return a
            // path that begins with it.
            const std::string skeleton = "Spines/" + body.substr(std::string("Objects/").size());
            auto data = res::Load<engine::SkeletonData>(skeleton);
            if (!data) throw std::runtime_error("no skeleton " + skeleton);
            root.AddComponent<engine::Renderer>();
            root.AddComponent<engine::SkeletonAnimation>(data);
        });
    }
    if (!row._skin_ui_path2.empty() && !res::HasTemplate(row._skin_ui_path2)) {
        res::RegisterTemplate(row._skin_ui_path2, [](engine::SceneObject& root) {
            // A figure standing for the skin, so the views that show it have a picture.
            engine::RectTransform::Ensure(&root)->SetSizeDelta({100, 125});
            auto* figure = root.AddComponent<engine::Image>();
            figure->SetSprite(template_parts::LoadSprite({"Atlas/Skins", "Skin_Figure"}));
            figure->SetRaycastTarget(false);
            auto* animator = root.AddComponent<engine::Animator>();
            // Both clips carry an empty event list, so code that waits for an animation event gets
            // none from this figure.
            for (const char* state : {kState3Star, kStateNormal})
                animator->AddState(state, std::make_shared<engine::AnimationClip>(
                                              kRevealSeconds, false, std::vector<engine::AnimationEvent>{}));
        });
    }
}

}  // namespace SkinArt
