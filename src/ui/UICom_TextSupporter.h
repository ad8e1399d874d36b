#pragma once
// Fills the text on its own object from a string key, when it is created and on Refresh.
#include <cstdint>

#include "engine/scene/Component.h"

class UICom_TextSupporter : public engine::Component {
public:
    explicit UICom_TextSupporter(int32_t key = 0) : _key(key) {}

    int32_t Key() const { return _key; }
    // Stores the key only; the text changes at the next Refresh.
    void SetKey(int32_t key) { _key = key; }
    // Key 0 leaves the text as it is.
    void Refresh();

    int32_t _key = 0;

protected:
    void Awake() override { Refresh(); }
};
