#include "tables/TableManager.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/resources/Resources.h"
#include "tables/TableLoaderList.h"
#include "tables/TableManagerState.h"

namespace tables {

ManagerState& Manager() {
    static ManagerState state;
    static const bool registered = [] {
        engine::world::RegisterReset("tables.TableManager", [] { state = ManagerState{}; });
        return true;
    }();
    (void)registered;
    return state;
}

void LoadOnDemand(std::string_view tableName) {
    // Once the boot load is done, a getter must never read and decrypt a file in the
    // middle of a frame: a table still empty then is reported (once) and stays empty.
    if (Manager().isDoneLoading) {
        static std::unordered_set<std::string> reported;
        engine::world::RegisterReset("tables.LoadOnDemand", [] { reported.clear(); });
        if (reported.emplace(tableName).second)
            engine::log::Error("table " + std::string(tableName) +
                               " is not loaded: read after the boot load, nothing loads on first use");
        return;
    }
    TableManager::LoadTable(tableName);
}

void RegisterTableReset(std::string_view tableName, void (*clear)()) {
    engine::world::RegisterReset("tables." + std::string(tableName), clear);
}

void DebugLog(std::string_view message) {
    engine::log::Info(message);
}

namespace {

void Fail(const std::string& why) {
    Manager().loadFailure = why;
    engine::log::Error("table load failed: " + why);
}

// Reads a loaded table file and lets go of it: the rows are what we keep. A file
// no one else holds is decrypted where it lies, without a copy.
engine::Status ReadAsset(TableLoaderBase& loader, const std::string& path,
                         std::shared_ptr<engine::BinaryAsset> asset) {
    engine::resources::Unload(path);
    if (asset.use_count() == 1) return loader.ReadTbl(asset->TakeBytes());
    return loader.ReadTbl(asset->bytes());
}

// Table files are always of this kind (the loaders' own file names): the
// look-up opens that file and probes for no other.
constexpr std::string_view kTableFile = ".bytes";

// Reads one table from a resource; an absent resource is no table, not an error.
engine::Status ReadResource(TableLoaderBase& loader, const std::string& path) {
    auto asset =
        engine::resources::Load<engine::BinaryAsset>(path, engine::resources::Missing::Quiet, kTableFile);
    if (!asset) return engine::Ok{};
    return ReadAsset(loader, path, std::move(asset));
}

// Each look-up is built from its own table's rows alone, cleared first, so a
// boot load that is run again after a failure starts clean.
engine::Status BuildWeaponIndex() {
    auto& st = Manager();
    st.normalWeapons.clear();
    const auto& weapons = _102_normal_weapon::_list();
    st.normalWeapons.reserve(weapons.size());
    for (auto* row : weapons)
        if (!st.normalWeapons.emplace(row->_index, row).second)
            return engine::Status::Fail("_102_normal_weapon: two rows with _index " +
                                        std::to_string(row->_index));
    return engine::Ok{};
}

engine::Status BuildSkillLevelIndex() {
    auto& st = Manager();
    st.skillLevels.clear();
    st.skillLevelRuns.clear();
    st.skillLevelRows.clear();
    // A level row counts when it is the next level of its skill, in list order.
    // The first pass counts each skill's levels, the second lays them out side by side.
    // A skill's rows mostly follow each other: the run of the row before is looked up
    // only when the skill changes.
    const auto& levelRows = _107_skill_level::_list();
    SkillLevels* run = nullptr;
    int32_t runSkill = 0;
    for (auto* row : levelRows) {
        if (!run || row->_active != runSkill) {
            auto it = st.skillLevels.find(row->_active);
            run = it != st.skillLevels.end() ? it->second : nullptr;
            if (!run) {
                run = &st.skillLevelRuns.emplace_back();
                st.skillLevels.emplace(row->_active, run);
            }
            runSkill = row->_active;
        }
        if (row->_active_Lv == static_cast<int32_t>(run->count))
            ++run->count;
        else
            DebugLog("_107_skill_level 테이블 에러");
    }
    size_t next = 0;
    for (auto& run : st.skillLevelRuns) {
        run.first = next;
        next += run.count;
        run.count = 0;
    }
    st.skillLevelRows.resize(next);
    run = nullptr;
    for (auto* row : levelRows) {
        if (!run || row->_active != runSkill) {
            run = st.skillLevels.find(row->_active)->second;
            runSkill = row->_active;
        }
        if (row->_active_Lv == static_cast<int32_t>(run->count))
            st.skillLevelRows[run->first + run->count++] = row;
    }
    return engine::Ok{};
}

engine::Status BuildBuffIndex() {
    auto& st = Manager();
    st.buffs.clear();
    for (auto* row : _109_Buff::_list()) {
        if (row->_type == Table_Enums::EBuffType::None) continue;
        if (!st.buffs.emplace(static_cast<int32_t>(row->_type), row).second)
            return engine::Status::Fail("_109_Buff: two rows with _type " +
                                        std::to_string(static_cast<int32_t>(row->_type)));
    }
    return engine::Ok{};
}

// The look-ups of the tables that have one, by table.
struct TableIndex {
    std::string_view table;
    engine::Status (*build)();
};
constexpr TableIndex kIndexes[] = {
    {_102_normal_weapon::kName, BuildWeaponIndex},
    {_107_skill_level::kName, BuildSkillLevelIndex},
    {_109_Buff::kName, BuildBuffIndex},
};

engine::Status BuildIndexes() {
    for (const auto& index : kIndexes)
        if (auto built = index.build(); !built.ok()) return built;
    return engine::Ok{};
}

// The look-up of one table, if it has one: built right after the table is read,
// while its rows are still in the cache.
engine::Status BuildIndexOf(std::string_view table) {
    for (const auto& index : kIndexes)
        if (index.table == table) return index.build();
    return engine::Ok{};
}

// Every registered table from one resource folder; stops at the first fault.
bool ReadEvery(std::string_view folder) {
    for (auto& loader : TableLoaderList::Instance().Tables) {
        auto read = ReadResource(*loader, std::string(folder) + std::string(loader->TableName()));
        if (!read.ok()) {
            Fail(read.error());
            return false;
        }
    }
    return true;
}

}  // namespace
}  // namespace tables

using tables::Manager;

bool TableManager::IsDoneLoading() {
    return Manager().isDoneLoading;
}
bool TableManager::IsLoadFailed() {
    return !Manager().loadFailure.empty();
}
const std::string& TableManager::LoadFailure() {
    return Manager().loadFailure;
}

namespace tables {
namespace {

// The boot load as steps, one per frame: the routine only waits between them.
class BootLoad {
public:
    explicit BootLoad(std::function<void(float, const std::string&)> onComplete)
        : _onComplete(std::move(onComplete)),
          _count(TableLoaderList::Instance().Tables.size()),
          _step(1.0f / static_cast<float>(_count)) {}

    // Does this frame's work: at most one table, and one whenever its bytes are at
    // hand; true while there is more in a later frame.
    bool Next() {
        if (_request.valid()) return _request.isDone() ? Finish() : true;
        if (_index == _count) {
            // A look-up that could not be built fails the load once every table is read.
            if (!_indexFailure.empty()) {
                Fail(_indexFailure);
                return false;
            }
            Manager().isDoneLoading = true;
            return false;
        }
        // A table without a file is skipped quietly: the folder was listed once,
        // so an absent one costs no look-up. The request opens the file once,
        // and a local file is read before it returns.
        if (!_listed) {
            for (auto& name : engine::resources::ListFiles("Tables", kTableFile))
                _present.insert(std::move(name));
            _listed = true;
        }
        if (!_present.contains(Current().FileName())) return Report();
        _path = "Tables/" + std::string(Current().TableName());
        _request = engine::resources::LoadAsync<engine::BinaryAsset>(_path, engine::resources::Missing::Quiet,
                                                                     kTableFile);
        return _request.isDone() ? Finish() : true;
    }

private:
    TableLoaderBase& Current() { return *TableLoaderList::Instance().Tables[_index]; }

    // Reads the table whose request is done (none: no file) and reports it.
    bool Finish() {
        auto asset = _request.asset();
        _request = {};
        if (asset) {
            if (auto read = ReadAsset(Current(), _path, std::move(asset)); !read.ok()) {
                Fail(read.error());
                return false;
            }
        }
        return Report();
    }

    bool Report() {
        if (auto built = BuildIndexOf(Current().TableName()); !built.ok() && _indexFailure.empty())
            _indexFailure = built.error();
        if (_onComplete) _onComplete(_progress, _status);
        _progress += _step;
        ++_index;
        return true;
    }

    std::function<void(float, const std::string&)> _onComplete;
    size_t _count;
    float _step;
    float _progress = 0.0f;
    size_t _index = 0;
    std::string _path;
    bool _listed = false;
    std::string _indexFailure;
    std::unordered_set<std::string> _present;  // the table files in the folder
    const std::string _status = TableManager::kLoadingText;
    engine::resources::Request<engine::BinaryAsset> _request;
};

}  // namespace
}  // namespace tables

// clang 14 cannot emit the function-type check of a static coroutine (fuzz build).
#if defined(__clang__)
__attribute__((no_sanitize("function")))
#endif
engine::Routine
TableManager::CoLoad(std::function<void(float, const std::string&)> onComplete) {
    if (Manager().isDoneLoading) co_return;
    Manager().loadFailure.clear();
    tables::BootLoad load(std::move(onComplete));
    while (load.Next()) co_await engine::NextFrame();
}

void TableManager::LoadTable(std::string_view name) {
    auto* loader = TableLoaderList::Instance().Find(name);
    if (!loader) {
        engine::log::Error("TABLE NAME IS WRONG = " + std::string(name));
        return;
    }
    if (auto read = tables::ReadResource(*loader, "TextAssets/" + std::string(name)); !read.ok())
        engine::log::Error("table load failed: " + read.error());
}

void TableManager::Load() {
    if (Manager().isDoneLoading) return;
    if (!tables::ReadEvery("TextAssets/")) return;
    Manager().isDoneLoading = true;
}

void TableManager::LoadAll() {
    tables::ReadEvery("Tables/");
}

engine::Status TableManager::LoadBoot() {
    auto& st = Manager();
    if (st.isDoneLoading) return engine::Ok{};
    st.loadFailure.clear();
    if (!tables::ReadEvery("Tables/")) return engine::Status::Fail(st.loadFailure);
    if (auto built = tables::BuildIndexes(); !built.ok()) {
        tables::Fail(built.error());
        return built;
    }
    st.isDoneLoading = true;
    return engine::Ok{};
}

_102_normal_weapon::Values* TableManager::GetNormalWeapon(int32_t index) {
    const auto& map = Manager().normalWeapons;
    if (index == INT32_MAX) return nullptr;
    auto it = map.find(index + 1);
    return it == map.end() ? nullptr : it->second;
}

_107_skill_level::Values* TableManager::GetSkillLevel(int32_t skillKey, int32_t level) {
    const auto& st = Manager();
    auto it = st.skillLevels.find(skillKey);
    if (it == st.skillLevels.end() || level < 0 || static_cast<size_t>(level) >= it->second->count)
        return nullptr;
    return st.skillLevelRows[it->second->first + static_cast<size_t>(level)];
}

_109_Buff::Values* TableManager::GetBuff(Table_Enums::EBuffType buffType) {
    const auto& map = Manager().buffs;
    if (auto it = map.find(static_cast<int32_t>(buffType)); it != map.end()) return it->second;
    const auto name = Table_Enums::EnumName(buffType);
    const std::string shown =
        name.empty() ? std::to_string(static_cast<int32_t>(buffType)) : std::string(name);
    auto text = engine::text::Format("Table_Buff not found(buff_type = {0})", shown);
    engine::log::Warning(text.ok() ? *text : "Table_Buff not found(buff_type = " + shown + ")");
    return nullptr;
}
