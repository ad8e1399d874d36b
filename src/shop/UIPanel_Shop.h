#pragma once
// The shop window: five pages behind a row of five tabs. It remembers the last tab for the
// run, gates the skin tab by the server's switch (global value 10), pulses a badge on the
// exchange tab while a free exchange box waits, and hides the main screen, the HUD, the
// formation panel and the drop collector while shown. The pages are components on the
// window's page objects, found by type.
#include <array>
#include <cstdint>

#include "engine/scene/Ref.h"
#include "shop/UICom_Shop_Pages.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class RectTransform;
}
class GameData;
class UICom_Shop_Skin;

class UIPanel_Shop : public UIPanel_Base {
public:
    enum class ETabBtnType : int32_t {
        None = 0,
        Functional = 1,
        Pakage = 2,
        Asset = 3,
        Exchange = 4,
        Skin = 5
    };
    static constexpr int32_t kSkinSwitch = 10;  // DBGlobalValues id
    static constexpr std::array<int32_t, 5> kTextTabs = {99287001, 99287002, 99287003, 99287004, 99250056};
    static constexpr float kBadgeScale = 1.3f;
    static constexpr float kBadgeHalfPulse = 0.25f;

    // The window when it exists and is shown; none otherwise.
    static UIPanel_Shop* Shown();

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;

    void OnTabBtn(ETabBtnType shopType, bool isPlaySfx);
    void OnTabBtnFunctional();
    void OnTabBtnPakage();
    void OnTabBtnAsset();
    void OnTabBtnSkin();
    void OnTabBtnExchange(bool isSound, UICom_Shop_Exchange::ETabBtnType subTabType);
    void OnTabBtnExchange();
    void OnBtnCancel(bool isSound);
    void OnBtnCancel();
    void Update_ExchangeNew();

    // The first page's component of type T, or none.
    template <class T>
    T* GetShopItem() const {
        for (const auto& page : _gbjShops)
            if (auto* o = page.Get())
                if (auto* found = o->GetComponent<T>()) return found;
        return nullptr;
    }
    UICom_Shop_Skin* pSkinTab() const;
    ETabBtnType pShowType() const { return _show_show_type; }

    ETabBtnType _show_show_type = ETabBtnType::Functional;
    std::array<engine::Ref<engine::SceneObject>, 5> _gbjTabBtns, _gbjTabBtns_Disabled, _gbjShops;
    engine::Ref<engine::SceneObject> _gbjExchangeNew, _gbjExchangeHelp, _gbjBtnClose;
    engine::Ref<engine::RectTransform> _rtExchangeNew;

protected:
    void Awake() override;
    void Update() override;

private:
    void OnSelectTabBtn(ETabBtnType shopType);

    GameData* _gameData = nullptr;
};
