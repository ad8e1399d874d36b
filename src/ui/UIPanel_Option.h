#pragma once
// The settings screen of the game scene: sound and frame-rate switches (saved at once),
// the version line, the language, coupon and account-transfer popups, the server list,
// logout and the link of a guest account to the game service.
#include <functional>

#include "engine/routine/Routine.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}  // namespace engine

class UICom_Option_Language;
class UICom_Option_Coupon;
class UICom_Option_Save;
class UICom_Option_Load;
class UICom_Logo_Channel;

class UIPanel_Option : public UIPanel_Base {
public:
    static constexpr int32_t kTextVersion = 99101556;
    static constexpr int32_t kTextAskLogout = 99102539;
    static constexpr int32_t kTextAskServerChange = 99102904;
    static constexpr int32_t kTextSignInFailed = 99102534;
    static constexpr int32_t kTextLinked = 99102537;
    static constexpr const char* kSelectedServerKey = "SELECTED_SERVER_ID";
    static constexpr const char* kNotYet = "출시 전 업데이트 예정";
    static constexpr const char* kInquiryUrl = "https://help.idlerpg.example/inquiry";
    static constexpr const char* kSocialUrl = "https://social.example/idlerpg";

    // Every way back to the title (logout, server, language, link, account load) ends
    // here. What was played since the last auto-save is saved first, because the reset
    // refuses saves until the next player download; then the account is reset,
    // `afterReset` runs the flow's own steps, the chat room is left (unless `leaveChat` is
    // false: an account load stays in it) and the title loads.
    static void RestartAtTitle(const std::function<void()>& afterReset = {}, bool leaveChat = true);

    bool Show() override;
    bool HideByBackButton() override;

    void OnBtnCancel(bool isSound = true);
    void OnBtnBGM_ON();
    void OnBtnBGM_OFF();
    void OnBtnSFX_ON();
    void OnBtnSFX_OFF();
    void OnBtnFPS_120();
    void OnBtnFPS_60();
    void OnBtnFPS_30();
    void OnBtnCafe();
    void OnBtnYoutube();
    void OnBtnCoupon(bool isSound = true);
    void OnBtnLogout();
    void OnBtnLanguage();
    void OnBtnReview();
    void OnBtnLinkGameCenter();
    void OnBtnLinkGoogleLogin();
    void OnBtnSave();
    void OnBtnLoad();
    void OnBtnWeaponPercent();
    void OnBtnInquiry();
    void OnBtnFacebook();
    void OnBtnSelectServer();

    engine::Ref<engine::SceneObject> _gbjBtnSelected_BGM_ON, _gbjBtnSelected_BGM_OFF;
    engine::Ref<engine::SceneObject> _gbjBtnSelected_SFX_ON, _gbjBtnSelected_SFX_OFF;
    engine::Ref<engine::SceneObject> _gbjBtnSelected_FPS_120, _gbjBtnSelected_FPS_60, _gbjBtnSelected_FPS_30;
    engine::Ref<engine::SceneObject> _gbjBtnCafe, _gbjBtnYoutube;
    engine::Ref<engine::SceneObject> _gbjBtnLinkGoogleLogin, _gbjBtnLinkGameCenter;
    engine::Ref<engine::SceneObject> _gbjBtnReview, _gbjBtnCoupon, _gbjBtnLogout;
    engine::Ref<engine::Text> _textGameVersion;
    engine::Ref<UICom_Option_Language> _popupLanguage;
    engine::Ref<UICom_Option_Coupon> _popupCoupon;
    engine::Ref<UICom_Option_Save> _accountSave;
    engine::Ref<UICom_Option_Load> _accountLoad;
    engine::Ref<UICom_Logo_Channel> _channel;

protected:
    void Awake() override;

private:
    void RefreshMarkers();
    void SetFrameRate(int32_t fps);
    void OnSelectServer(int32_t serverId);
    engine::Routine CoLinkGoogleLogin();

    engine::RoutineHandle _linkRoutine;
};
