/*
 * Registers the layout of a reward table row and, in Awake, binds its texts by the names that
 * layout gives them. The row fills in nothing itself: its references are public for the owner to
 * write the title and amounts.
 */
#include "stage/UICom_StageRankingReward_Item.h"

#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;

namespace tp = template_parts;

namespace {

// Awake finds Title, Reward_Gem and Reward_Honor by these names, so they must match there. The
// component comes last, after the children it binds.
void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({600, 76});
    root.AddComponent<engine::Image>()->SetColor({0.2f, 0.22f, 0.28f, 1});
    tp::Label(&root, "Title", {240, 40}, {-170, 0}, 24);
    tp::Picture(&root, "GemIcon", {"Atlas/UI", "Goods_Gem"}, {36, 36}, {0, 0});
    tp::Label(&root, "Reward_Gem", {100, 40}, {70, 0}, 24);
    tp::Picture(&root, "HonorIcon", {"Atlas/UI", "Goods_Honor"}, {36, 36}, {150, 0});
    tp::Label(&root, "Reward_Honor", {100, 40}, {230, 0}, 24);
    root.AddComponent<UICom_StageRankingReward_Item>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_StageRankingReward_Item::kTemplatePath, Template);

}  // namespace

void UICom_StageRankingReward_Item::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    _textTitle = tp::FindComponent<engine::Text>(root, "Title");
    _textReward_Gem = tp::FindComponent<engine::Text>(root, "Reward_Gem");
    _textReward_Honor = tp::FindComponent<engine::Text>(root, "Reward_Honor");
}
