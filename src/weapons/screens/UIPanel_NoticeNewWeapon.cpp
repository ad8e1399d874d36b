#include "weapons/screens/UIPanel_NoticeNewWeapon.h"

#include "engine/platform/Preferences.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tables/_103_ego_weapon.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

void Template(engine::SceneObject& root) {
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 0.9f}, {560, 200}, {0, 200});
    tp::Label(box->gameObject(), "Msg", {520, 160}, {}, 30)->SetText("New weapons have arrived!");
    root.AddComponent<UIPanel_NoticeNewWeapon>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::NoticeNewWeapon), Template);

}  // namespace

std::string UIPanel_NoticeNewWeapon::ShownKey(int32_t index) {
    return "Notice_New_Weapon_Key_" + std::to_string(index);
}

bool UIPanel_NoticeNewWeapon::HasUnseenWeapon() {
    for (const auto* row : _103_ego_weapon::_list()) {
        if (!row->_new) continue;
        bool shown = false;
        for (int32_t i = 0; i < kShownKeyCount && !shown; ++i)
            shown = engine::Preferences::GetInt(ShownKey(i), 0) == row->_key;
        if (!shown) return true;
    }
    return false;
}

void UIPanel_NoticeNewWeapon::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::NoticeNewWeapon;
    _isFade = false;
    _gbjContainer = gameObject()->Find("Container");
    // Until it can be closed it must not take the touches meant for the screens below.
    if (auto* group = pCanvasGroup()) group->SetBlocksRaycasts(false);
}

void UIPanel_NoticeNewWeapon::OnDestroy() {
    _delayed.Kill();
}

void UIPanel_NoticeNewWeapon::Show(float delay) {
    if (!HasUnseenWeapon()) return;
    _delayed.Kill();
    _delayed = tween::DelayedCall(
        delay,
        [self = engine::Ref<UIPanel_NoticeNewWeapon>(this)] {
            UIPanel_NoticeNewWeapon* panel = self.Get();
            if (panel == nullptr || !panel->Show()) return;
            if (engine::SceneObject* box = panel->_gbjContainer.Get()) {
                tween::Kill(box);
                box->SetLocalScale({0, 0, 1});
                tween::Scale(box, 1.0f, 0.3f).SetEase(tween::Ease::OutBack).SetUpdate(true);
            }
        },
        /*unscaled=*/true);
}
