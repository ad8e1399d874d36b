/*
 * Refills a countdown on each enable and drains it by unscaled frame time, so a reused object gets
 * its full delay again.
 */
#include "core/SelfDeactive.h"

#include "engine/frame/Time.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

void SelfDeactive::OnEnable() {
    _remainTime = _delay;
}

void SelfDeactive::Update() {
    _remainTime -= engine::Time::unscaledDeltaTime();
    if (_remainTime < 0.0f) gameObject()->SetActive(false);
}

void SelfDeactive::RegisterPlaceholderEffect(std::string_view path, float lifetime) {
    // The first registration at a path wins, and repeated calls change nothing.
    if (engine::resources::HasTemplate(path)) return;
    engine::resources::RegisterTemplate(path, [lifetime](engine::SceneObject& root) {
        engine::RectTransform::Ensure(&root);
        root.AddComponent<SelfDeactive>(lifetime);
    });
}
