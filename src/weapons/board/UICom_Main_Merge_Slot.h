#pragma once
// One weapon on the merge board: its picture with the level or job badge and the soul mark,
// the highlight, the short labels (skip step, double merge, bonus) and the standing effects
// of the two top normal weapons. Made once by the board's pool and reused.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "weapons/board/MergeSlotKey.h"

namespace engine {
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine
class WeaponInfo;

class UICom_Main_Merge_Slot : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Main/MergeSlot";
    static constexpr const char* kCrystalEffect = "Effects/Common/FX_Crystal_Sword";
    static constexpr const char* kGodEffect = "Effects/Common/FX_Crystal_Sword_God";
    static constexpr const char* kGenFirstEffect = "Effects/Common/GenFirst_Normal";
    static constexpr const char* kMergeCompleteEffect = "Effects/Common/MergeCompleteNormal";
    static constexpr const char* kBlessEffect = "Effects/Common/Blessing_Weapon";
    static constexpr const char* kEgoEffect = "Effects/Common/Enchant_Ego";
    static constexpr const char* kGotWeaponPrefix = "GOT_WEAPON_NOR_";
    static constexpr int32_t kTextSkipStep = 99101484;
    static constexpr int32_t kTextDoubleMerge = 99101485;
    static constexpr int32_t kTextBonus = 99102853;

    // The effects the slots spawn, registered once.
    static void RegisterEffects();

    void Init();
    void Activate(std::shared_ptr<WeaponInfo> weapon);
    void Deactive() {}
    void ActiveRaycast(bool isActive);
    void SetFocus(bool isFocus);
    void SetFocus_Once();
    void ShowIcon(bool isShow);
    void RefreshSoulLvIcon();
    void PlayGenerationAnim_Normal();
    void PlayGenerationAnim_Bless();
    void PlayGenerationAnim_Ego_1();
    void PlayGenerationAnim_Ego_2();
    void PlayDropAnim();
    void PlayShakeAnim();
    // 0 skip step, 1 double merge, 2 bonus weapon.
    void ShowAbilityEffect(int32_t type);

    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    engine::Image* pIcon() const { return _icon.Get(); }
    const std::shared_ptr<WeaponInfo>& pWeapon() const { return _weapon; }
    // The overlap rectangle at the slot's current board position.
    engine::Rect pRect() const;
    bool pIsLock() const { return _isLock; }
    void pIsLock(bool v) {
        _isLock = v;
        if (_keys) (*_keys)[_keyAt].lock = v;
    }
    // The normal weapon's index, -1 for any other weapon or none: read by searches over
    // the whole board, beside the lock.
    int32_t pNormalIndex() const { return _normalIndex; }
    // Takes the next place of the board's keys; the slot keeps its place there up to date.
    void JoinKeys(std::shared_ptr<MergeSlotKeys> keys);
    size_t pKeyAt() const { return _keyAt; }
    ~UICom_Main_Merge_Slot() override;

    engine::Ref<engine::SceneObject> _gbjIcon;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Image> _focus;
    engine::Ref<engine::Image> _jobIcon;
    engine::Ref<engine::SceneObject> _soulLvIcon;
    std::vector<std::shared_ptr<const engine::Sprite>> _sprIndices;
    std::vector<std::shared_ptr<const engine::Sprite>> _sprJobs;
    std::vector<std::shared_ptr<const engine::Sprite>> _sprAbilityEffects;
    engine::Ref<engine::SceneObject> _gbjAbilityEffect;
    engine::Ref<engine::SceneObject> _transAbilityEffect;
    engine::Ref<engine::Image> _imgAbilityEffect;
    engine::Ref<engine::Text> _textAbilityEffect;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<engine::Image> _background;
    engine::Ref<engine::SceneObject> _gbjBlessEffect;
    engine::Ref<engine::SceneObject> _gbjGodEffect;

protected:
    void Awake() override;

private:
    void SpawnEffect(const char* path);

    // Shared by every slot: one label text is built at a time.
    static std::string& _sb();
    std::shared_ptr<WeaponInfo> _weapon;
    engine::Rect _rect;
    int32_t _normalIndex = -1;
    bool _isLock = false;
    std::shared_ptr<MergeSlotKeys> _keys;  // shared with the board, so either may go first
    size_t _keyAt = 0;
};
