#pragma once
// The registry of the 66 table loaders, in the order of every load of all tables.
#include <memory>
#include <string_view>
#include <vector>

#include "core/GenericSingleton.h"

class TableLoaderBase;

class TableLoaderList : public GenericSingleton<TableLoaderList> {
public:
    TableLoaderList();
    ~TableLoaderList();

    std::vector<std::unique_ptr<TableLoaderBase>> Tables;

    // The loader whose table name (file name without ".bytes") is exactly `name`, or none.
    TableLoaderBase* Find(std::string_view name) const;
};
