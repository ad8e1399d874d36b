#pragma once
// The taken-items popup: one slot per plain reward of the mails taken since it was shown,
// one per ego weapon, ability and skin their tickets became, and the ego card reveal and
// skin presentation on top.
#include <functional>
#include <memory>
#include <vector>

#include "core/ResourceManageHelper.h"
#include "engine/scene/Ref.h"
#include "quests/MailData.h"
#include "skins/SkinRecords.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class WeaponInfo;

class UICom_Post_Taken_Slot : public engine::Component {
public:
    void Init(Table_Enums::EItemType itemType, int64_t count);
    void Init_Ego(const WeaponInfo& ego);
    void Init_Ability(int32_t key);
    void Init_Skin(int32_t key);
    void OnBtnShowTip();
    // The icon's scale for a plain reward of the type: 2, 1, or none (left as it is).
    static std::optional<float> IconScaleOf(Table_Enums::EItemType type);

    engine::Ref<engine::SceneObject> _gbjImgAbilityBack;
    engine::Ref<engine::Image> _imgAbilityBack, _imgIcon;
    engine::Ref<engine::Text> _textCount;
    InGameUtil::ItemInformStr _itemInformStr;
};

class UIPanel_Post_Taken : public UIPanel_Base {
public:
    bool Show() override;
    bool HideByBackButton() override;
    void OnBtnCancel(bool isSound = true);
    void Init(const std::vector<MailData::MailItem>& items);
    void AddItem(Table_Enums::EItemType itemType, int64_t count);
    void AddItem_Ego(const std::shared_ptr<WeaponInfo>& ego);
    void AddItem_Ability(int32_t key);
    void AddItem_SkinItemId(int32_t key);
    void AddItem_Skin(const SkinData& skin);
    void ShowGetEgoEffect(std::function<void()> callback_close);
    void ShowGetSkinEffect(std::function<void()> callback_close);
    std::vector<UICom_Post_Taken_Slot*> ShownSlots() const;

    engine::Ref<engine::SceneObject> _rtSlots;
    std::vector<engine::Ref<UICom_Post_Taken_Slot>> _slots;

protected:
    void Awake() override;

private:
    UICom_Post_Taken_Slot* NextSlot();
    std::optional<std::vector<MailData::MailItem>> _post_items;
    std::vector<std::shared_ptr<WeaponInfo>> _egos;
    std::vector<int32_t> _skin_ids;
    std::vector<SkinData> _skins;
};
