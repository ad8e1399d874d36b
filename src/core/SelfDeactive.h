#pragma once
// Switches its object off `_delay` real seconds after each activation, through pauses and
// slow motion alike.
#include <string_view>

#include "engine/scene/Component.h"

class SelfDeactive : public engine::Component {
public:
    SelfDeactive() = default;
    explicit SelfDeactive(float delay) : _delay(delay) {}

    float _delay = 0.0f;

    // Registers at `path`, unless a template is there already, an effect with nothing to
    // show that lasts `lifetime` real seconds and then switches itself off, which hands a
    // pooled copy back to its pool. Stands in for effect art that lies outside the program.
    static void RegisterPlaceholderEffect(std::string_view path, float lifetime);

protected:
    void OnEnable() override;
    void Update() override;

private:
    float _remainTime = 0.0f;
};
