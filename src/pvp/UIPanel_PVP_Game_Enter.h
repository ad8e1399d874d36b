#pragma once
// The league lobby between matches: the four tiers with their player counts, the player's
// and the enemy's cards with their six weapons, the win reward, the tickets with their
// timer and the purchase popup, the day's or the season's time left, and the buttons to
// enter, change the enemy, leave and open the information panels. It keeps no league
// state: it polls the league every frame and changes it only through the league requests.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/EPVPType.h"
#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class GameData;
class PVPData;
class PVPEnemyInfo;
class UICom_WeaponSlot;
class WeaponData;

struct UIPanel_PVP_Game_Enter_LeagueInfo {
    engine::Ref<engine::SceneObject> _gbjCurrent;
    engine::Ref<engine::SceneObject> _gbjDisabled;
    engine::Ref<engine::SceneObject> _animCurrent;
    engine::Ref<engine::Text> _textUserCount;
};

class UIPanel_PVP_Game_Enter : public UIPanel_Base {
public:
    static constexpr int32_t kSlotCount = 6;
    static constexpr float kSlide = 700.0f;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr int32_t kTextUserCount = 99102116;
    static constexpr int32_t kTextRank = 99101290;
    static constexpr int32_t kTextRating = 99101291;
    static constexpr int32_t kTextScore = 99101292;
    static constexpr int32_t kTextSoul = 99101293;
    static constexpr int32_t kTextRelic = 99102060;
    static constexpr int32_t kTextTicketTimer = 99101304;
    static constexpr int32_t kTextTicketFull = 99102042;
    static constexpr int32_t kTextBuyTicket = 99102888;
    static constexpr int32_t kTextRemainDay = 99101307;
    static constexpr int32_t kTextRemainSeason = 99101319;
    static constexpr int32_t kTextNoGem = 99101463;
    static constexpr int32_t kTextBought = 99101963;
    static constexpr int32_t kTextNoTicket = 99102044;
    static constexpr int32_t kChangeEnemyPriceKey = 101613;
    static constexpr int32_t kBuyLimit = 10;

    void Init(EPVPType type, bool isAnim);
    void Refresh();
    bool Show() override;

    void OnBtnExit();
    void OnBtnEnter();
    void OnBtnChangeEnemy();
    void OnBtnBuyTicket();
    void OnBtnBuyTicketConfirm();
    void OnBtnBuyTicketCancel();
    void OnBtnRankInfo();
    void OnBtnRecentRecord();
    void OnBtnRewardInfo();
    void OnBtnLeagueRule();

    // The price of the next ticket with that many purchases left today; 0 outside 1..10.
    static int64_t TicketPrice(int32_t buyTicketRemain);
    // The gems and honour a win pays in that tier; 0 and 0 for another tier.
    static void WinReward(int32_t tier, int64_t& gem, int64_t& honor);

    engine::Ref<engine::RectTransform> _rtContainer;
    std::array<UIPanel_PVP_Game_Enter_LeagueInfo, 4> _leagues;
    engine::Ref<engine::Text> _textMyName, _textMyRank, _textMyRating, _textMyScore, _textMySoul,
        _textMyRelicCount;
    engine::Ref<engine::Text> _textEnemyName, _textEnemyRank, _textEnemyRating, _textEnemyScore,
        _textEnemySoul, _textEnemyRelicCount;
    engine::Ref<engine::SceneObject> _gbjMyWeaponSlotParent_1, _gbjMyWeaponSlotParent_2;
    engine::Ref<engine::SceneObject> _gbjEnemyWeaponSlotParent_1, _gbjEnemyWeaponSlotParent_2;
    std::vector<engine::Ref<engine::RectTransform>> _rtMyWeaponSlots_1, _rtMyWeaponSlots_2;
    std::vector<engine::Ref<engine::RectTransform>> _rtEnemyWeaponSlots_1, _rtEnemyWeaponSlots_2;
    engine::Ref<engine::Text> _textRewardGem, _textRewardHonor, _textChangeGem;
    engine::Ref<engine::Image> _imgEnterText;
    engine::Ref<engine::Text> _textRemainTicket, _textRemainTime;
    engine::Ref<engine::SceneObject> _gbjBuyTicket;
    engine::Ref<engine::Text> _textBuyTicket;
    engine::Ref<engine::SceneObject> _gbjBuyTicketPopup;
    engine::Ref<engine::Text> _textBuyTicketPopupNeedGem;
    std::vector<engine::Ref<UICom_WeaponSlot>> _myWeaponSlots_1, _myWeaponSlots_2;
    std::vector<engine::Ref<UICom_WeaponSlot>> _enemyWeaponSlots_1, _enemyWeaponSlots_2;

    EPVPType pPVPType() const { return _pvpType; }
    bool pIsLayout2() const { return _isLayout2; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Refresh_Nor();
    void Init_Enemy(const PVPEnemyInfo* enemy, int32_t rankLast);
    void ClearEnemy();
    void WriteTicketLine();
    void WriteBuyTicket();
    void Step();
    engine::Routine CoEnter();
    engine::Routine CoRemainTimeUpdate();

    GameData* _gameData = nullptr;
    WeaponData* _weaponData = nullptr;
    PVPData* _pvpData = nullptr;
    EPVPType _pvpType = EPVPType::NormalLeague;
    engine::Vec2 _posContainer{};
    int32_t _ticket = 0;
    double _remainTicketTime = 0;
    int32_t _remainTimeOfWeek = -1;
    int32_t _remainTimeOfToday = -1;
    bool _isLayout2 = false;
    bool _isEntering = false;
    engine::RoutineHandle _pulse;
};
