#pragma once
// The treasure box offered at a stage start. A tap (or the stage's automatic pickup)
// opens it: it pays gold, gem or obsidian as drop items, a gold box sometimes many
// times over, records the opening for the server and leaves the lane.
#include <cstdint>
#include <vector>

#include "battle/MapObject.h"
#include "engine/ui/EventSystem.h"
#include "tables/_112_stagebox.h"

namespace engine {
class BoxCollider;
}

class MapObject_TresureBox : public MapObject, public engine::IPointerClickHandler {
public:
    using EItemType = Table_Enums::EItemType;

    static constexpr int32_t kJackpotGrades = 6;
    static constexpr int32_t kJackpotFirstKey = 101436;
    static constexpr int32_t kJackpotMultipliers[kJackpotGrades] = {2, 5, 10, 30, 50, 100};

    static const char* VisualPath(EItemType assetType);  // none for other kinds
    static const char* CoinEffectPath(int32_t grade);    // none outside the grades
    static const char* BannerEffectPath(int32_t grade);

    using MapObject::Init;
    // Dresses a freshly spawned box from its row and puts it on the lane.
    void Init(const _112_stagebox::Values* treasureBoxInfo);
    // Opens the box and pays it.
    void Take();
    void ShowJackpotEffect(int32_t type);

    const _112_stagebox::Values* pTableInfo() const { return _tableInfo; }
    engine::BoxCollider* pBoxCollider() const { return _boxCollider.Get(); }

    // The weights of the six jackpot grades, read from the global values once per run.
    static const std::vector<int32_t>& JackpotChances();

    void OnPointerClick(engine::PointerEventData& e) override;

private:
    const _112_stagebox::Values* _tableInfo = nullptr;
    engine::Ref<engine::BoxCollider> _boxCollider;
};
