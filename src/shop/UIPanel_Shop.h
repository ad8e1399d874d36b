#pragma once
// Stand-in for the shop window until the shop itself is built: a window with one tab, the
// skin tab (`Skin`, 5), shown each time the window opens. The shop's own issue replaces
// this file whole; the tab page belongs to the skins.
#include <cstdint>

#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

class UICom_Shop_Skin;

class UIPanel_Shop : public UIPanel_Base {
public:
    enum class ETab : int32_t { Skin = 5 };
    static constexpr int32_t kTextSkin = 99250056;

    // The window when it exists and is shown; none otherwise.
    static UIPanel_Shop* Shown();

    bool Show() override;
    bool Hide(bool immediately = false) override;
    void ShowTab(ETab tab);
    void OnBtnClose();

    UICom_Shop_Skin* pSkinTab() const { return _skinTab.Get(); }
    engine::Ref<engine::SceneObject> _gbjBtnSkin, _gbjBtnClose;

protected:
    void Awake() override;

private:
    engine::Ref<UICom_Shop_Skin> _skinTab;
};
