#pragma once
// Suites that check the bundled content read the table files the build made.
#include <filesystem>

#include "fixtures/CleanWorld.h"

namespace tables_test {

// The build tree's resources/Tables.
std::filesystem::path BuiltTables();

// Loads every table from the built files; other resources stay out of reach.
class BuiltTablesTest : public testing_support::CleanWorld {
protected:
    void SetUp() override;
};

}  // namespace tables_test
