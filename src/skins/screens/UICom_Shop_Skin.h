/*
 * Declares the component that holds the tab together: public handlers take clicks, public Ref
 * members point at the scene parts, and private members keep the list, the player's selection and
 * the last figures. Table rows travel through the handlers as raw pointers, so they are borrowed
 * and must stay valid while the selection or the copied list refers to them. The figures start at
 * -1 and the selection at null, which marks the state before the first refresh or click.
 */
#pragma once
// The skin tab of the shop: the account-wide skin bonus and the total of skin levels, the
// six formation slots, the list of owned and obtainable skins, and the two draws with their
// odds. From the list or a slot the player opens a skin's detail view to place it, take it
// out or level it up.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "skins/SkinRecords.h"
#include "tables/_137_Skins.h"

namespace engine {
// Forward declarations are enough because the members below hold these types only through Ref.
// Code that calls into them has to include their full headers.
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

class UICom_Shop_SelectedSkin;
class UICom_Shop_SkinLevelUpEffect;
class UICom_Shop_SkinSlot;
class UICom_Shop_Skin_MyItem;

class UICom_Shop_Skin : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Com_Shop_Skin";
    static constexpr int32_t kTextTitle = 99101626;
    static constexpr int32_t kTextBonus = 99103162;
    static constexpr int32_t kTextTotalLevel = 99103186;
    static constexpr int32_t kTextNormal = 99103167;
    static constexpr int32_t kTextExcellent = 99103168;
    static constexpr int32_t kTextNormalDesc = 99103366;
    static constexpr int32_t kTextExcellentDesc = 99103367;
    static constexpr int32_t kTextTooFew = 99103148;
    static constexpr int32_t kTextOddsLine = 99103295;
    static constexpr int32_t kTextRemoved = 99103365;
    static constexpr int32_t kTicketsPerDraw = 1011033;
    static constexpr int32_t kGemsPerDraw = 1011034;
    // Sizes the counter objects, their texts and _shownAmounts together, so one index addresses
    // the same counter in all three. _shownAmounts lists four initial values: with a size of 5 the
    // fifth would start at 0 instead of -1, and with 3 the code would not compile.
    static constexpr size_t kCounters = 4;

    void Refresh(bool force);
    // Shorthand that forwards with isSound set to true; call the two-argument form to choose the
    // flag yourself.
    void OnClick_Select(_137_Skins::Values* row) { OnClick_Select(row, true); }
    void OnClick_Select(_137_Skins::Values* row, bool isSound);
    void OnClick_Close_SelectPositionPopup();
    void OnClick_Equip(_137_Skins::Values* row, bool install_on, int32_t slot_no);
    void ProcessEquip(int32_t slot_no);
    void OnClick_Cancel_Equip() { OnClick_Cancel_Equip(true); }
    void OnClick_Cancel_Equip(bool isSound);
    void OnClick_LevelUp(_137_Skins::Values* row, const SkinData& my_skin_data, int64_t need_obsidian);
    void OnClick_Gotcha_Normal();
    void OnClick_Gotcha_Excellent();
    void OnClick_Gotcha_PopupClose();
    void OnClick_Gotcha_Popup_RunNormal();
    void OnClick_Gotcha_Popup_RunExcellent();
    void OnClick_Gotcha_WinningTable_Show();
    void OnClick_Gotcha_WinningTable_Show_Normal();
    void OnClick_Gotcha_WinningTable_Show_Excellent();
    void OnClick_Gotcha_WinningTable_Hide();

    // Hands out the member itself, not a copy, so a caller sees later changes to the list and
    // should not keep iterators across a rebuild.
    const std::vector<engine::Ref<UICom_Shop_Skin_MyItem>>& pItems() const { return _list_skin_items; }
    const std::vector<int32_t>& pOwnSkins() const { return _own_skins; }
    // Null as long as no row has been selected, so callers have to test it.
    _137_Skins::Values* pSelected() const { return _selected_skin_data; }
    float pBonusRatio() const { return _bonus_ratio; }
    int32_t pRebuildCount() const { return _rebuilds; }

    engine::Ref<engine::Text> _textTitle, _textBonus, _textTotalLevel;
    std::array<engine::Ref<engine::SceneObject>, kCounters> _gbjCounters;
    std::array<engine::Ref<engine::Text>, kCounters> _textCounters;
    engine::Ref<engine::ScrollRect> _scroll;
    engine::Ref<engine::RectTransform> _content, _areaMySkins, _areaUndiscovered;
    engine::Ref<engine::SceneObject> _itemTemplate;
    engine::Ref<UICom_Shop_SelectedSkin> _selected;
    engine::Ref<engine::SceneObject> _gbjEquipPopup, _btnEquipCancel;
    engine::Ref<UICom_Shop_Skin_MyItem> _equip_wait;
    engine::Ref<engine::SceneObject> _gbjGotchaPopup, _btnRunNormal, _btnRunExcellent, _btnGotchaOdds,
        _btnGotchaClose, _btnGotchaNormal, _btnGotchaExcellent;
    engine::Ref<engine::Text> _textGotchaTitle, _textGotchaDesc, _textPopupTickets, _textPopupPrice,
        _textBtnTickets, _textBtnPrice;
    // Index 0 is normal and index 1 excellent.
    std::array<engine::Ref<engine::SceneObject>, 2> _gbjOddsPopups;  // normal, excellent
    std::array<engine::Ref<engine::RectTransform>, 2> _oddsContents;
    engine::Ref<engine::SceneObject> _oddsLineTemplate;
    std::array<engine::Ref<UICom_Shop_SkinSlot>, 6> _my_skin_slots;
    engine::Ref<UICom_Shop_SkinLevelUpEffect> _skin_level_up_effect;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void OnShown();
    void BuildOdds();
    void RebuildList(const std::vector<_137_Skins::Values*>& candidates);
    void LayoutList();
    // Items outside the list's visible band are switched off.
    void ShowItemsInView();
    void CountUpBonus(float to);
    void Draw(bool excellent);
    void RefreshCounters();

    std::vector<engine::Ref<UICom_Shop_Skin_MyItem>> _list_skin_items;
    // Holds pointers to table rows without owning them; clearing the vector frees no row.
    std::vector<_137_Skins::Values*> _copiedList;
    std::vector<int32_t> _own_skins;
    _137_Skins::Values* _selected_skin_data = nullptr;
    // Starts below zero so that a first real bonus of 0 still differs from the starting value.
    float _bonus_ratio = -1;
    bool init = false;
    int32_t _rebuilds = 0;
    // One amount per counter. -1 cannot be mistaken for an amount of 0, so an empty balance still
    // counts as a change from the start.
    std::array<int64_t, kCounters> _shownAmounts{-1, -1, -1, -1};
    // Keeps a handle on the count-up, so it can still be reached after the call that started it
    // has returned.
    engine::tween::Tween _bonusCount;
};
