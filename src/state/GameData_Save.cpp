// The local save file: the part of the account that changes faster than the
// server learns of it, kept on this device only.
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/data/Bson.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Device.h"
#include "modes/maze/MazeData.h"
#include "modes/mine/MineData.h"
#include "progression/AbilityData.h"
#include "pvp/PVPData.h"
#include "relics/RelicData.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "state/SaveDocument.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"
#include "weapons/model/WeaponData.h"

namespace fs = std::filesystem;
namespace bson = engine::bson;

namespace {

// Shared by GetSaveData, which writes the date, and LoadDocument, which parses it. It carries
// local time to the second and no zone, so both sides must treat it as local.
constexpr const char* kDateFormat = "yyyy-MM-dd HH:mm:ss";

// Thrown on the saving side too. LoadDocument and GetSaveData each catch it as a std::exception,
// log it and return a failure, so it does not reach their callers.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns a failed lookup into an exception, so LoadDocument can read a row of required fields
// without testing each one. The first star opens the result, the second follows the pointer inside
// it.
template <class T>
const T& Need(const bson::Document& doc, std::string_view key) {
    auto v = bson::Get<T>(doc, key);
    if (!v) throw LoadError(v.error());
    return **v;
}

void Check(const engine::Status& st) {
    if (!st) throw LoadError(st.error());
}

}  // namespace

// Run this before Load or Save: with an empty path Load reads nothing and Save refuses. The name
// is fixed at the time of the call, so a later change of server or login type needs another call.
// Login type 0 shares the guest's file; on server 2 both use `save_2_` followed by the Guest
// number.
void GameData::InitFilePath() {
    const std::string folder = engine::world::DataFolder().string();
    _saveFileOldName = folder + "/save.dat";
    const auto& global = GlobalData::Instance();
    int32_t loginType = static_cast<int32_t>(global.pLoginType());
    if (loginType == 0) loginType = static_cast<int32_t>(ELoginType::Guest);
    _saveFilePath =
        folder + "/save_" + std::to_string(global._selectedServer) + "_" + std::to_string(loginType) + ".dat";
}

// Moves a file under the old name to the current one, then reads it. No file, or no path, counts
// as a fresh start with saving allowed; a file that cannot be read or is rejected goes to
// KeepRefusedSave.
void GameData::Load() {
    std::error_code ec;
    if (!_saveFileOldName.empty() && fs::exists(_saveFileOldName, ec)) {
        if (fs::exists(_saveFilePath, ec)) {
            // When both files exist the one under the current name wins and the old one is
            // deleted, so it cannot be picked up at a later start.
            fs::remove(_saveFileOldName, ec);
        } else {
            fs::rename(_saveFileOldName, _saveFilePath, ec);
            if (ec) engine::log::Error("save file: cannot move the old file: " + ec.message());
        }
    }
    if (_saveFilePath.empty()) {
        _isAbleToSave = true;
        return;
    }
    // Anything but a readable regular file (a folder, a FIFO) counts as a refused save.
    auto read = engine::platform::ReadRegularFile(_saveFilePath);
    // A successful read that holds no content is not a refused save: there is nothing to move
    // aside.
    if (read && !*read) {
        _isAbleToSave = true;
        return;
    }
    if (read) {
        const std::string& text = **read;
        if (Load(std::optional<std::vector<uint8_t>>(std::vector<uint8_t>(text.begin(), text.end())))) return;
    }
    // Must come after the inner Load, which sets `_isAbleToSave` to true even when it rejects the
    // data; KeepRefusedSave has the last word on that flag.
    KeepRefusedSave(read ? "refused" : read.error());
}

void GameData::KeepRefusedSave(const std::string& why) {
    // The next save would replace it: the refused file is kept aside first, and when
    // it cannot be, nothing is saved over it.
    auto moved = engine::platform::MoveAside(_saveFilePath);
    if (moved) {
        engine::log::Error("save file: " + _saveFilePath.string() + " " + why + "; kept as " +
                           moved->string() + ", the game goes on without it");
        _isAbleToSave = true;
    } else {
        engine::log::Error("save file: " + _saveFilePath.string() + " " + why + "; " + moved.error() +
                           "; nothing is saved over it");
        _isAbleToSave = false;
    }
}

// Decrypts an image held in memory and passes the plaintext on. With no data or a failed
// decryption it returns false before any account data is touched.
bool GameData::Load(const std::optional<std::vector<uint8_t>>& data) {
    if (!data) {
        _isAbleToSave = true;
        return false;
    }
    std::vector<uint8_t> plain;
    try {
        plain = _crypto.Decrypt(*data);
    } catch (const std::exception& e) {
        engine::log::Error(e.what());
        _isAbleToSave = true;
        return false;
    }
    return LoadDocument(plain);
}

// Returns true when the document is accepted, which is not the same as restored: one with a
// version below `_saveVersion` has none of its fields applied. A missing version returns false
// without a log line, while other failures throw and are logged below.
bool GameData::LoadDocument(std::span<const uint8_t> plain) {
    try {
        auto parsed = bson::Read(plain);
        if (!parsed) throw LoadError(parsed.error());
        const bson::Document& doc = *parsed;
        const bson::Value* version = doc.Find("version");
        if (!version) {
            _isAbleToSave = true;
            return false;
        }
        const int32_t* v = version->If<int32_t>();
        if (!v) throw LoadError("\"version\" is not an integer");
        if (*v >= _saveVersion) {
            // Ties a save to the device that wrote it; a file copied from another device is
            // refused before anything is applied.
            if (Need<std::string>(doc, "device_id") != engine::Device::UniqueId())
                throw LoadError("device_id error");
            auto date = engine::time::Parse(Need<std::string>(doc, "date"), kDateFormat);
            if (!date) throw LoadError(date.error());
            // Seconds between the save and now: saved at 10:00:00 and loaded at 10:05:00 the same
            // day gives 300.
            const int64_t passed = engine::time::NowUnix() - engine::time::FromLocal(*date);
            const int32_t treasure = Need<int32_t>(doc, "tresure_box_stage");
            const bool finished = Need<bool>(doc, "is_stage_finish");
            const auto& syncDoc = Need<bson::Document>(doc, "sync_data");
            const auto& weaponDoc = Need<bson::Document>(doc, "weapon_data");
            const auto& abilityDoc = Need<bson::Document>(doc, "ability_data");
            // The value is not used, but the key must exist and be a document. GetSaveData writes
            // an empty one for this reason; dropping it there would make the next load fail here.
            Need<bson::Document>(doc, "exhibition_data");
            const auto& mineDoc = Need<bson::Document>(doc, "mine_data");
            auto syncJson = save_document::ToJson(syncDoc);
            if (!syncJson) throw LoadError(syncJson.error());

            // Everything above only reads, so a missing or mistyped field leaves the account as it
            // was. Keep new required fields above this line.
            _tresureBoxStage = treasure;
            _isStageFinish = finished;
            Check(_syncData->Load(*syncJson, *v));
            Check(_weaponData->Load(weaponDoc, *v));
            Check(_abilityData->Load(abilityDoc, *v));
            Check(_mineData->Load(mineDoc, *v));
            _pvpData->Load();
            const auto seconds = static_cast<int32_t>(passed);
            // Elapsed time is applied after all the loads, so that it acts on the restored state
            // and is not overwritten by it. Relics and the maze get it too, although this document
            // has no section for them.
            _weaponData->OnPassedTime(seconds);
            _relicData->OnPassedTime(seconds);
            _abilityData->OnPassedTime(seconds);
            _mazeData->OnPassedTime(seconds);
            _mineData->OnPassedTime(seconds);
        }
        _isAbleToSave = true;
        _isLoaded = true;
        return true;
    } catch (const std::exception& e) {
        engine::log::Error(e.what());
        _isAbleToSave = true;
        return false;
    }
}

// Builds the encrypted image without touching the disk. The keys must match those LoadDocument
// asks for letter by letter, `tresure_box_stage` included.
std::optional<std::vector<uint8_t>> GameData::GetSaveData() {
    if (!_isAbleToSave) return std::nullopt;
    try {
        bson::Document doc;
        doc.Set("version", _saveVersion);
        doc.Set("device_id", engine::Device::UniqueId());
        auto date = engine::time::Format(engine::time::NowLocal(), kDateFormat);
        if (!date) throw LoadError(date.error());
        doc.Set("date", *date);
        doc.Set("tresure_box_stage", _tresureBoxStage);
        doc.Set("is_stage_finish", _isStageFinish);
        engine::json::OrderedJson syncJson = engine::json::OrderedJson::object();
        _syncData->Save(syncJson);
        // Sync data saves itself as JSON while the other parts fill BSON documents directly, so it
        // is converted here; LoadDocument reverses this with ToJson.
        auto syncDoc = save_document::FromJson(syncJson, SyncInfo::WideSaveKeys());
        if (!syncDoc) throw LoadError(syncDoc.error());
        doc.Set("sync_data", std::move(syncDoc).value());
        bson::Document weapons;
        _weaponData->Save(weapons);
        doc.Set("weapon_data", std::move(weapons));
        bson::Document ability;
        _abilityData->Save(ability);
        doc.Set("ability_data", std::move(ability));
        doc.Set("exhibition_data", bson::Document{});
        bson::Document mine;
        _mineData->Save(mine);
        doc.Set("mine_data", std::move(mine));
        auto bytes = bson::Write(doc);
        if (!bytes) throw LoadError(bytes.error());
        // Encrypt throws when the key texts are not set; the catch below turns that into no data,
        // and Save then leaves the existing file alone.
        return _crypto.Encrypt(*bytes);
    } catch (const std::exception& e) {
        engine::log::Error(e.what());
        return std::nullopt;
    }
}

// False covers both a save that was not due and one that failed; the log tells of the failures.
bool GameData::Save() {
    // No player, no save: a reset account never replaces the player's file.
    if (!_isAbleToSave || _saveFilePath.empty() || _isResetPending || _playerID == -1) return false;
    auto data = GetSaveData();
    if (!data) return false;
    // Written beside the file and renamed over it, so an interrupted write leaves
    // the last good save in place.
    auto st = engine::platform::WriteFileAtomically(
        _saveFilePath, std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    if (!st) {
        engine::log::Error(st.error());
        return false;
    }
    return true;
}

void GameData::DelSaveFile() {
    if (_saveFilePath.empty()) return;
    std::error_code ec;
    if (!fs::exists(_saveFilePath, ec)) return;
    fs::remove(_saveFilePath, ec);
    if (ec) {
        engine::log::Error("GameData.DelSaveFile: " + ec.message());
        return;
    }
    // Once the file is gone there is nothing left to protect, so this lifts the block
    // KeepRefusedSave may have set. A missing file or a failed removal leaves the flag unchanged.
    _isAbleToSave = true;
}
