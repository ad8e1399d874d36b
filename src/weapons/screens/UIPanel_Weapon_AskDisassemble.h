#pragma once
// The question before the marked ego weapons are disassembled, with what they yield:
// weapon stones as a range and the soul stones. Confirming leaves it up; the caller hides
// it once the server has agreed, so a failed request can be confirmed again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
class WeaponInfo_Ego;

class UIPanel_Weapon_AskDisassemble : public UIPanel_Base {
public:
    static constexpr int32_t kTextTitle = 99102702;
    static constexpr int32_t kTextDesc = 99102703;
    static constexpr int32_t kTextConfirm = 99101407;
    static constexpr int32_t kTextCancel = 99101408;
    // The weapon stones one weapon yields, at least and at most.
    static constexpr int32_t kStoneLowKey = 101684;
    static constexpr int32_t kStoneHighKey = 101686;

    // What the weapons yield, as the server counts it.
    struct Yield {
        int64_t stone_1_low = 0, stone_1_high = 0, stone_2_low = 0, stone_2_high = 0;
        int64_t soul_5 = 0, soul_6 = 0;
    };
    static Yield Sum(const std::vector<std::shared_ptr<WeaponInfo_Ego>>& weapons);

    // The caller shows the panel first.
    void Init(const std::vector<std::shared_ptr<WeaponInfo_Ego>>& weapons,
              std::function<void(bool)> onConfirm);
    void OnBtnConfirm();
    void OnBtnCancel(bool isSound);
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;

    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Ref<engine::Text> _textWeaponStone_1;
    engine::Ref<engine::Text> _textWeaponStone_2;
    engine::Ref<engine::Text> _textSoulStone_5Grade;
    engine::Ref<engine::Text> _textSoulStone_6Grade;
    engine::Ref<engine::SceneObject> _gbjBtnConfirm;
    engine::Ref<engine::SceneObject> _gbjBtnCancel;

protected:
    void Awake() override;

private:
    std::function<void(bool)> _onConfirm;
};
