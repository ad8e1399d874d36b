#pragma once
// Rows of the bundled table sources (data/tables), read once per table: the same
// content the client's built tables come from, so prices and lists agree.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver::tables {

// The rows of "<table>.json", in file order; an empty array (and one log line) when
// the file is missing or unreadable.
const nlohmann::json& Rows(std::string_view table);

// `_value1` of a row of _101_global_value; none when the row or the file is missing.
std::optional<std::int64_t> GlobalValue1(std::int64_t key);

// `_value2` of a row of _101_global_value (the float the client reads); none when the
// row or the file is missing.
std::optional<double> GlobalValue2(std::int64_t key);

// The first cell of every row of "<table>.csv" after its header, in file order; empty
// (and one log line) when the file is missing.
const std::vector<std::string>& FirstColumn(std::string_view table);
// Every row of "<table>.csv" after its header, cells in column order; empty (and one
// log line) when the file is missing.
const std::vector<std::vector<std::string>>& CsvRows(std::string_view table);
// An integer (or boolean) cell of a row; none when absent or of another kind.
std::optional<std::int64_t> Int(const nlohmann::json& row, const char* column);
// The first row of "<table>.json" whose integer `column` is `value`; none without one.
const nlohmann::json* RowWhere(std::string_view table, const char* column, std::int64_t value);

}  // namespace devserver::tables
