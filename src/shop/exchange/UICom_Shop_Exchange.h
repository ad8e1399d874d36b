#pragma once
// The exchange page of the shop window: four sub-tabs of random-box lines (honor, relic,
// weapon, soul) over the rows of the random-box table, the currency headers of each, the
// New badges of the free boxes and the help overlay.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/_130_Randombox.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
class GameData;
class UICom_Shop_Exchange_Item;

class UICom_Shop_Exchange : public engine::Component {
public:
    enum class ETabBtnType : int32_t { None = 0, Honor = 1, Relic = 2, Weapon = 3, Soul = 4 };
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Shop_Exchange";
    static constexpr int32_t kTextTitle = 99101602;
    static constexpr int32_t kTextHonorWeaponHelp = 99101884;
    static constexpr size_t kHeaderCount = 9;
    static constexpr size_t kHelpPageCount = 7;

    // The sub-tab a box kind shows on; None for kinds 16, 17 and any other.
    static ETabBtnType TabOf(Table_Enums::ERandomBoxType type);
    // The help page of a kind that opens the overlay; -1 for none.
    static int32_t HelpPageOf(Table_Enums::ERandomBoxType type);

    void OnTabBtn(ETabBtnType shopType, bool isSound);
    void OnTabBtnHonor() { OnTabBtn(ETabBtnType::Honor, true); }
    void OnTabBtnRelic() { OnTabBtn(ETabBtnType::Relic, true); }
    void OnTabBtnWeapon() { OnTabBtn(ETabBtnType::Weapon, true); }
    void OnTabBtnSoul() { OnTabBtn(ETabBtnType::Soul, true); }
    void OnSelectTabBtn(ETabBtnType tabBtnType);
    void Refresh();
    UICom_Shop_Exchange_Item* ActivateItem();
    void Update_NewIcon();
    void OnPurchase();
    void OnHelp(const _130_Randombox::Values* row);
    void OnBtnCloseHelp();

    ETabBtnType pTabBtnType() const { return _tabBtnType; }
    // The lines shown now, in table order.
    std::vector<UICom_Shop_Exchange_Item*> ShownItems() const;

    engine::Ref<engine::Text> _textTitle;
    std::array<engine::Ref<engine::SceneObject>, kHeaderCount> _gbjAssets;
    engine::Ref<engine::RectTransform> _rtItems;
    std::array<engine::Ref<engine::SceneObject>, 4> _gbjTabBtns, _gbjTabBtns_Disabled, _gbjTabBtnNewIcons;
    std::array<engine::Ref<engine::RectTransform>, 4> _rtTabBtnNewIcons;
    engine::Ref<engine::SceneObject> _gbjHelpContainer;
    std::array<engine::Ref<engine::SceneObject>, kHelpPageCount> _gbjHelps;
    GameData* _gameData = nullptr;
    // Every line made so far: a refresh hides them all and reuses them in order, so
    // switching sub-tabs never piles up lines.
    std::vector<engine::Ref<UICom_Shop_Exchange_Item>> _items;
    ETabBtnType _tabBtnType = ETabBtnType::Honor;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
