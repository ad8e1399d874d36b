#pragma once
// The coupon entry inside the options: the code goes to the server exactly as typed;
// a refusal is shown under the field and the popup stays for another try.
#include <string>

#include "ui/UICom_Option_CodeEntry.h"

namespace engine {
class SceneObject;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

class UICom_Option_Coupon : public UICom_Option_CodeEntry {
public:
    // Builds the popup's pieces and the component under `root` (inside the options template).
    static void Build(engine::SceneObject& root);

    static constexpr int32_t kTextUsed = 99102457;
    static constexpr const char* kMissionCouponSetting = "quests.mission_coupon";

    // The coupon that counts for the coupon hard mission; empty when the build has none.
    static std::string MissionCouponCode();

    void Show();
    void OnChangeCoupon();
    void OnBtnConfirm();

    std::string _coupon;

protected:
    void Awake() override;
};
