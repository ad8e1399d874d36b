#pragma once
// One formation slot of the skin tab: the skin placed there (its model and level) or the
// look of the job whose weapon stands in that equip slot, the job sign, the lock of a locked
// equip slot, and the pulse that invites a tap while a skin is being placed.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "skins/SkinRecords.h"
#include "tables/_137_Skins.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

class UICom_Shop_SkinSlot : public engine::Component {
public:
    using Sprites = std::array<std::shared_ptr<const engine::Sprite>, 6>;
    static constexpr engine::Vec2 kSize{110, 160};

    // Builds the slot's pieces under `root` and adds the component.
    static UICom_Shop_SkinSlot* Build(engine::SceneObject* root);
    // The base look of a job in an empty slot: 3 for Squire and for no job, 1 Knight,
    // 5 Wizard, 2 Cleric, 4 Tank.
    static int32_t BaseSkinKey(Table_Enums::EJobType job);

    void Init(int32_t slot_no, const SkinData* skin_data, _137_Skins::Values* data);
    void Refresh(bool changed);
    void ShowEquipableEffect(bool show);
    void OnClick_Item();

    int32_t pSlotNo() const { return _slot_no; }
    bool pEquipMode() const { return _equip_mode; }
    _137_Skins::Values* pTableData() const { return _table_data; }
    void SetEventClick(std::function<void(_137_Skins::Values*)> fn) { _eventClick = std::move(fn); }
    void SetEventEquip(std::function<void(int32_t)> fn) { _eventEquip = std::move(fn); }

    engine::Ref<engine::SceneObject> _skinPos, _gbjNameWrap, _gbjLock, _gbjDisabledBg;
    engine::Ref<engine::Image> _imgChangeEffect, _imgSign;
    engine::Ref<engine::Text> _textName;
    Sprites _img_sign_normals, _img_sign_swords, _img_sign_staffs, _img_sign_wands, _img_sign_tanks;
    engine::Ref<engine::SceneObject> _gbj_skin;

protected:
    void Awake() override;

private:
    int32_t _slot_no = 0;
    std::optional<SkinData> _skin_data;
    _137_Skins::Values* _table_data = nullptr;
    bool _equip_mode = false;
    bool _pulsing = false;
    std::function<void(_137_Skins::Values*)> _eventClick;
    std::function<void(int32_t)> _eventEquip;
};
