/*
 * Keeps the blocked chat names per server in memory and mirrors them to one BSON file. Init has to
 * run first, since it sets the path that Load and Save need and fills the lists. Adding or
 * removing a name works on the selected server's list, writes the whole file again and only then
 * broadcasts the change.
 */
#include "guild/BlockedUserInChat.h"

#include <algorithm>

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/World.h"
#include "engine/data/Bson.h"
#include "engine/platform/AtomicFile.h"
#include "state/GlobalData.h"

namespace {

constexpr const char* kListsKey = "blocked_users";

// Server id → names, from a document whose elements are server ids.
std::optional<std::map<int32_t, std::vector<std::string>>> ReadLists(const engine::bson::Document& doc) {
    std::map<int32_t, std::vector<std::string>> lists;
    for (const auto& [server, value] : doc) {
        const auto id = engine::text::Parse<int32_t>(server);
        const auto* names = value.If<engine::bson::Array>();
        // One bad element rejects the whole document, so Load sets the file aside rather than keep
        // half the lists.
        if (!id || !names) return std::nullopt;
        std::vector<std::string> list;
        for (const auto& n : *names) {
            const auto* s = n.If<std::string>();
            if (!s) return std::nullopt;
            list.push_back(*s);
        }
        // Sorted here too, so loaded lists have the order AddBlockedUser keeps.
        std::sort(list.begin(), list.end());
        lists[*id] = std::move(list);
    }
    return lists;
}

}  // namespace

int32_t BlockedUserInChat::CurrentServer() {
    return GlobalData::Instance()._selectedServer;
}

void BlockedUserInChat::Init() {
    _saveFilePath = engine::world::DataFolder().string() + "/save_blockedUsers.dat";
    // Load replaces the whole map, so the servers are seeded after it; try_emplace leaves loaded
    // lists alone.
    Load();
    if (const auto& channel = GlobalData::Instance()._channel_data)
        for (const auto& server : channel->api_servers) _blockedUsersInChat.try_emplace(server.server_id);
}

void BlockedUserInChat::Load() {
    if (_saveFilePath.empty()) return;
    // An unreadable file is kept aside, so the next save does not write empty lists over it.
    auto keepAside = [this](const std::string& why) {
        auto moved = engine::platform::MoveAside(_saveFilePath);
        engine::log::Error("block list: " + why + "; " +
                           (moved ? "kept as " + moved->string() : moved.error()));
    };
    auto read = engine::platform::ReadRegularFile(_saveFilePath);
    if (!read) return keepAside(read.error());
    if (!*read) return;
    const std::string& text = **read;
    auto doc = engine::bson::Read(std::vector<uint8_t>(text.begin(), text.end()));
    if (!doc) return keepAside(doc.error());
    // Files of earlier builds hold the server lists at the top level.
    const engine::bson::Document* lists = &*doc;
    // A server id has to parse as a number, so this key cannot be mistaken for one.
    if (const auto* value = doc->Find(kListsKey)) {
        lists = value->If<engine::bson::Document>();
        if (!lists) return keepAside(std::string(kListsKey) + " is not a document");
    }
    auto read_lists = ReadLists(*lists);
    if (!read_lists) return keepAside("a server list is malformed");
    // Assigned only once all of it has been read, so every early return above leaves the lists in
    // memory untouched.
    _blockedUsersInChat = std::move(*read_lists);
}

// Writes the lists of all servers, not just the selected one. A failure is logged and the lists in
// memory stay as they are.
void BlockedUserInChat::Save() const {
    if (_saveFilePath.empty()) return;
    engine::bson::Document lists;
    for (const auto& [server, names] : _blockedUsersInChat) {
        engine::bson::Array list;
        for (const auto& n : names) list.emplace_back(n);
        lists.Set(std::to_string(server), std::move(list));
    }
    engine::bson::Document doc;
    doc.Set(kListsKey, std::move(lists));
    auto bytes = engine::bson::Write(doc);
    if (!bytes) return engine::log::Error("block list: " + bytes.error());
    auto st = engine::platform::WriteFileAtomically(
        _saveFilePath, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!st) engine::log::Error("block list: " + st.error());
}

// Creates an empty list for a server seen for the first time, so there is always one to refer to.
const std::vector<std::string>& BlockedUserInChat::GetBlockedUsers() {
    return _blockedUsersInChat[CurrentServer()];
}

// Unlike GetBlockedUsers it adds no entry for an unknown server. The name is trimmed just as
// AddBlockedUser trims it, so spaces around it do not matter.
bool BlockedUserInChat::IsBlockedUsers(std::string_view name) const {
    auto it = _blockedUsersInChat.find(CurrentServer());
    if (it == _blockedUsersInChat.end()) return false;
    const std::string trimmed = engine::text::Trim(name);
    return std::find(it->second.begin(), it->second.end(), trimmed) != it->second.end();
}

void BlockedUserInChat::AddBlockedUser(const std::string& name) {
    const std::string trimmed = engine::text::Trim(name);
    auto& list = _blockedUsersInChat[CurrentServer()];
    if (std::find(list.begin(), list.end(), trimmed) != list.end()) return;
    list.push_back(trimmed);
    std::sort(list.begin(), list.end());
    Save();
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnAddBlockUserInChat(name));
}

void BlockedUserInChat::RemoveBlockedUser(const std::string& name) {
    const std::string trimmed = engine::text::Trim(name);
    auto& list = _blockedUsersInChat[CurrentServer()];
    auto it = std::find(list.begin(), list.end(), trimmed);
    // A name that is not on the list ends here: no save and no broadcast.
    if (it == list.end()) return;
    list.erase(it);
    Save();
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnRemoveBlockUserInChat(name));
}
