#pragma once
// The guide-mission hints: states that look, once per frame, at which screens are open and
// show the matching page of their hint on the overlay, until the mission they serve is
// complete; then the machine goes back to Idle. Hints store nothing.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "quests/MissionData.h"
#include "tutorial/MergePairSearch.h"
#include "tutorial/TutorialState.h"
#include "tutorial/UIPanel_Tutorial.h"
#include "ui/EUIPanelType.h"

class TutorialData;
class UIManager;
class WeaponData;
class WeaponInfo;

class TutorialState_Hint : public TutorialState {
public:
    void OnInited() override;
    void Enter(const FSMParams& parameters) override;
    void Exit() override;
    void LateTick() override;

    const MissionData::ItemPtr& pMissionItem() const { return _missionItem; }

    // The first row whose condition holds is carried out; an empty condition always holds.
    struct Row {
        std::function<bool()> when;
        std::function<void()> act;
    };

protected:
    virtual std::vector<Row> Table() = 0;
    virtual UICom_Tutorial_HintHolder* Holder() const = 0;
    // Run by Exit after the base exit, before the overlay starts hiding.
    virtual void Leave() {}

    // What a row does.
    std::function<void()> ShowStep(int32_t step, std::function<TutorialParams()> parameters = {});
    std::function<void()> HideItems();
    // To another state of the hint, with the mission item, hiding the page first if asked.
    std::function<void()> Change(ETutorialState to, bool hideFirst);
    // To the feature's track while `counter` is unfinished (it comes back to `done`), else to
    // `done`, with the mission item.
    std::function<void()> HandOver(int32_t TutorialData::*counter, ETutorialState track, ETutorialState done);

    // The tables several hints share: a page while nothing stands above the game; the
    // bottom menu's page until `screen` opens (then `onScreen`); the weapon list's page while
    // nothing stands over the list, back to `offList` once it closes.
    std::vector<Row> InGamePage();
    // The bottom menu's page is held back while `unlessShown` is shown.
    std::vector<Row> MenuTo(EUIPanelType screen, ETutorialState onScreen,
                            std::optional<EUIPanelType> unlessShown = std::nullopt);
    std::vector<Row> WeaponListPage(ETutorialState offList);
    // The weapon list's page until a weapon's detail opens (then `onDetail`); back to
    // `offList` once the list closes.
    std::vector<Row> ListToDetail(ETutorialState offList, ETutorialState onDetail,
                                  std::function<TutorialParams()> parameters = {});
    // Page `step` while nothing stands above `top`, as long as `screen` is shown; back to
    // `offScreen` once it closes.
    std::vector<Row> ScreenPage(EUIPanelType screen, EUIPanelType top, int32_t step,
                                ETutorialState offScreen);
    // The world map's page until the feature's screen opens: then its track while `counter`
    // is unfinished (it comes back to `done`), else `done` at once; back to `offMap` once
    // the map closes.
    std::vector<Row> MapToFeature(EUIPanelType feature, int32_t TutorialData::*counter, ETutorialState track,
                                  ETutorialState done, ETutorialState offMap);

    // Nothing above that screen is shown (overlays aside).
    bool IsTop(EUIPanelType type) const;
    // The screen exists and is shown; a screen never opened is not.
    bool IsShow(EUIPanelType type) const;
    // The panel exists and is active (a popup such as the price box).
    bool IsShowPanel(EUIPanelType type) const;
    bool HasPair() const;
    // Equip slot 0 or 1 holds an ego weapon.
    bool EgoInFirstTwo() const;

    MissionData::ItemPtr _missionItem;
    UIManager* _uiManager = nullptr;
    UIPanel_Tutorial* _uiTutorial = nullptr;
    WeaponData* _weaponData = nullptr;

private:
    std::vector<Row> _rows;
};

// A hint state of the holder `HolderOf` names.
template <auto HolderOf>
class TutorialState_HintOf : public TutorialState_Hint {
protected:
    UICom_Tutorial_HintHolder* Holder() const override {
        return _uiTutorial ? (_uiTutorial->*HolderOf)() : nullptr;
    }
};

#define TUTORIAL_HINT_STATE(Name, Holder)                                                 \
    class TutorialState_##Name : public TutorialState_HintOf<&UIPanel_Tutorial::Holder> { \
    protected:                                                                            \
        std::vector<Row> Table() override;                                                \
    };

TUTORIAL_HINT_STATE(Mission_1_2_Step_00, pMission_1_2)
TUTORIAL_HINT_STATE(Mission_1_2_Step_01, pMission_1_2)
TUTORIAL_HINT_STATE(Mission_1_3_Step_00, pMission_1_3)
TUTORIAL_HINT_STATE(Mission_1_4_Step_00, pMission_1_4)
TUTORIAL_HINT_STATE(Mission_1_4_Step_01, pMission_1_4)
TUTORIAL_HINT_STATE(Mission_1_5_Step_00, pMission_1_5)
TUTORIAL_HINT_STATE(Mission_1_5_Step_01, pMission_1_5)
TUTORIAL_HINT_STATE(Mission_1_8_Step_00, pMission_1_8)
TUTORIAL_HINT_STATE(Mission_2_1_Step_00, pMission_2_1)
TUTORIAL_HINT_STATE(Mission_2_2_Step_00, pMission_2_2)
TUTORIAL_HINT_STATE(Mission_2_3_Step_00, pMission_2_3)
TUTORIAL_HINT_STATE(Mission_2_3_Step_01, pMission_2_3)
TUTORIAL_HINT_STATE(Mission_2_4_Step_00, pMission_2_4)
TUTORIAL_HINT_STATE(Mission_2_5_Step_00, pMission_2_5)
TUTORIAL_HINT_STATE(Mission_2_5_Step_01, pMission_2_5)
TUTORIAL_HINT_STATE(Mission_2_6_Step_00, pMission_2_6)
TUTORIAL_HINT_STATE(Mission_2_6_Step_01, pMission_2_6)
TUTORIAL_HINT_STATE(Mission_2_7_Step_00, pMission_2_7)
TUTORIAL_HINT_STATE(Mission_2_8_Step_00, pMission_2_8)
TUTORIAL_HINT_STATE(Mission_2_8_Step_01, pMission_2_8)
TUTORIAL_HINT_STATE(Mission_2_8_Step_02, pMission_2_8)
TUTORIAL_HINT_STATE(Mission_2_8_Step_03, pMission_2_8)
TUTORIAL_HINT_STATE(Mission_2_8_Step_04, pMission_2_8)
TUTORIAL_HINT_STATE(Mission_3_1_Step_00, pMission_3_1)
TUTORIAL_HINT_STATE(Mission_3_1_Step_01, pMission_3_1)
TUTORIAL_HINT_STATE(Mission_3_2_Step_00, pMission_3_2)
TUTORIAL_HINT_STATE(Mission_3_2_Step_01, pMission_3_2)
TUTORIAL_HINT_STATE(Mission_3_2_Step_02, pMission_3_2)
TUTORIAL_HINT_STATE(Mission_3_3_Step_00, pMission_3_3)
TUTORIAL_HINT_STATE(Mission_3_3_Step_01, pMission_3_3)
TUTORIAL_HINT_STATE(Mission_3_3_Step_02, pMission_3_3)
TUTORIAL_HINT_STATE(Mission_4_1_Step_00, pMission_4_1)
TUTORIAL_HINT_STATE(Mission_4_1_Step_02, pMission_4_1)
TUTORIAL_HINT_STATE(Mission_4_2_Step_00, pMission_4_2)
TUTORIAL_HINT_STATE(Mission_4_2_Step_01, pMission_4_2)
TUTORIAL_HINT_STATE(Mission_4_2_Step_02, pMission_4_2)
TUTORIAL_HINT_STATE(Mission_4_3_Step_00, pMission_4_3)
TUTORIAL_HINT_STATE(Mission_4_3_Step_01, pMission_4_3)
TUTORIAL_HINT_STATE(Mission_4_3_Step_02, pMission_4_3)
TUTORIAL_HINT_STATE(Mission_4_3_Step_03, pMission_4_3)
TUTORIAL_HINT_STATE(Mission_4_4_Step_00, pMission_4_4)

#undef TUTORIAL_HINT_STATE

// Step 1 of the exhibition hint shows no page of its own: it drives the world map's cursor
// on the first exhibition, and hides it whenever the state is left.
class TutorialState_Mission_4_1_Step_01 : public TutorialState_HintOf<&UIPanel_Tutorial::pMission_4_1> {
protected:
    std::vector<Row> Table() override;
    void Leave() override;

private:
    void ShowCursor(bool isShow) const;
};

// Step 4 of the maze hint: the enter button's page, until an entry is accepted while the
// state lasts.
class TutorialState_Mission_4_3_Step_04 : public TutorialState_HintOf<&UIPanel_Tutorial::pMission_4_3> {
public:
    void Enter(const FSMParams& parameters) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    bool pIsMazeEnter() const { return _isMazeEnter; }

protected:
    std::vector<Row> Table() override;

private:
    bool _isMazeEnter = false;
};

// What the reinforce hint reads of the player's weapons.
namespace tutorial_hint {
// The first weapon of the board that is not normal, not equipped and not locked.
bool HasSpare(const WeaponData& data);
// Equip slots holding a weapon that is not normal.
int32_t EquippedEgoCount(const WeaponData& data);
bool IsEquipped(const WeaponData& data, const WeaponInfo* weapon);
// Marks of the weapon list: 3 without a spare, else 1 for exactly one equipped ego weapon, else 2.
int32_t ListChoice(const WeaponData& data);
// Marks of a detail screen. A weapon that is no ego weapon (a normal one opened elsewhere)
// counts as not equipped and not locked.
int32_t DetailChoice(const WeaponData& data, const std::shared_ptr<WeaponInfo>& shown);
}  // namespace tutorial_hint
