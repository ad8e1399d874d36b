#pragma once
// The detail view of one skin: its options at this level and the next, the bonus the next
// level adds, the price, and the place, remove and level-up buttons the tab answers.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "skins/SkinRecords.h"
#include "tables/_137_Skins.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class UICom_Shop_Skin_MyItem;

class UICom_Shop_SelectedSkin : public engine::Component {
public:
    using Use = std::function<void(_137_Skins::Values*, bool install_on, int32_t slot_no)>;
    using LevelUp = std::function<void(_137_Skins::Values*, const SkinData&, int64_t price)>;
    static constexpr int32_t kPriceNoRow = 9999999;
    static constexpr int32_t kTextNoObsidian = 99101403;

    // Builds the view's pieces under `root` (a full-screen popup) and adds the component.
    static UICom_Shop_SelectedSkin* Build(engine::SceneObject* root);

    void Init(_137_Skins::Values* selected_skin_data, int32_t slot_no);
    void OnClick_Install_On();
    void OnClick_Install_Off();
    void OnClick_LevelUp();
    void OnClick_Hide();
    void SetEvents(Use use, LevelUp levelUp) {
        _event_use = std::move(use);
        _event_level_up = std::move(levelUp);
    }
    void SetBackdropAction(std::function<void()> fn) { _onBackdrop = std::move(fn); }

    _137_Skins::Values* pData() const { return _data; }
    int64_t pNeedObsidian() const { return _need_obsidian; }
    int32_t pSlotNo() const { return _slot_no; }
    bool IsLevelUpInteractable() const;

    engine::Ref<engine::Text> _textName, _textMainStat, _textPrice, _textBonus;
    engine::Ref<engine::SceneObject> _gbjBonusLine;
    std::array<engine::Ref<engine::SceneObject>, 2> _gbjExWraps, _gbjExActives;
    std::array<engine::Ref<engine::Text>, 2> _textEx1, _textEx2;
    engine::Ref<UICom_Shop_Skin_MyItem> _item;
    engine::Ref<engine::SceneObject> _btn_install_on, _btn_install_off, _btn_levelup, _btn_close;

protected:
    void Awake() override;

private:
    void SetLevelUpLook(bool enabled);

    _137_Skins::Values* _data = nullptr;
    std::optional<SkinData> _my_skin_data;
    int32_t _slot_no = 0;
    int64_t _need_obsidian = 0;
    Use _event_use;
    LevelUp _event_level_up;
    std::function<void()> _onBackdrop;
};
