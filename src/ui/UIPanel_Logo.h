#pragma once
// The title screen: the logo in the player's language, the loading bar with a running
// character, the login buttons, the tap-to-start prompt, and the server list and terms
// agreement that the title sequence opens on it. The sequence decides everything; the
// panel only shows what it is told and hands the player's choices back.
#include <functional>
#include <string>
#include <vector>

#include "state/GlobalData.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
}

class UICom_Logo_Channel;
class UICom_Logo_Terms;

class UIPanel_Logo : public UIPanel_Base {
public:
    // The narrowest the bar gets, so the character always has ground to run on.
    static constexpr float kMinBarWidth = 50.0f;

    bool Show() override;
    // `text` is not shown.
    void SetPercent(float percent, const std::string& text = {});
    void SetText(const std::string&) {}
    void HideLoadingInfo();
    // The tables could not be loaded: the bar gives way to why.
    void ShowLoadFailure(const std::string& text);

    void ShowGoogleLogin();
    void ShowGameCenterLogin();
    void ShowGuestLogin();
    void OnBtnGoogleLogin() { OnBtnLogin(ELoginType::Google); }
    void OnBtnGameCenterLogin() { OnBtnLogin(ELoginType::GameCenter); }
    void OnBtnGuestLogin() { OnBtnLogin(ELoginType::Guest); }

    void ShowTabToStart();
    void HideTabToStart();
    void OnBtnTabToStart();

    void ShowChannel(std::function<void(int32_t)> onSelect);
    void HideChannel();
    void ShowTerms(std::function<void()> onConfirm);

    engine::Ref<engine::SceneObject> _gbjTitle_Kor;
    engine::Ref<engine::SceneObject> _gbjTitle_Eng;
    engine::Ref<engine::SceneObject> _gbjTitle_Cha_S;
    engine::Ref<engine::SceneObject> _gbjTitle_Cha_T;
    engine::Ref<engine::SceneObject> _gbjProgress;
    engine::Ref<engine::RectTransform> _rtProgress;
    engine::Ref<engine::RectTransform> _rtFill;
    engine::Ref<engine::Image> _imgBack;
    engine::Ref<engine::Image> _imgProgressBack;
    engine::Ref<engine::Image> _imgFill;
    engine::Ref<engine::RectTransform> _rtCharacter;
    std::vector<engine::Ref<engine::SceneObject>> _characters;
    engine::Ref<engine::SceneObject> _gbjBtnGoogleLogin;
    engine::Ref<engine::SceneObject> _gbjBtnGameCenterLogin;
    engine::Ref<engine::SceneObject> _gbjBtnGuestLogin;
    engine::Ref<engine::SceneObject> _gbjTabToStart;
    engine::Ref<UICom_Logo_Channel> _channel;
    engine::Ref<UICom_Logo_Terms> _terms;
    std::function<void(ELoginType)> _onBtnLogin;
    std::function<void()> _onTabToStart;

protected:
    void Awake() override;
    void Update() override;

private:
    void OnBtnLogin(ELoginType type);
    void HideLoginButtons();
};
