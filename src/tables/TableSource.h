#pragma once
// The readable source form of a table (data/tables): JSON or CSV with the column
// names, read into and written from the live table through its schema. Used by
// tools/tablegen, which then writes the table with the loader's own writer.
//
// JSON: an array of objects, one per row, members named by columns. CSV: a header
// line of column names, then one line per row (RFC 4180 quoting). A column left
// out (or an empty CSV cell) keeps the row's default: zero, false, empty text.
// Enumeration columns take a member name or a number; an array column takes a
// JSON array, or in CSV its elements separated by ";", exactly as many as declared.
#include <string>
#include <string_view>

#include "engine/base/Result.h"

class TableLoaderBase;

namespace tables {

enum class SourceFormat { Json, Csv };

// Replaces the table's rows by the source's. Errors name the file, the row
// (counted from 1) and the column: an unknown column, a value of the wrong kind
// or out of range, a repeated key.
engine::Status ReadSource(TableLoaderBase& loader, std::string_view text, SourceFormat format,
                          std::string_view fileName);

// The source form of the table's rows, every column, in list order.
engine::Result<std::string> WriteSource(const TableLoaderBase& loader, SourceFormat format);

}  // namespace tables
