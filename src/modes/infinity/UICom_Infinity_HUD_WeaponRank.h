#pragma once
// The co-op run's live ranking of both teams' weapons by the damage they dealt: the
// player's equipped weapons first, then the partner's, each share of both teams' total.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "modes/mine/UIPanel_Mine.h"

class UICom_Infinity_HUD_WeaponRank_Item : public UICom_Mine_HUD_WeaponRank_Item {
public:
    static constexpr int32_t kBadges = 12;

    static engine::SceneObject* AddTo(engine::SceneObject* parent, const std::string& name);

    void Init(bool isPartner, const std::shared_ptr<WeaponInfo>& weapon);
    void InitStatus() override;
    bool pIsPartner() const { return _isPartner; }

    std::array<std::shared_ptr<const engine::Sprite>, kBadges> _sprIndices;

private:
    bool _isPartner = false;
};

class UICom_Infinity_HUD_WeaponRank : public engine::Component {
public:
    static constexpr size_t kItems = 12;

    void Refresh();
    void Update() override;
    const std::vector<engine::Ref<UICom_Infinity_HUD_WeaponRank_Item>>& pSlots() const { return _slots; }

protected:
    void Awake() override;

private:
    void InitSlots();

    engine::Ref<engine::RectTransform> _rtSlots;
    std::vector<engine::Ref<UICom_Infinity_HUD_WeaponRank_Item>> _slots;
    int64_t _playDamage = 0;
};
