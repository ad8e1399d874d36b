#pragma once
// One weapon card of the new-weapon notice: picture, name, star marks and the frame of its
// star grade, with a selection mark and a pointing hint. A tap hands the card to the notice.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/_103_ego_weapon.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UICom_NoticeNewWeaponSlot : public engine::Component {
public:
    static constexpr int32_t kStarCount = 6;

    // Builds a card's pieces under `card`, which becomes its button.
    static UICom_NoticeNewWeaponSlot* AddTo(engine::SceneObject* card);

    void Init(const _103_ego_weapon::Values* row, std::function<void(UICom_NoticeNewWeaponSlot*)> onClicked);
    void OnBtn();

    engine::SceneObject* pGbjSelected() const { return _gbjSelected.Get(); }
    engine::SceneObject* pGbjFinger() const { return _gbjFinger.Get(); }
    const _103_ego_weapon::Values* pTableInfo() const { return _tableInfo; }

    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textName;
    std::vector<engine::Ref<engine::SceneObject>> _gbjStarts;
    engine::Ref<engine::SceneObject> _gbjFrame;
    engine::Ref<engine::SceneObject> _gbjFrame_Star_5;
    engine::Ref<engine::SceneObject> _gbjFrame_Star_6;
    engine::Ref<engine::SceneObject> _gbjSelected;
    engine::Ref<engine::SceneObject> _gbjFinger;

private:
    const _103_ego_weapon::Values* _tableInfo = nullptr;
    std::function<void(UICom_NoticeNewWeaponSlot*)> _onClicked;
};
