#pragma once
// The bottom menu bar: opens the weapon, laboratory, relic, world-map and shop screens
// (one at a time, a second press goes back to the main screen) and the guild, shows
// each entry's lock and unlock reward, and the new-item badges, refreshed every 0.25 s.
// Other screens use OnBtn as their shortcut to a menu screen.
#include <cstdint>

#include "core/Handler.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "quests/ContentsLockData.h"
#include "ui/UIPanel_Base.h"

class GameData;
class GuildData;
class MineData;
class ExhibitionData;

class UIPanel_MenuController : public UIPanel_Base, public ObserverSystem::Listener {
public:
    using ELockType = ContentsLockData::ELockType;

    // `_value1` is the account level the guild opens at.
    static constexpr int32_t kGuildLevelKey = 1011123;
    // The server's switch of the guild.
    static constexpr int32_t kGuildSwitchId = 12;
    static constexpr const char* kNeedUpdate = "Need Update";
    static constexpr const char* kMissingProcess = "missing process.";

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    void OnBtn(EUIPanelType panelType, bool isPlaySfx);
    void OnBtn_Weapon() { OnBtn(EUIPanelType::Weapon, true); }
    void OnBtn_Laboratory() { OnBtn(EUIPanelType::Laboratory, true); }
    void OnBtn_Relic() { OnBtn(EUIPanelType::Relic, true); }
    void OnBtn_Worldmap() { OnBtn(EUIPanelType::WorldMap, true); }
    void OnBtn_Shop() { OnBtn(EUIPanelType::Shop, true); }
    void OnBtn_Guild();
    // False when no menu screen is open: the back key goes on to the next panel.
    bool OnBtnClose(bool isSound);
    void OnShowCollection() { OnBtnClose(false); }
    void ShowCloseBtn_1(bool isShow);
    bool IsShowMenu();
    void HideAllMenu();
    void OnSelected();
    void SetGuildBtn();

    // The toast of a locked entry: the content's notice text.
    void OnBtnLock(EUIPanelType panelType);
    // Claims the unlock reward; the entry's button comes on when the server agrees.
    void OnBtnLockReward(ELockType lockType);

    void Update_WorldMapNew();
    void Update_ShopNew();
    void Update_GuildNew();
    void Tick() {
        Update_WorldMapNew();
        Update_ShopNew();
        Update_GuildNew();
    }

    engine::Ref<engine::SceneObject> _btnClose_1, _btnClose_2, _btnClose_3;
    engine::Ref<engine::SceneObject> _gbjBtn_Weapon, _gbjBtn_Laboratory, _gbjBtn_Relic, _gbjBtn_WorldMap,
        _gbjBtn_Shop, _gbjBtn_Guild;
    engine::Ref<engine::SceneObject> _gbjBtnSelected_Weapon, _gbjBtnSelected_Laboratory,
        _gbjBtnSelected_Relic, _gbjBtnSelected_WorldMap, _gbjBtnSelected_Shop;
    engine::Ref<engine::SceneObject> _gbjWorldMapNew, _gbjShopNew, _gbjGuildNew;
    engine::Ref<engine::SceneObject> _gbjLock_Weapon, _gbjLock_Lab, _gbjLock_Relic, _gbjLock_WorldMap,
        _gbjLock_Shop, _gbjLock_Guild;
    engine::Ref<engine::SceneObject> _gbjLockReward_Weapon, _gbjLockReward_Lab, _gbjLockReward_Relic,
        _gbjLockReward_WorldMap, _gbjLockReward_Shop, _gbjLockReward_Guild;
    GameData* _gameData = nullptr;
    GuildData* _guildData = nullptr;
    MineData* _mineData = nullptr;
    ExhibitionData* _exhibitionData = nullptr;
    ContentsLockData* _contentsLockData = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // An unlock reward is on its way: a second tap sends nothing.
    bool _isClaiming = false;
    // One entry of the bar: its screen, lock key and objects.
    struct Entry {
        EUIPanelType screen;
        ELockType key;
        engine::Ref<engine::SceneObject> UIPanel_MenuController::*button;
        engine::Ref<engine::SceneObject> UIPanel_MenuController::*selected;  // none for the guild
        engine::Ref<engine::SceneObject> UIPanel_MenuController::*lock;
        engine::Ref<engine::SceneObject> UIPanel_MenuController::*reward;
    };
    static const Entry kEntries[6];
    static const Entry* EntryOf(ELockType key);

    void HideCloseButtons();
    engine::Routine CoRefreshBadges();
};
