#pragma once
// Invites the player to rate the client in the app store after a rebirth. Any way
// of closing it releases the rebirth screen's pause of the game speed.
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class RectTransform;
}

class UIPanel_AskReview : public UIPanel_Base {
public:
    // The build setting that holds the client's page in the app store.
    static constexpr const char* kStoreUrlSetting = "app.store_review_url";

    // As UIPanel_AskEscape::RegisterTemplate.
    static void RegisterTemplate();

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnBtnCancel(bool isSound);
    void OnBtnReview();

    engine::Ref<engine::RectTransform> _rtContainer;

protected:
    void Awake() override;
};
