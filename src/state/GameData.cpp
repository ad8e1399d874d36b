#include "state/GameData.h"

#include <system_error>

#include "engine/base/Log.h"

GameData::GameData() { _syncData.Init(this); }

void GameData::Init(bool) {
    _playerID = -1;
    _playerName.clear();
    _gem = 0;
    _curStage = 1;
    _isAgreeTerms = false;
    _firstLogin = {};
    _playTime = 0;
    _offlinePlayTime = 0;
    _syncData.Init(this);
}

void GameData::DelSaveFile() {
    if (_saveFilePath.empty()) return;
    std::error_code ec;
    std::filesystem::remove(_saveFilePath, ec);
    if (ec) engine::log::Error("GameData.DelSaveFile: " + ec.message());
}
