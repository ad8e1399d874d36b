#pragma once
// The league state the account keeps for the run, and the normal league's battle
// records in their own file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OtherPlayerInfo;

class PVPData {
public:
    struct RankRecord {
        std::string name;
    };
    struct NorInfo {
        std::vector<RankRecord> pRankRecords;
        std::vector<std::string> _battleRecords;  // saved record maps, as JSON text
        // The current opponent; none until the league finds one (the league fills it later).
        std::shared_ptr<OtherPlayerInfo> pEnemy;
    };

    void Init() {
        _isRecvData = false;
        _ticketMax = 5;
        _isPlaying = false;
        _knockoutShopItems.clear();
    }
    void Tick_Slow(double unscaleDeltaTime) { _ticketRefillTime += unscaleDeltaTime; }
    void OnChangeDay() {
        _isRecvData = false;
        _ticketBuyRemain = 10;
        _isRecvKnockoutShop = false;
    }
    // Reads the league records file when there is one; a bad file is logged and skipped.
    void Load();
    void Save() const;
    void DelSaveFile();
    static std::string SaveFilePath();

    bool pIsRecvData() const { return _isRecvData; }
    // Set once "/get_pvp" has answered; the league's own state is read when the league is built.
    void pIsRecvData(bool received) { _isRecvData = received; }
    NorInfo& pNorInfo() { return _norInfo; }
    int32_t _ticketMax = 5;
    int32_t _ticketBuyRemain = 10;
    bool _isRecvKnockoutShop = false;
    bool _loadedFromFile = false;

private:
    bool _isRecvData = false;
    bool _isPlaying = false;
    double _ticketRefillTime = 0;
    std::vector<int32_t> _knockoutShopItems;
    NorInfo _norInfo;
};
