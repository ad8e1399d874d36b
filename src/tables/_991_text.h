#pragma once
// Every player-facing text in thirteen languages; the language columns are not in ELanguage order.
#include "tables/TableFamily.h"

#define _991_text_COLUMNS(X)    \
    X(_key, int32_t)            \
    X(_table, int32_t)          \
    X(_index, int32_t)          \
    X(_korean, std::string)     \
    X(_english, std::string)    \
    X(_japanese, std::string)   \
    X(_S_Chinese, std::string)  \
    X(_T_Chinese, std::string)  \
    X(_vietnamese, std::string) \
    X(_thai, std::string)       \
    X(_German, std::string)     \
    X(_Russian, std::string)    \
    X(_Italian, std::string)    \
    X(_French, std::string)     \
    X(_Spanish, std::string)    \
    X(_Portuguese, std::string)

class _991_text : public TableStore<_991_text, int32_t> {
public:
    static constexpr const char* kName = "_991_text";
    struct Values {
        _991_text_COLUMNS(TABLE_FIELD)
    };
};

class _991_text_Loader final : public TableLoader<_991_text> {
public:
    _991_text_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_991_text>;
