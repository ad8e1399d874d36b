#pragma once
// The full-screen reveal of a newly obtained ego weapon: dim and build-up, then name,
// picture, job and active skill, then a star-grade flourish that lasts longer the higher
// the grade, then the close (and detail) button. Weapons that arrive meanwhile wait in a
// queue. Every wait is real time, so game speed and pause leave it untouched.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Animator;
class AudioSource;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine
class WeaponInfo_Ego;

class UIPanel_Weapon_NewItem : public UIPanel_Base {
public:
    static constexpr int32_t kTextMP = 99101635;
    static constexpr int32_t kTextCoolTime = 99101636;
    static constexpr int32_t kTextRange = 99101637;
    static constexpr int32_t kGradeCount = 6;
    static constexpr double kBuildUpTime = 3.0;
    static constexpr double kFillTime = 0.5;
    // How long each star grade's flourish holds before the buttons, grade 1 first.
    static constexpr double kGradeWaits[kGradeCount] = {0.8, 1.0, 1.4, 1.8, 2.2, 2.6};
    // The one state of each grade effect's animator; its clip calls the grade's sounds.
    static constexpr std::string_view kGradeState = "Grade";

    struct Item {
        std::shared_ptr<WeaponInfo_Ego> _weapon;
        int32_t _godStone = 0;
        bool _isShowDetailBtn = false;
        std::function<void()> _onClose;
    };

    // Presents the weapon now, or after the ones before it; the caller shows the panel first.
    void Add(std::shared_ptr<WeaponInfo_Ego> weapon, int32_t godstone, bool isShowDetailBtn,
             std::function<void()> onClose);
    bool pIsFinished() const { return _isFinished; }
    const Item* pItem() const { return _item ? &*_item : nullptr; }
    size_t pReservedCount() const { return _reservedItems.size(); }

    void OnBtnClose() { OnBtnClose(true); }
    void OnBtnClose(bool isSound);
    void OnBtnDetail();
    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;

    engine::Ref<engine::Image> _imgDim;
    engine::Ref<engine::SceneObject> _gbjBuildUp;
    engine::Ref<engine::SceneObject> _gbjOrb;
    engine::Ref<engine::CanvasGroup> _cgName;
    engine::Ref<engine::Text> _textName;
    engine::Ref<engine::SceneObject> _gbjIcon;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::CanvasGroup> _cgSkill;
    engine::Ref<engine::Image> _imgSkillIcon;
    engine::Ref<engine::Text> _textSkillName;
    engine::Ref<engine::Text> _textSkillDesc;
    engine::Ref<engine::Text> _textMP;
    engine::Ref<engine::Text> _textCoolTime;
    engine::Ref<engine::Text> _textRange;
    engine::Ref<engine::SceneObject> _gbjBtnDetail;
    engine::Ref<engine::Image> _imgBtnDetail;
    engine::Ref<engine::Text> _textBtnDetail;
    engine::Ref<engine::SceneObject> _gbjBtnClose;
    engine::Ref<engine::Image> _imgBtnClose;
    engine::Ref<engine::Text> _textBtnClose;
    engine::Ref<engine::CanvasGroup> _cgJob;
    // Tank, Knight, Wizard, Cleric.
    std::vector<engine::Ref<engine::SceneObject>> _gbjJobs;
    std::vector<engine::Ref<engine::Image>> _imgJobIcons;
    std::vector<engine::Ref<engine::Text>> _textJobs;
    std::vector<engine::Ref<engine::SceneObject>> _gbjGradeEffects;
    std::vector<engine::Ref<engine::Animator>> _animGradeEffects;
    engine::Ref<engine::SceneObject> _gbjGodStone;
    engine::Ref<engine::Text> _textGodStone;

protected:
    void Awake() override;

private:
    void Begin(Item item);
    // The next queued item, or the panel hides.
    void Next();
    void EndItem();
    engine::Routine CoPresent();

    std::deque<Item> _reservedItems;
    std::optional<Item> _item;
    bool _isFinished = false;
    engine::RoutineHandle _routine;
    engine::Ref<engine::AudioSource> _sound_1;
};
