/*
 * Declares the views of a run that two players share. The panels derive from UIPanel_Base and are
 * filled through Show or Init, while the hero slot and the boss bar are scene components with
 * their own Update. Public Ref fields link a view to its scene objects; private fields hold what
 * it is bound to and the values it works with between calls. The slots and the HUD are also
 * observer listeners, so game messages reach them through OnEvent besides the per-frame Update. A
 * getter can return null when nothing is bound, so test its result.
 */
#pragma once
// The co-op run's screens: the start banner, the twelve hero slots with their touch skills,
// the HUD with both players, the boss bar and the damage ranking, the bonus choice of a
// bonus stage, the stage-clear notice and the run's result.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
class Slider;
class Text;
struct Sprite;
}  // namespace engine
class GameData;
class Hero;
class HeroManager;
class InfinityData;
class Monster;
class Status;
class WeaponInfo;
class UICom_Infinity_HUD_WeaponRank;

class UIPanel_Infinity_Game_Begin : public UIPanel_Base {
public:
    static constexpr int32_t kTextWith = 99103152;
    // Opening, holding and closing add up to 0.5 + 2.0 + 0.5 = 3 seconds when played one after
    // another, so changing one of them shifts the length of the whole banner.
    static constexpr float kOpenSeconds = 0.5f;
    static constexpr float kHoldSeconds = 2.0f;
    static constexpr float kCloseSeconds = 0.5f;

    void Init(const std::string& player_name, int32_t player_level);
    bool Show() override;
    std::string pText() const;

    engine::Ref<engine::SceneObject> _wrapper;
    engine::Ref<engine::Text> _text_msg;

protected:
    void Awake() override;

private:
    engine::tween::Sequence _sequence;
};

class UICom_Infinity_Game_Formation_Slot : public engine::Component, public ObserverSystem::Listener {
public:
    // Only declared here: each colour needs exactly one definition in a source file, or the
    // program fails to link once the colour is used.
    static const engine::Color _indexColor_Squire, _indexColor_Knight, _indexColor_Wizard, _indexColor_Cleric,
        _indexColor_Tank;
    static constexpr float kBarSpeed = 4.0f;

    // The slot under the pointer, or none.
    static UICom_Infinity_Game_Formation_Slot* Raycast();

    void Init(Hero* hero);
    void Release();
    void PointerDown(int32_t pointerId);
    void PointerUp(int32_t pointerId);
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Update() override;

    // Can be null, as a slot need not hold a hero. Test the pointer on each use instead of keeping
    // it.
    Hero* pHero() const { return _hero.Get(); }
    bool pBtnSkillDown() const { return _btnSkillDown; }

    std::vector<std::shared_ptr<const engine::Sprite>> _sprJobs;
    engine::Ref<engine::SceneObject> _unEquip, _equip, _equip_reinforce_normal, _equip_reinforce_super;
    engine::Ref<engine::Image> _equip_jobIcon, _equip_iconBack_1, _equip_iconBack_2, _equip_iconBack_3,
        _equip_icon_1, _equip_icon_2, _equip_icon_4, _equip_imgHp, _equip_imgMp;
    engine::Ref<engine::Text> _equip_index, _equip_reinforce_normal_num, _equip_reinforce_super_num,
        _equip_level_soul;

protected:
    void Awake() override;
    // The observer handler takes listeners as bare pointers, so a registration must not outlive
    // the slot.
    void OnDestroy() override;

private:
    engine::Routine CoPointerDown();
    bool IsCastable(const Hero* hero) const;

    engine::Ref<Hero> _hero;
    // Shared ownership keeps the weapon alive as long as the slot holds it, even when its other
    // owners let go.
    std::shared_ptr<WeaponInfo> _weapon;
    // These three start at -1, which no real HP or share takes, so an unset value stays distinct
    // from a hero at zero.
    int64_t _hp = -1;
    float _hpPercent = -1;
    float _mpPercent = -1;
    bool _btnSkillDown = false;
};

class UIPanel_Infinity_Game_Formation : public UIPanel_Base {
public:
    // The slot list is a vector whose type does not tie its size to this count, so check an index
    // against the vector itself.
    static constexpr int32_t kSlots = 12;
    bool Show() override;
    bool Hide(bool immediately = false) override;
    const std::vector<engine::Ref<UICom_Infinity_Game_Formation_Slot>>& pSlots() const { return _slots; }

    std::vector<engine::Ref<UICom_Infinity_Game_Formation_Slot>> _slots;

protected:
    void Awake() override;
};

class UICom_Infinity_Game_HUD_Boss : public engine::Component {
public:
    void OnEnterStage();
    void Update() override;
    Monster* pBoss() const { return _boss.Get(); }

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Image> _imgSliderFill;
    engine::Ref<engine::Text> _text;

protected:
    void Awake() override;

private:
    void Write();

    engine::Ref<Monster> _boss;
    // Not owned here. A bare pointer cannot tell when its object is gone, so it has to be set and
    // dropped together with _boss, whose Ref can be tested.
    Status* _status = nullptr;
    int64_t _hp = 0;
    float _hpPercent = 0;
    std::string _sb;
};

class UIPanel_Infinity_Game_HUD : public UIPanel_Base, public ObserverSystem::Listener {
public:
    // The stage-clear notice and the result panel repeat this key under the same name, so a new
    // stage text has to be set in all three places.
    static constexpr int32_t kTextStage = 99103038;
    static constexpr int32_t kTextTeamAttPower = 99101486;
    static constexpr int32_t kTextExit = 99102077;

    bool Show() override;
    bool Hide(bool immediately = false) override;
    void ActiveBtnExit(bool isActive);
    void OnBtnOption();
    void OnBtnExit();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Update() override;

    UICom_Infinity_Game_HUD_Boss* pBoss() const { return _boss.Get(); }
    UICom_Infinity_HUD_WeaponRank* pWeaponRank() const { return _weaponRank.Get(); }

    engine::Ref<UICom_Infinity_Game_HUD_Boss> _boss;
    engine::Ref<engine::Text> _textStage, _textName_Me, _textName_Partner, _textTeamAttPower;
    engine::Ref<UICom_Infinity_HUD_WeaponRank> _weaponRank;
    engine::Ref<engine::SceneObject> _gbjBtnExit, _gbjBtnExit_Deactived;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RefreshStage();

    GameData* _gameData = nullptr;
    InfinityData* _infinityData = nullptr;
    int32_t _stage = -1;
    std::string _sb;
};

class UIPanel_Infinity_Game_Bonus : public UIPanel_Base {
public:
    using ESelectType = ObserverSystem::Msg::OnSelectInfinityBonus::ESelectType;
    static constexpr int32_t kTextStone = 99102060;
    // One unit is a hundredth of a percent: a first chance of 2500 covers the draws 0 to 2499,
    // which is 25%.
    static constexpr int32_t kRollRange = 10000;
    static constexpr const char* kEffectHp = "Buffs/Heal";
    static constexpr const char* kEffectMp = "Buffs/Heal_Mp";
    // Chance keys (size 0, size 1) and amount keys (size 0, 1, 2) of the three bonuses.
    static constexpr std::array<std::array<int32_t, 2>, 3> kChanceKeys = {
        {{1011000, 1011001}, {1011003, 1011004}, {1011006, 1011007}}};
    // The first index is the bonus and the second the size, so bonus 1 at size 2 reads key
    // 1010996. There is one more amount than chances per bonus because size 2 takes whatever the
    // two chances leave over.
    static constexpr std::array<std::array<int32_t, 3>, 3> kAmountKeys = {
        {{1010991, 1010992, 1010993}, {1010994, 1010995, 1010996}, {1010997, 1010998, 1010999}}};

    // The size a draw in [0, 10000) gives: 0 below the first chance, 1 below both, else 2.
    static int32_t RollSize(int64_t draw, int64_t chance0, int64_t chance1);
    static int64_t Amount(int32_t bonus, int32_t size);
    // What a bonus of `percent` adds to a maximum, cut to a whole number.
    static int64_t Share(int64_t maximum, int64_t percent);

    bool Show() override;
    void OnBtnHp();
    void OnBtnMp();
    void OnBtnStone();

    int32_t pHpType() const { return _hp_type; }
    int32_t pMpType() const { return _mp_type; }
    int32_t pStoneType() const { return _stone_type; }

    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Ref<engine::Image> _imgBonus_Hp, _imgBonus_Mp, _imgBonus_Stone;
    engine::Ref<engine::Text> _textBonus_Hp, _textBonus_Mp, _textBonus_Stone;

protected:
    void Awake() override;

private:
    void Pick(ESelectType type);

    int32_t _hp_type = 0;
    int32_t _mp_type = 0;
    int32_t _stone_type = 0;
    InfinityData* _infinityData = nullptr;
    HeroManager* _heroManager = nullptr;
};

class UIPanel_Infinity_Game_StageClear : public UIPanel_Base {
public:
    static constexpr int32_t kTextStage = 99103038;
    static constexpr int32_t kTextClearTime = 99101634;
    static constexpr double kShowSeconds = 2.0;

    void Init(int32_t stage, int32_t clearTime);

    engine::Ref<engine::SceneObject> _anim;
    engine::Ref<engine::Text> _textStage, _textClearTime;

protected:
    void Awake() override;

private:
    engine::Routine CoUpdate();
    // The handle makes it possible to stop a CoUpdate that is still running before another is
    // started; two at once would work on the same scene refs.
    engine::RoutineHandle _routine;
};

class UIPanel_Infinity_Game_Result : public UIPanel_Base {
public:
    static constexpr int32_t kTextStage = 99103038;
    static constexpr int32_t kTextCount = 99102060;

    void Init(int32_t addedInfinityStone, int32_t addedInfinityMarble);
    // Lets a button that passes no argument close the panel with the sound on; code that closes it
    // silently passes false to the other overload.
    void OnBtnClose() { OnBtnClose(true); }
    void OnBtnClose(bool isSound);
    bool HideByBackButton() override;

    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Ref<engine::Text> _textStageBest, _textStagePlay, _textInfinityStone, _textInfinityMarble;

protected:
    void Awake() override;

private:
    InfinityData* _infinityData = nullptr;
};
