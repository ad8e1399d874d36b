#pragma once
// The player's account state for the run. Only what the server road reads and
// writes so far; the account-state issue grows it (and its Init) to the whole set.
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/GenericSingleton.h"
#include "engine/base/Time.h"
#include "state/SyncData.h"

class GameData : public GenericSingleton<GameData> {
public:
    GameData();

    // The protocol version every request carries.
    static int32_t GetGameVersion() { return 40; }

    // Back to a fresh account: no player, no name, no gems, one empty sync batch.
    void Init(bool force = false);

    // Deletes the local save file of this account, if one was named.
    void DelSaveFile();
    const std::filesystem::path& pSaveFilePath() const { return _saveFilePath; }
    void pSaveFilePath(std::filesystem::path path) { _saveFilePath = std::move(path); }

    // -1 until the player download names the player.
    int64_t GetPlayerID() const { return _playerID; }
    void SetPlayerID(int64_t id) { _playerID = id; }

    const std::string& GetPlayerName() const { return _playerName; }
    void SetPlayerName(std::string name) { _playerName = std::move(name); }

    int64_t GetGem() const { return _gem; }
    void SetGem(int64_t gem) { _gem = gem; }

    int32_t GetCurStage() const { return _curStage; }
    void SetCurStage(int32_t stage) { _curStage = stage; }

    bool pIsAgreeTerms() const { return _isAgreeTerms; }
    void pIsAgreeTerms(bool agreed) { _isAgreeTerms = agreed; }

    const engine::time::DateTime& pFirstLogin() const { return _firstLogin; }
    void pFirstLogin(const engine::time::DateTime& when) { _firstLogin = when; }

    int32_t pPlayTime() const { return _playTime; }
    void pPlayTime(int32_t seconds) { _playTime = seconds; }
    int32_t pOfflinePlayTime() const { return _offlinePlayTime; }
    void pOfflinePlayTime(int32_t seconds) { _offlinePlayTime = seconds; }

    // Seconds left of the server day; the day ticking keeps it.
    double pRemainTimeOfToday() const { return _remainTimeOfToday; }
    void pRemainTimeOfToday(double seconds) { _remainTimeOfToday = seconds; }

    SyncData& pSyncData() { return _syncData; }

private:
    int64_t _playerID = -1;
    std::string _playerName;
    int64_t _gem = 0;
    int32_t _curStage = 1;
    bool _isAgreeTerms = false;
    engine::time::DateTime _firstLogin;
    int32_t _playTime = 0;
    int32_t _offlinePlayTime = 0;
    double _remainTimeOfToday = 86400.0;
    std::filesystem::path _saveFilePath;
    SyncData _syncData;
};
