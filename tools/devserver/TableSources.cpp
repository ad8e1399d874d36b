/*
 * Loads the bundled JSON and CSV table sources on first use and answers lookups from memory. Each
 * reader keeps its results in a static map inside the function, so it reads a given table once per
 * process, and a table that failed to load stays empty until a restart. The two global-value
 * getters share one map by key, while RowWhere scans Rows and compares cells through Int. Returned
 * references and row pointers lead into these caches, which drop no entry once it is added.
 */
#include "TableSources.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace devserver::tables {

namespace {

std::string SourcePath(std::string_view file) {
    return std::string(DEVSERVER_TABLE_SOURCES) + "/" + std::string(file);
}

// An empty line gives no cells and an empty cell after the last comma is lost: "1,,3" gives three
// cells, "1,2," only two. Callers must therefore check an index against the size of each row.
std::vector<std::string> SplitCsvLine(const std::string& line) {
    // The global values hold plain numbers: no quoted cells.
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    return cells;
}

struct GlobalRow {
    std::int64_t value1 = 0;
    // Empty when the cell is absent or not a number, which is different from a stored 0.
    std::optional<double> value2;
};

std::map<std::int64_t, GlobalRow> ReadGlobalValues() {
    std::map<std::int64_t, GlobalRow> values;
    std::ifstream in(SourcePath("_101_global_value.csv"));
    std::string line;
    if (!in || !std::getline(in, line)) {
        engine::log::Warning("devserver: no global values at " + SourcePath("_101_global_value.csv"));
        return values;
    }
    const auto header = SplitCsvLine(line);
    // The header's size stands for a column not found. With three header cells and no "_value2",
    // value2At stays 3, so a three-cell row fails the bounds check and keeps no second value.
    size_t keyAt = header.size(), valueAt = header.size(), value2At = header.size();
    for (size_t i = 0; i < header.size(); ++i) {
        if (header[i] == "_key") keyAt = i;
        if (header[i] == "_value1") valueAt = i;
        if (header[i] == "_value2") value2At = i;
    }
    while (std::getline(in, line)) {
        const auto cells = SplitCsvLine(line);
        if (keyAt >= cells.size() || valueAt >= cells.size()) continue;
        try {
            GlobalRow row;
            row.value1 = std::stoll(cells[valueAt]);
            if (value2At < cells.size()) {
                try {
                    row.value2 = std::stod(cells[value2At]);
                } catch (const std::exception&) {
                    // The row's first value stands on its own.
                }
            }
            // The key is parsed before the map is touched, so a bad key adds nothing. When a key
            // repeats, the later row wins.
            values[std::stoll(cells[keyAt])] = row;
        } catch (const std::exception&) {
            // A row that is not plain numbers is no value of ours.
        }
    }
    return values;
}

}  // namespace

const nlohmann::json& Rows(std::string_view table) {
    static std::map<std::string, nlohmann::json, std::less<>> cache;
    if (auto it = cache.find(table); it != cache.end()) return it->second;
    nlohmann::json rows = nlohmann::json::array();
    const std::string path = SourcePath(std::string(table) + ".json");
    std::ifstream in(path);
    // With exceptions off, a missing file or broken text comes back as a discarded value, which is
    // no array and so ends in the warning below.
    auto parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_array()) {
        rows = std::move(parsed);
    } else {
        engine::log::Warning("devserver: no rows for " + std::string(table) + " at " + path);
    }
    // An empty result is cached too, so a bad table logs once. Adding further tables does not move
    // the entries of a std::map, so references handed out earlier stay valid.
    return cache.emplace(std::string(table), std::move(rows)).first->second;
}

namespace {

const std::map<std::int64_t, GlobalRow>& GlobalValues() {
    static const std::map<std::int64_t, GlobalRow> values = ReadGlobalValues();
    return values;
}

}  // namespace

std::optional<std::int64_t> GlobalValue1(std::int64_t key) {
    auto it = GlobalValues().find(key);
    if (it == GlobalValues().end()) return std::nullopt;
    return it->second.value1;
}

std::optional<double> GlobalValue2(std::int64_t key) {
    auto it = GlobalValues().find(key);
    if (it == GlobalValues().end()) return std::nullopt;
    return it->second.value2;
}

// Rows with an empty first cell are left out, so an index here need not match the same index in
// CsvRows.
const std::vector<std::string>& FirstColumn(std::string_view table) {
    static std::map<std::string, std::vector<std::string>, std::less<>> cache;
    if (auto it = cache.find(table); it != cache.end()) return it->second;
    std::vector<std::string> cells;
    const std::string path = SourcePath(std::string(table) + ".csv");
    std::ifstream in(path);
    std::string line;
    // The condition also reads the header away; if that fails, the loop below finds a failed
    // stream and adds nothing.
    if (!in || !std::getline(in, line))
        engine::log::Warning("devserver: no rows for " + std::string(table) + " at " + path);
    while (std::getline(in, line)) {
        const auto row = SplitCsvLine(line);
        if (!row.empty() && !row[0].empty()) cells.push_back(row[0]);
    }
    return cache.emplace(std::string(table), std::move(cells)).first->second;
}

const std::vector<std::vector<std::string>>& CsvRows(std::string_view table) {
    static std::map<std::string, std::vector<std::vector<std::string>>, std::less<>> cache;
    if (auto it = cache.find(table); it != cache.end()) return it->second;
    std::vector<std::vector<std::string>> rows;
    const std::string path = SourcePath(std::string(table) + ".csv");
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line))
        engine::log::Warning("devserver: no rows for " + std::string(table) + " at " + path);
    // Blank lines are dropped here, and a kept row can still be shorter than the header.
    while (std::getline(in, line))
        if (auto row = SplitCsvLine(line); !row.empty()) rows.push_back(std::move(row));
    return cache.emplace(std::string(table), std::move(rows)).first->second;
}

// A number written as 3.0 is a float to the parser and gives none; true gives 1.
std::optional<std::int64_t> Int(const nlohmann::json& row, const char* column) {
    auto it = row.find(column);
    if (it == row.end()) return std::nullopt;
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    if (it->is_number_integer()) return it->get<std::int64_t>();
    return std::nullopt;
}

// An empty optional never equals a number, so a row without the column is passed over even when
// `value` is 0.
const nlohmann::json* RowWhere(std::string_view table, const char* column, std::int64_t value) {
    for (const auto& row : Rows(table))
        if (Int(row, column) == value) return &row;
    return nullptr;
}

}  // namespace devserver::tables
