// The battle's art made in code, handed to the resource manager at start-up.
#include <vector>

#include "battle/Background.h"
#include "battle/HeroArt.h"
#include "core/ResourceManager.h"
#include "engine/scene/SceneObject.h"

namespace {

class BattleBundledArt final : public IBundledArt {
public:
    void RegisterTemplates() override { HeroArt::Register(); }
    void MakeBackground(engine::SceneObject& root, engine::SceneObject* back, int32_t index) override {
        root.AddComponent<Background>(std::vector<engine::SceneObject*>{back},
                                      std::vector<engine::SceneObject*>{}, index);
    }
};

BattleBundledArt kArt;
const bool kInstalled = (ResourceManager::InstallBundledArt(&kArt), true);

}  // namespace
