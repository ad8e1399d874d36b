#pragma once
// The named sorting layers every battle visual is drawn through, back to front in
// declaration order. Initialize registers them with the engine and keeps their ids.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Utils.h"

namespace engine {
class Renderer;
}

class SortingLayers {
public:
    SortingLayers() = delete;
    // The 17 names in drawing order, "Default" first.
    static const std::vector<std::string>& Names();
    static void Initialize();
    // The resolved id of a layer; 0 (Default) before Initialize or for an unknown name.
    static int32_t ID(const std::string& name);

    static inline int32_t _default = 0;
    static inline int32_t _background = 0;
    static inline int32_t _shadow = 0;
    static inline int32_t _mapObject = 0;
    static inline int32_t _mine = 0;
    static inline int32_t _character = 0;
    static inline int32_t _debuffMark = 0;
    static inline int32_t _dropItem = 0;
    static inline int32_t _monsterInfo = 0;
    static inline int32_t _heroInfo = 0;
    static inline int32_t _projectile = 0;
    static inline int32_t _skillRange = 0;
    static inline int32_t _effect = 0;
    static inline int32_t _inGameText = 0;
    static inline int32_t _goldBoxJackpot = 0;
    static inline int32_t _background_front = 0;
    static inline int32_t _fadeInOut = 0;
};

// Hands one layer and order to every renderer of its object and children (inactive ones
// included), collected once when it is created.
class SortingLayerController : public ISortingLayerController {
public:
    void Set(int32_t layer, int32_t order) override;
    void SetLayer(int32_t layer) override;

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<engine::Renderer>> _renderers;
    std::vector<engine::Ref<engine::Renderer>> _particleRenderers;
};
