/*
 * Runs the weapon maker's stock and timer, keeps the limits and chances in step with the
 * global-value table, and reads and writes the weapon file. Init comes first: it sets the file
 * path and takes the snapshot in _globals that RefreshGlobalValues measures changes from and
 * ResetToGlobalValues returns to. Time enters the maker through Tick frame by frame, or in bulk
 * through the catch-up methods, and both turn full periods of _normalTimeCur into
 * _normalCreateCur. Load restores these two from the save document and then reads the separate
 * weapon file, whose errors are only logged.
 */
#include "weapons/model/WeaponData.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "battle/Status.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/World.h"
#include "engine/data/Bson.h"
#include "engine/platform/AtomicFile.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"
#include "weapons/model/WeaponInfo.h"

namespace bson = engine::bson;

namespace {

constexpr int32_t kHeroColorCount = 6;

// A missing row counts as 0, so a limit read this way becomes zero rather than an error.
int32_t IntValue(int32_t key) {
    const auto* row = _101_global_value::GetItem(key);
    return row ? static_cast<int32_t>(row->_value1) : 0;
}

float FloatValue(int32_t key) {
    return _101_global_value::Value2(key);
}

// Accepts whichever numeric type the document holds, so a whole number stored as an integer still
// reads as a coordinate. Other types give nullopt, which lets the caller tell a bad value from a
// real 0.
std::optional<double> Number(const bson::Value& v) {
    if (const auto* d = v.If<double>()) return *d;
    if (const auto* i = v.If<int32_t>()) return *i;
    if (const auto* l = v.If<int64_t>()) return static_cast<double>(*l);
    return std::nullopt;
}

// "pos" as key -> points; an error names the first thing that does not fit.
engine::Result<WeaponData::Positions> ReadPositions(const bson::Value& value) {
    using R = engine::Result<WeaponData::Positions>;
    const auto* doc = value.If<bson::Document>();
    if (!doc) return R::Fail("\"pos\" is not a document");
    WeaponData::Positions positions;
    for (const auto& [name, points] : *doc) {
        int32_t key = 0;
        try {
            size_t used = 0;
            key = std::stoi(name, &used);
            // stoi stops at the first character that does not fit: "12ab" gives 12 with used = 2
            // against a size of 4. Throwing here sends such a key to the same handler as one that
            // stoi itself rejects.
            if (used != name.size()) throw std::invalid_argument(name);
        } catch (const std::exception&) {
            return R::Fail("\"pos\": key \"" + name + "\" is not a number");
        }
        const auto* list = points.If<bson::Array>();
        if (!list) return R::Fail("\"pos\"." + name + " is not an array");
        // Creates the entry even when the list is empty. Names that parse to the same number, such
        // as "7" and "07", add their points to one list.
        auto& out = positions[key];
        for (const auto& point : *list) {
            const auto* xy = point.If<bson::Array>();
            if (!xy || xy->size() != 2) return R::Fail("\"pos\"." + name + ": a point is not [x, y]");
            auto x = Number((*xy)[0]);
            auto y = Number((*xy)[1]);
            if (!x || !y) return R::Fail("\"pos\"." + name + ": a coordinate is not a number");
            out.push_back({static_cast<float>(*x), static_cast<float>(*y)});
        }
    }
    return positions;
}

}  // namespace

// Must run before the other methods are of use: until _saveFilePath is set, SaveWeapons and
// LoadWeapons return at once, and until _globals is filled there is nothing to compare a later
// table with.
void WeaponData::Init() {
    _isAwayCaughtUp = false;
    _saveFilePath = (engine::world::DataFolder() / kFileName).string();
    _weapons.clear();
    for (int32_t i = 0; i < kEquipCount; ++i) _equips[static_cast<size_t>(i)] = EquipInfo(i);
    _isEquipLocks.fill(true);
    _isEquipLocks[0] = false;
    _globals = ReadGlobalValues();
    _haveMax = _globals.haveMax;
    _normalCreateMax = _globals.createMax;
    _normalTimeMax = _globals.timeMax;
    _normalChances = _globals.normalChances;
    _doubleMergeChances = _globals.doubleMergeChances;
    _normalCreateCur = _normalCreateMax;
    _normalTimeCur = _normalTimeMax;
    _equipHeroColor.assign(kHeroColorCount, 0);
    for (auto& c : _equipHeroColor) c = engine::random::Range(0, kHeroColorCount);
    _dicCollectionLevel.clear();
    using Table_Enums::EJobType;
    for (EJobType job : {EJobType::Knight, EJobType::Wizard, EJobType::Cleric, EJobType::Tank})
        _dicCollectionLevel[job] = 0;
}

// Reads the table afresh and changes no member, so RefreshGlobalValues can hold the result beside
// the old snapshot.
WeaponData::Globals WeaponData::ReadGlobalValues() {
    Globals g;
    g.haveMax = IntValue(101002);
    g.createMax = IntValue(101004);
    g.timeMax = FloatValue(101005);
    // The leading 0 shifts the table's values by one: key 101006 lands at index 1 and key 101011
    // at index 6, seven entries in all. The double-merge list has no such entry and starts at
    // index 0 with key 101012.
    g.normalChances = {0.0f};
    for (int32_t key = 101006; key <= 101011; ++key) g.normalChances.push_back(FloatValue(key));
    for (int32_t key = 101012; key <= 101019; ++key) g.doubleMergeChances.push_back(FloatValue(key));
    return g;
}

void WeaponData::RefreshGlobalValues() {
    // A changed value moves by its change, so what the laboratory levels added stays.
    const Globals now = ReadGlobalValues();
    // With a snapshot of 30, a current maximum of 40 and a new table value of 35, the maximum
    // becomes 45: the extra 10 is kept.
    if (now.haveMax != _globals.haveMax) _haveMax += now.haveMax - _globals.haveMax;
    if (now.createMax != _globals.createMax) {
        _normalCreateMax += now.createMax - _globals.createMax;
        // The inner max keeps the upper bound from falling below 0, because std::clamp is
        // undefined when its bounds are reversed.
        _normalCreateCur = std::clamp(_normalCreateCur, 0, std::max(0, _normalCreateMax));
    }
    if (now.timeMax != _globals.timeMax) {
        _normalTimeMax += now.timeMax - _globals.timeMax;
        _normalTimeCur = std::clamp(_normalTimeCur, 0.0, std::max(0.0, _normalTimeMax));
    }
    // Moves a list entry by entry, which needs all three lists to be the same length. If any
    // length differs, the new list is taken whole and whatever had been added to the old values is
    // dropped.
    auto shift = [](std::vector<float>& values, const std::vector<float>& was,
                    const std::vector<float>& now) {
        if (now == was) return;
        if (values.size() != was.size() || was.size() != now.size()) {
            values = now;
            return;
        }
        for (size_t i = 0; i < values.size(); ++i) values[i] += now[i] - was[i];
    };
    shift(_normalChances, _globals.normalChances, now.normalChances);
    shift(_doubleMergeChances, _globals.doubleMergeChances, now.doubleMergeChances);
    // Stored last, since each step above needs the old snapshot. A second call with an unchanged
    // table then finds no difference and adds nothing twice.
    _globals = now;
}

// Works from the stored snapshot and does not read the table again, so overrides count only once
// RefreshGlobalValues has taken them.
void WeaponData::ResetToGlobalValues() {
    _haveMax = _globals.haveMax;
    _normalCreateMax = _globals.createMax;
    _normalTimeMax = _globals.timeMax;
    _normalChances = _globals.normalChances;
    _doubleMergeChances = _globals.doubleMergeChances;
    _normalCreateCur = std::clamp(_normalCreateCur, 0, std::max(0, _normalCreateMax));
    _normalTimeCur = std::clamp(_normalTimeCur, 0.0, std::max(0.0, _normalTimeMax));
}

// The timer stands still while the stock is full. With a period of 10, a timer of 9.8 and a frame
// of 0.5 s at double speed, the timer reaches 10.8, one unit is made and 0.8 carries over to the
// next frame.
void WeaponData::Tick(double unscaleDeltaTime) {
    if (_normalCreateCur >= _normalCreateMax) return;
    _normalTimeCur += unscaleDeltaTime;
    if (GameData::Instance().pAbilityData().GetIsMakeSpeed2X()) _normalTimeCur += unscaleDeltaTime;
    if (_normalTimeCur > _normalTimeMax) {
        _normalCreateCur += 1;
        if (_normalCreateCur < _normalCreateMax) {
            _normalTimeCur -= _normalTimeMax;
        } else {
            // A full stock rests with a full timer, the same state that Init and CatchUpMaker
            // leave.
            _normalTimeCur = _normalTimeMax;
        }
    }
}

// With a period of 10, a timer of 35 and a stock of 3 out of 10, three units are made and 5
// seconds remain. From a stock of 9 the first unit fills it and the rest of the time is discarded.
void WeaponData::CatchUpMaker() {
    // A maker without a positive period makes nothing rather than spinning.
    if (_normalTimeMax <= 0) return;
    while (_normalTimeCur >= _normalTimeMax) {
        _normalTimeCur -= _normalTimeMax;
        _normalCreateCur += 1;
        if (_normalCreateCur >= _normalCreateMax) {
            _normalCreateCur = _normalCreateMax;
            _normalTimeCur = _normalTimeMax;
            // Needed to end the loop: the timer has just been set to the full period, which still
            // meets the loop condition.
            break;
        }
    }
}

// The flag is set before the seconds are looked at, so a first call with zero or negative time
// also uses up the turn. It still converts the periods already in the timer.
void WeaponData::CatchUpMakerAway(double seconds) {
    if (_isAwayCaughtUp) return;
    _isAwayCaughtUp = true;
    if (seconds > 0) _normalTimeCur += seconds;
    CatchUpMaker();
}

void WeaponData::Save(bson::Document& saveData) const {
    saveData.Set("normal_create_cur", _normalCreateCur);
    // Goes through float, so the stored time has only single precision although the field is a
    // double.
    saveData.Set("normal_time_cur", static_cast<double>(static_cast<float>(_normalTimeCur)));
}

// Both values are read before either is assigned, so a failed load leaves the stock and timer as
// they were. A bad weapon file does not make this fail.
engine::Status WeaponData::Load(const bson::Document& saveData, int32_t) {
    auto cur = bson::Get<int32_t>(saveData, "normal_create_cur");
    if (!cur) return engine::Status::Fail(cur.error());
    auto time = bson::Get<double>(saveData, "normal_time_cur");
    if (!time) return engine::Status::Fail(time.error());
    _normalCreateCur = **cur;
    _normalTimeCur = **time;
    LoadWeapons();
    return engine::Ok{};
}

void WeaponData::SaveWeapons() const {
    if (_saveFilePath.empty()) return;
    bson::Document doc;
    // An empty board writes no "pos" at all, and LoadWeapons then leaves the positions it already
    // holds in place.
    if (!_weapons.empty()) {
        // Keys in the order they first appear on the board, points in board order.
        std::vector<std::pair<int32_t, bson::Array>> lists;
        for (const auto& w : _weapons) {
            if (!w) continue;
            // A linear search instead of a map keeps the order of first appearance: keys 5, 3, 5
            // give a list for 5 with two points, then one for 3 with a single point.
            auto it = std::find_if(lists.begin(), lists.end(),
                                   [&](const auto& l) { return l.first == w->GetKey(); });
            if (it == lists.end()) it = lists.insert(lists.end(), {w->GetKey(), bson::Array{}});
            bson::Array point;
            point.emplace_back(static_cast<double>(w->pPos().x));
            point.emplace_back(static_cast<double>(w->pPos().y));
            it->second.emplace_back(std::move(point));
        }
        bson::Document pos;
        for (auto& [key, list] : lists) pos.Set(std::to_string(key), std::move(list));
        doc.Set("pos", std::move(pos));
    }
    bson::Array colors;
    // An empty slot writes 0 instead of being skipped, so the position in the array is the slot
    // number.
    for (const auto& slot : _equips) colors.emplace_back(slot.pWeapon() ? slot.pWeapon()->pHeroColor() : 0);
    doc.Set("hero_colors", std::move(colors));
    auto bytes = bson::Write(doc);
    if (!bytes) {
        engine::log::Error("WeaponData::SaveWeapons: " + bytes.error());
        return;
    }
    auto written = engine::platform::WriteFileAtomically(
        _saveFilePath, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!written) engine::log::Error("WeaponData::SaveWeapons: " + written.error());
}

// A missing file is normal and returns silently; the other failures are logged and leave the
// members untouched.
void WeaponData::LoadWeapons() {
    if (_saveFilePath.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(_saveFilePath, ec)) return;
    std::ifstream in(_saveFilePath, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets failbit without eofbit, so it is caught here instead of reaching the
    // parser as an empty buffer.
    if (!in.good() && !in.eof()) {
        engine::log::Error("WeaponData::LoadWeapons: cannot read " + _saveFilePath);
        return;
    }
    auto doc = bson::Read(bytes);
    if (!doc) {
        engine::log::Error("WeaponData::LoadWeapons: " + doc.error());
        return;
    }
    // Everything is checked before anything is taken.
    std::optional<Positions> positions;
    if (const auto* pos = doc->Find("pos")) {
        auto read = ReadPositions(*pos);
        if (!read) {
            engine::log::Error("WeaponData::LoadWeapons: " + read.error());
            return;
        }
        positions = std::move(*read);
    }
    // Works on a copy, so an error further down cannot leave the colours half replaced. The resize
    // guarantees six entries even if Init has not filled the list.
    std::vector<int32_t> colors = _equipHeroColor;
    colors.resize(kHeroColorCount, 0);
    if (const auto* value = doc->Find("hero_colors")) {
        const auto* list = value->If<bson::Array>();
        if (!list) {
            engine::log::Error("WeaponData::LoadWeapons: \"hero_colors\" is not an array");
            return;
        }
        // Entries missing or out of range keep the colours drawn at start-up.
        for (size_t i = 0; i < list->size() && i < colors.size(); ++i) {
            // Only a 32-bit integer counts; an entry of another type is passed over like one out
            // of range.
            const auto* c = (*list)[i].If<int32_t>();
            if (c && *c >= 0 && *c < kHeroColorCount) colors[i] = *c;
        }
    }
    if (positions) _weaponPositions = std::move(positions);
    _equipHeroColor = std::move(colors);
}
