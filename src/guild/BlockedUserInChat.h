#pragma once
// The chat block list, one list of player names per game server, in its own file.
#include <map>
#include <string>
#include <vector>

class BlockedUserInChat {
public:
    // Sets the file path, loads the list and adds an empty list for every server
    // of the channel data that has none.
    void Init();
    void Save() const;
    const std::map<int32_t, std::vector<std::string>>& pLists() const { return _lists; }
    std::string _filePath;

private:
    std::map<int32_t, std::vector<std::string>> _lists;
};
