// The table reader on any bytes: the first byte picks one of the registered
// tables, the second whether the rest is a cipher text (ReadTbl) or the plain
// form (DecodeRows). No input may crash it, and rows it accepts must write back
// to bytes that read to the same rows.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Log.h"
#include "tables/TableFamily.h"
#include "tables/TableLoaderList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::SetConsoleLevel(engine::log::Level::Exception), true);
    (void)quiet;
    if (size < 2) return 0;
    auto& tables = TableLoaderList::Instance().Tables;
    TableLoaderBase& loader = *tables[data[0] % tables.size()];
    const std::span<const uint8_t> payload(data + 2, size - 2);
    const bool ok = (data[1] & 1) ? loader.ReadTbl(payload).ok() : loader.DecodeRows(payload).ok();
    if (!ok) return 0;
    auto first = loader.EncodeRows();
    if (!first.ok()) __builtin_trap();
    if (!loader.DecodeRows(*first).ok()) __builtin_trap();
    auto second = loader.EncodeRows();
    if (!second.ok() || *second != *first) __builtin_trap();
    return 0;
}
