/*
 * Finds the directory that holds the built table files and, before each test of the fixture, reads
 * the listed tables from it in turn. Set-up stops at the first table that cannot be read.
 */
#include "BuiltTables.h"

#include <cstdlib>

#include "engine/resources/Resources.h"
#include "tables/TableFamily.h"
#include "tables/TableLoaderList.h"

namespace tables_test {

std::filesystem::path BuiltTables() {
    namespace fs = std::filesystem;
    if (const char* binary = std::getenv("CLIENT_BINARY_DIR"))
        return fs::path(binary) / "resources" / "Tables";
    // Without the variable, the directory is looked for beside the running executable, whose path
    // Linux gives through this link.
    return fs::read_symlink("/proc/self/exe").parent_path() / "resources" / "Tables";
}

void BuiltTablesTest::SetUp() {
    CleanWorld::SetUp();
    engine::resources::SetRoot(TempDir() / "no-resources");
    const auto dir = BuiltTables();
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    for (const auto& loader : TableLoaderList::Instance().Tables) {
        auto read = loader->ReadTbl(dir.string());
        ASSERT_TRUE(read.ok()) << loader->TableName() << ": " << read.error();
    }
}

}  // namespace tables_test
