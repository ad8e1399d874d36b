/*
 * Converts the rows of a table from and to readable JSON or CSV text, led by the table's column
 * schema. ReadSource empties the table and hands the text to the JSON or the CSV reader; both
 * append a row, fill its columns and then index it. CSV cells are first turned into JSON values,
 * so FillColumn and FromJson check type and range for both formats. The first fault ends the
 * reading with a message that names file, row and column where they are known. WriteSource goes
 * the other way: each element becomes a JSON value, which is dumped as it is or turned into a CSV
 * cell.
 */
#include "tables/TableSource.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/Format.h"
#include "engine/base/Text.h"
#include "engine/data/Json.h"
#include "tables/TableFamily.h"

namespace tables {
namespace {

using engine::json::OrderedJson;

// The place a fault is reported at. Rows count from 1, and the CSV header is not counted. The
// texts are views, so a Where must not outlive the file name and the column names it points to.
struct Where {
    std::string_view file;
    size_t row = 0;
    std::string_view column;

    // With row 3 and column "a" of file "t.csv" the message starts "t.csv: row 3, column a: ". An
    // empty column leaves that part out, for faults of a whole row.
    engine::Status Fail(const std::string& why) const {
        std::string at = std::string(file) + ": row " + std::to_string(row);
        if (!column.empty()) at += ", column " + std::string(column);
        return engine::Status::Fail(at + ": " + why);
    }
};

// The element must really be a T; callers ensure this by choosing T from the column's Word.
template <class T>
void Put(void* element, T value) {
    *static_cast<T*>(element) = value;
}

// Compares in int64_t, so it suits only types whose limits fit in one. For int8_t, 300 is above
// 127: the result is false and the element stays untouched.
template <class T>
bool IntFrom(int64_t v, void* element) {
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        v > static_cast<int64_t>(std::numeric_limits<T>::max()))
        return false;
    Put<T>(element, static_cast<T>(v));
    return true;
}

// An integer into an element of an integer word; false when out of range.
bool StoreInteger(Word word, int64_t v, void* element) {
    // A new integer word needs a case here and in LoadInteger. IsIntegerWord would already accept
    // it, and without the cases each value would be refused as out of range and read back as 0.
    switch (word) {
        case Word::Int8:
            return IntFrom<int8_t>(v, element);
        case Word::UInt8:
            return IntFrom<uint8_t>(v, element);
        case Word::Int16:
            return IntFrom<int16_t>(v, element);
        case Word::UInt16:
            return IntFrom<uint16_t>(v, element);
        case Word::Int32:
            return IntFrom<int32_t>(v, element);
        case Word::UInt32:
            return IntFrom<uint32_t>(v, element);
        case Word::Int64:
            Put<int64_t>(element, v);
            return true;
        default:
            return false;
    }
}

// Decided by exclusion: whatever is not a float, a bool or a text counts as an integer, enum
// columns with an integer word included.
bool IsIntegerWord(Word w) {
    return w != Word::Float32 && w != Word::Float64 && w != Word::Bool8 && w != Word::String;
}

// Each supported word widens to int64_t without loss, so one type serves both the key shown in
// messages and the written value.
int64_t LoadInteger(Word word, const void* element) {
    switch (word) {
        case Word::Int8:
            return *static_cast<const int8_t*>(element);
        case Word::UInt8:
            return *static_cast<const uint8_t*>(element);
        case Word::Int16:
            return *static_cast<const int16_t*>(element);
        case Word::UInt16:
            return *static_cast<const uint16_t*>(element);
        case Word::Int32:
            return *static_cast<const int32_t*>(element);
        case Word::UInt32:
            return *static_cast<const uint32_t*>(element);
        case Word::Int64:
            return *static_cast<const int64_t*>(element);
        default:
            return 0;
    }
}

// Used for error messages only. An enum column names both forms it takes, since a number is
// accepted there as well as a member name.
std::string Expected(const ColumnInfo& c) {
    std::string what = c.enumInfo ? "a member of " + std::string(c.enumInfo->type) + " or an int32"
                                  : std::string(WordName(c.word));
    return what;
}

// Stores a number or text (as JSON) into one element.
std::string FromJson(const ColumnInfo& c, const OrderedJson& v, void* element) {
    // Returns an empty string on success and the reason otherwise. An enum member is stored as its
    // position in the names, so with names A, B, C the text "C" stores 2. The comparison is exact,
    // including case.
    if (c.enumInfo && v.is_string()) {
        const auto& names = c.enumInfo->names;
        const auto& name = v.get_ref<const std::string&>();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) {
                Put<int32_t>(element, static_cast<int32_t>(i));
                return {};
            }
        return "\"" + name + "\" is no member of " + std::string(c.enumInfo->type);
    }
    // An enum column given a number arrives here too, so a number without a member name is
    // accepted if it fits the word.
    if (IsIntegerWord(c.word)) {
        // A number written with a fraction, even 3.0, is a floating-point value in JSON and is
        // refused rather than rounded.
        if (!v.is_number_integer()) return "expected " + Expected(c) + ", got " + engine::json::Dump(v);
        // This must come before the read as int64_t: 9223372036854775808 is one above INT64_MAX
        // and would turn negative there, then pass as a valid value of an Int64 column.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            return engine::json::Dump(v) + " is out of range for " + std::string(WordName(c.word));
        if (!StoreInteger(c.word, v.get<int64_t>(), element))
            return engine::json::Dump(v) + " is out of range for " + std::string(WordName(c.word));
        return {};
    }
    switch (c.word) {
        case Word::Float32:
        case Word::Float64: {
            double d = 0;
            if (v.is_number()) {
                d = v.get<double>();
            } else if (v.is_string() && (v == "NaN" || v == "Infinity" || v == "-Infinity")) {
                d = v == "NaN" ? std::numeric_limits<double>::quiet_NaN()
                               : (v == "Infinity" ? 1 : -1) * std::numeric_limits<double>::infinity();
            } else {
                return "expected a number, got " + engine::json::Dump(v);
            }
            if (c.word == Word::Float32) {
                // Only finite values are held to the float range: 1e39 is refused, while an
                // infinity or NaN that was asked for by name passes.
                if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                    return engine::json::Dump(v) + " is out of range for float32";
                Put<float>(element, static_cast<float>(d));
            } else {
                Put<double>(element, d);
            }
            return {};
        }
        case Word::Bool8:
            if (!v.is_boolean()) return "expected true or false, got " + engine::json::Dump(v);
            Put<bool>(element, v.get<bool>());
            return {};
        case Word::String:
            if (!v.is_string()) return "expected a text, got " + engine::json::Dump(v);
            *static_cast<TableText*>(element) = v.get<std::string>();
            return {};
        default:
            return "unsupported column";
    }
}

// The value of a text cell as JSON, so both forms share one set of checks.
std::string CellToJson(const ColumnInfo& c, std::string_view cell, OrderedJson& out) {
    // Text is taken as it stands, so "007" keeps its zeros and an empty cell is an empty text.
    if (c.word == Word::String) {
        out = std::string(cell);
        return {};
    }
    // Cells also accept 1, 0 and the capitalized words, while a JSON source must use true or false
    // itself.
    if (c.word == Word::Bool8) {
        if (cell == "true" || cell == "True" || cell == "1")
            out = true;
        else if (cell == "false" || cell == "False" || cell == "0")
            out = false;
        else
            return "expected true or false, got \"" + std::string(cell) + "\"";
        return {};
    }
    if (IsIntegerWord(c.word)) {
        int64_t v = 0;
        const char* end = cell.data() + cell.size();
        // The whole cell must be the number: "12x" stops before the x and fails the p == end test.
        // from_chars also takes no leading space or plus sign. Only the int64_t range is checked
        // here; 300 for an Int8 column passes and is refused later by StoreInteger.
        auto [p, ec] = std::from_chars(cell.data(), end, v);
        if (ec == std::errc() && p == end) {
            out = v;
            return {};
        }
        // Tested before the enum case, so that a number that is too large is not reported as an
        // unknown member.
        if (ec == std::errc::result_out_of_range)
            return "\"" + std::string(cell) + "\" is out of range for " + std::string(WordName(c.word));
        // Anything else in an enum column is passed on as a text, and FromJson decides whether it
        // is a member name.
        if (c.enumInfo) {
            out = std::string(cell);
            return {};
        }
        return "expected " + Expected(c) + ", got \"" + std::string(cell) + "\"";
    }
    // Only the float words are left at this point. The special values stay texts, the form
    // FromJson recognizes.
    if (cell == "NaN" || cell == "Infinity" || cell == "-Infinity") {
        out = std::string(cell);
        return {};
    }
    double d = 0;
    if (!engine::text::TryParse(cell, d)) return "expected a number, got \"" + std::string(cell) + "\"";
    out = d;
    return {};
}

// Returns the reason of a failure, or an empty string. An array must have exactly the column's
// count of elements. Element i lies i * stride bytes after the first: with a stride of 4, the
// third is at byte 8. Messages count elements from 1.
std::string FillColumn(const ColumnInfo& c, const OrderedJson& v, void* row) {
    char* first = static_cast<char*>(c.field(row));
    if (!c.isArray) return FromJson(c, v, first);
    if (!v.is_array() || v.size() != c.count)
        return "expected an array of " + std::to_string(c.count) + " elements, got " + engine::json::Dump(v);
    for (size_t i = 0; i < c.count; ++i)
        if (auto why = FromJson(c, v[i], first + i * c.stride); !why.empty())
            return "element " + std::to_string(i + 1) + ": " + why;
    return {};
}

// Names must match exactly. The result points into the schema's column list, which lets ReadCsv
// recognize a repeated column by comparing pointers.
const ColumnInfo* FindColumn(const TableSchema& schema, std::string_view name) {
    for (const auto& c : schema.columns)
        if (c.name == name) return &c;
    return nullptr;
}

// Call it only after the row's columns are filled, because the key is read from the row. The first
// column of the schema is the key; the copy of the place names it in the message, whichever column
// was filled last.
engine::Status IndexRow(const TableSchema& schema, void* row, const Where& at) {
    if (schema.index(row).ok()) return engine::Ok{};
    Where key = at;
    key.column = schema.columns.front().name;
    const auto& c = schema.columns.front();
    const void* k = c.field(row);
    std::string shown = schema.stringKey ? "\"" + static_cast<const TableText*>(k)->str() + "\""
                                         : std::to_string(LoadInteger(c.word, k));
    return key.Fail("repeated key " + shown);
}

// Columns may come in any order and may be left out; one that is left out keeps what append gave
// the row. An unknown name is a fault, so a misspelled column cannot pass unnoticed.
engine::Status ReadJson(const TableSchema& schema, std::string_view text, std::string_view file) {
    auto parsed = engine::json::ParseOrdered(text);
    if (!parsed.ok()) return engine::Status::Fail(std::string(file) + ": " + parsed.error());
    if (!parsed->is_array()) return engine::Status::Fail(std::string(file) + ": expected an array of rows");
    size_t n = 0;
    for (const auto& item : *parsed) {
        // The counter is raised first, so the first object is row 1.
        Where at{file, ++n, {}};
        if (!item.is_object()) return at.Fail("expected an object of columns");
        void* row = schema.append();
        for (const auto& [name, value] : item.items()) {
            at.column = name;
            const auto* c = FindColumn(schema, name);
            if (!c) return at.Fail("no such column in " + std::string(schema.table));
            if (auto why = FillColumn(*c, value, row); !why.empty()) return at.Fail(why);
        }
        if (auto indexed = IndexRow(schema, row, at); !indexed.ok()) return indexed;
    }
    return engine::Ok{};
}

// RFC 4180 records; a quoted cell may hold commas, quotes ("") and line breaks.
engine::Result<std::vector<std::vector<std::string>>> ParseCsv(std::string_view text, std::string_view file) {
    using R = engine::Result<std::vector<std::vector<std::string>>>;
    // Drops a UTF-8 byte order mark. Left in, it would become part of the first header name, and
    // FindColumn would not find that column.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string cell;
    // cellStarted tells an opening quote from an ordinary one: in ab"c the cell has already begun,
    // so the quote is kept as a character.
    bool quoted = false, cellStarted = false;
    size_t line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '"') {
                // Two quotes inside a quoted cell stand for one, so "a""b" reads as a"b; the extra
                // step skips the second. A single quote ends the quoted part.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Breaks inside a quoted cell belong to its text but still count as lines, which
                // keeps the line number in the error message right.
                if (ch == '\n') ++line;
                cell += ch;
            }
            continue;
        }
        if (ch == '"' && !cellStarted) {
            quoted = cellStarted = true;
        } else if (ch == ',') {
            record.push_back(std::move(cell));
            // A moved-from string has no specified content, so it must be cleared before the next
            // cell is collected.
            cell.clear();
            cellStarted = false;
        } else if (ch == '\r' || ch == '\n') {
            // Takes CR LF as one break; otherwise the LF would count as a second line. A CR on its
            // own ends the record too.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            record.push_back(std::move(cell));
            cell.clear();
            cellStarted = false;
            // A blank line gives a record with one empty cell and is dropped, so it neither
            // becomes a row nor counts in the row numbers of later messages.
            if (!(record.size() == 1 && record[0].empty())) records.push_back(std::move(record));
            record.clear();
            ++line;
        } else {
            cell += ch;
            cellStarted = true;
        }
    }
    // The line named is the one reached at the end of the text, not the one where the quote was
    // opened.
    if (quoted)
        return R::Fail(std::string(file) + ": line " + std::to_string(line) +
                       ": a quoted cell is not closed");
    // Keeps a last line that has no line break. Text ending in "a," has an empty last cell:
    // cellStarted is false then, but the record already holds "a".
    if (cellStarted || !record.empty()) {
        record.push_back(std::move(cell));
        records.push_back(std::move(record));
    }
    return records;
}

engine::Status ReadCsv(const TableSchema& schema, std::string_view text, std::string_view file) {
    // Checked before ParseCsv, which works byte by byte. That suits valid UTF-8, where no byte of
    // a longer character equals a comma, a quote or a line break.
    if (!engine::text::IsValidUtf8(text)) return engine::Status::Fail(std::string(file) + ": not UTF-8");
    auto records = ParseCsv(text, file);
    if (!records.ok()) return engine::Status::Fail(records.error());
    if (records->empty()) return engine::Status::Fail(std::string(file) + ": no header line");
    const auto& header = records->front();
    // Holds the schema column for each cell position, so the file may order its columns freely and
    // leave some out.
    std::vector<const ColumnInfo*> columns;
    for (const auto& name : header) {
        const auto* c = FindColumn(schema, name);
        if (!c)
            return engine::Status::Fail(std::string(file) + ": header: no column " + name + " in " +
                                        std::string(schema.table));
        // Without this check, the later of two cells for one column would silently replace the
        // earlier.
        for (const auto* seen : columns)
            if (seen == c)
                return engine::Status::Fail(std::string(file) + ": header: column " + name + " twice");
        columns.push_back(c);
    }
    // Record 0 is the header, so r is also the number of the data row, counted from 1.
    for (size_t r = 1; r < records->size(); ++r) {
        const auto& cells = (*records)[r];
        Where at{file, r, {}};
        // Comes before append, so a record of the wrong length adds no row.
        if (cells.size() != columns.size())
            return at.Fail("expected " + std::to_string(columns.size()) + " cells, got " +
                           std::to_string(cells.size()));
        void* row = schema.append();
        for (size_t i = 0; i < cells.size(); ++i) {
            const ColumnInfo& c = *columns[i];
            at.column = c.name;
            // An empty cell leaves a number, bool or enum column as append made it; a text column
            // goes on and stores the empty text.
            if (cells[i].empty() && c.word != Word::String) continue;
            OrderedJson value;
            if (c.isArray) {
                value = OrderedJson::array();
                // The elements of an array share one cell: "1; 2;3" gives 1, 2 and 3, since the
                // spaces around each part are trimmed. FillColumn then checks their count.
                for (const auto& part : engine::text::SplitOn(cells[i], ";")) {
                    OrderedJson element;
                    if (auto why = CellToJson(c, engine::text::Trim(part), element); !why.empty())
                        return at.Fail(why);
                    value.push_back(std::move(element));
                }
            } else if (auto why = CellToJson(c, cells[i], value); !why.empty()) {
                return at.Fail(why);
            }
            if (auto why = FillColumn(c, value, row); !why.empty()) return at.Fail(why);
        }
        if (auto indexed = IndexRow(schema, row, at); !indexed.ok()) return indexed;
    }
    return engine::Ok{};
}

// A float as its shortest round-trip text reads back as a short JSON number.
OrderedJson FloatJson(double d, bool single) {
    // These texts are the ones FromJson accepts for a float column, so the special values can be
    // read back.
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Without the detour through text, the float 0.1 would be widened and written as
    // 0.10000000149011612. Its short text "0.1" parses to the double that is written as 0.1.
    const std::string text =
        single ? engine::text::ToString(static_cast<float>(d)) : engine::text::ToString(d);
    double parsed = 0;
    return engine::text::TryParse(text, parsed) ? OrderedJson(parsed) : OrderedJson(d);
}

OrderedJson ElementJson(const ColumnInfo& c, const void* element) {
    // An enum is written by member name, or as a plain number when it lies outside the names;
    // FromJson reads both forms.
    if (c.enumInfo) {
        const int32_t n = *static_cast<const int32_t*>(element);
        if (n >= 0 && static_cast<size_t>(n) < c.enumInfo->names.size())
            return std::string(c.enumInfo->names[static_cast<size_t>(n)]);
        return n;
    }
    switch (c.word) {
        case Word::Float32:
            return FloatJson(*static_cast<const float*>(element), true);
        case Word::Float64:
            return FloatJson(*static_cast<const double*>(element), false);
        case Word::Bool8:
            return *static_cast<const bool*>(element);
        case Word::String:
            return static_cast<const TableText*>(element)->str();
        default:
            return LoadInteger(c.word, element);
    }
}

// The counterpart of FillColumn, with the same steps of stride bytes, so an array column comes out
// with its full count of elements.
OrderedJson ColumnJson(const ColumnInfo& c, void* row) {
    const char* first = static_cast<const char*>(c.field(row));
    if (!c.isArray) return ElementJson(c, first);
    OrderedJson array = OrderedJson::array();
    for (size_t i = 0; i < c.count; ++i) array.push_back(ElementJson(c, first + i * c.stride));
    return array;
}

// Gives the plain cell text, without CSV quoting. Strings are returned directly because Dump would
// put JSON quotes around them. An array of 1, 2 and 3 becomes 1;2;3, the form ReadCsv splits.
std::string CsvText(const OrderedJson& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_array()) {
        std::string joined;
        for (const auto& e : v) joined += (joined.empty() ? "" : ";") + CsvText(e);
        return joined;
    }
    return engine::json::Dump(v);
}

// Quotes a cell only when it holds a character that ParseCsv treats as structure, and doubles the
// quotes inside it: a"b is written as "a""b".
std::string CsvCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char ch : text) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return quoted + "\"";
}

}  // namespace

// Replaces the table's content with the rows of the text; nothing is merged with what was loaded
// before.
engine::Status ReadSource(TableLoaderBase& loader, std::string_view text, SourceFormat format,
                          std::string_view fileName) {
    const TableSchema* schema = loader.Schema();
    if (!schema) return engine::Status::Fail(std::string(fileName) + ": the table has no columns");
    if (schema->columnsPending)
        return engine::Status::Fail(std::string(fileName) + ": the columns of " + std::string(schema->table) +
                                    " are not declared yet");
    // Done after the schema checks, so a table refused there keeps its rows. Once past this point
    // a fault does not bring them back: the table holds what was read up to the fault.
    schema->clear();
    return format == SourceFormat::Json ? ReadJson(*schema, text, fileName)
                                        : ReadCsv(*schema, text, fileName);
}

engine::Result<std::string> WriteSource(const TableLoaderBase& loader, SourceFormat format) {
    using R = engine::Result<std::string>;
    const TableSchema* schema = loader.Schema();
    if (!schema) return R::Fail("the table has no columns");
    const size_t rows = schema->rowCount();
    if (format == SourceFormat::Json) {
        OrderedJson out = OrderedJson::array();
        for (size_t r = 0; r < rows; ++r) {
            OrderedJson item = OrderedJson::object();
            // Columns are added in schema order and the ordered JSON type keeps it, so the same
            // rows give the same text each time.
            for (const auto& c : schema->columns) item[std::string(c.name)] = ColumnJson(c, schema->rowAt(r));
            out.push_back(std::move(item));
        }
        // The outer array is put together by hand so that each row gets a line of its own. The
        // last row takes no comma, and a table without rows gives just the two brackets.
        std::string text = "[\n";
        for (size_t r = 0; r < out.size(); ++r)
            text += "  " + engine::json::Dump(out[r]) + (r + 1 < out.size() ? ",\n" : "\n");
        return text + "]\n";
    }
    // The header is written even when there are no rows, since ReadCsv refuses a text without a
    // header line.
    std::string text;
    for (size_t i = 0; i < schema->columns.size(); ++i)
        text += (i ? "," : "") + CsvCell(std::string(schema->columns[i].name));
    text += "\n";
    for (size_t r = 0; r < rows; ++r) {
        for (size_t i = 0; i < schema->columns.size(); ++i)
            text += (i ? "," : "") + CsvCell(CsvText(ColumnJson(schema->columns[i], schema->rowAt(r))));
        text += "\n";
    }
    return text;
}

}  // namespace tables
