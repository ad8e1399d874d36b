#pragma once
// Plain stand-ins for the panels the mailbox opens that are not built yet: the weapon
// picker and the ego card reveal. Each is the panel type's own class, so the real panel
// replaces the file whole.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "quests/MailData.h"
#include "ui/UIPanel_Base.h"

class WeaponInfo;
class SkinData;

// The weapon picker: one button per offered key ("Keys/Key_<key>") and a close button.
// It answers once per opening: the key on a press, 0 on close.
class UIPanel_Weapon_Select : public UIPanel_Base {
public:
    void Init(const std::vector<int32_t>& keys, std::function<void(int32_t key)> onSelect);
    bool HideByBackButton() override;
    const std::vector<int32_t>& pKeys() const { return _keys; }

protected:
    void Awake() override;

private:
    void Answer(int32_t key);
    std::vector<int32_t> _keys;
    std::vector<engine::Ref<engine::SceneObject>> _buttons;
    std::function<void(int32_t)> _onSelect;
};

// The ego card reveal: one card per weapon.
class UIPanel_Post_Taken_GetEgoEffect : public UIPanel_Base {
public:
    void Init(const std::vector<MailData::MailItem>& items,
              const std::vector<std::shared_ptr<WeaponInfo>>& egos);
    void SetCloseAction(std::function<void()> onClose) { _onClose = std::move(onClose); }
    bool HideByBackButton() override;
    size_t pCardCount() const { return _cards; }

protected:
    void Awake() override;

private:
    size_t _cards = 0;
    std::function<void()> _onClose;
};

namespace MailStandIn {
// The skin presentation of new skins; `onClose` runs when it is closed (at once here).
void ShowSkinPresentation(const std::vector<SkinData>& records, std::function<void()> onClose);
// How often the presentation was started, and with how many skins the last time.
int SkinPresentationCount();
size_t SkinPresentationSize();
}  // namespace MailStandIn
