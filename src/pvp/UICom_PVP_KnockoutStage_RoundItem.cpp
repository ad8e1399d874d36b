/*
 * Looks up a pairing row's widgets by child name when the row wakes and leaves the row blank and
 * collapsed, ready to be filled and opened.
 */
#include "pvp/UICom_PVP_KnockoutStage_RoundItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;

void UICom_PVP_KnockoutStage_RoundItem::Awake() {
    engine::SceneObject* root = gameObject();
    _text_odd_name = tp::FindComponent<engine::Text>(root, "OddName");
    _text_even_name = tp::FindComponent<engine::Text>(root, "EvenName");
    _img_odd_tier = tp::FindComponent<engine::Image>(root, "OddTier");
    _img_even_tier = tp::FindComponent<engine::Image>(root, "EvenTier");
    _go_highlight = root->Find("Highlight");
    _go_win = root->Find("Win");
    _go_lose = root->Find("Lose");
    _text_round = tp::FindComponent<engine::Text>(root, "Round");
    for (auto* o : {_go_highlight.Get(), _go_win.Get(), _go_lose.Get()})
        if (o) o->SetActive(false);
    if (auto* t = _text_round.Get()) t->gameObject()->SetActive(false);
    // Only the height goes to zero; the width stays at 1, so opening the row means scaling y back
    // up.
    root->SetLocalScale({1, 0, 1});
}
