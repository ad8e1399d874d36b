#pragma once
// The chat block list: one sorted list of player names per game server, kept in its
// own file in the data folder. Names are compared trimmed and case-sensitively.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class BlockedUserInChat {
public:
    // Sets the file path, loads the file, and adds an empty list for every game server
    // of the channel data that has none.
    void Init();
    void Load();
    void Save() const;

    // The current server's list (the live, sorted list).
    const std::vector<std::string>& GetBlockedUsers();
    bool IsBlockedUsers(std::string_view name) const;
    void AddBlockedUser(const std::string& name);
    void RemoveBlockedUser(const std::string& name);

    const std::map<int32_t, std::vector<std::string>>& pLists() const { return _blockedUsersInChat; }
    const std::string& pSaveFilePath() const { return _saveFilePath; }

private:
    static int32_t CurrentServer();

    std::map<int32_t, std::vector<std::string>> _blockedUsersInChat;
    std::string _saveFilePath;
};
