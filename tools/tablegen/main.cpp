// tablegen: the table sources of data/tables to encrypted table files, and back.
//
//   tablegen build --out <resource root> <source>...   writes Tables/ and TextAssets/
//   tablegen dump <file.bytes> [--csv]                  prints the rows as a source
//   tablegen new-key-text                               prints a fresh key text
//
// A source is named after its table (_991_text.json, _101_global_value.csv).
// build checks every source before it writes anything, and removes table
// files that no longer have a source, so the folders match data/tables.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/AESCrypto.h"
#include "core/StringUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "tables/TableFamily.h"
#include "tables/TableLoaderList.h"
#include "tables/TableSource.h"
#include "tables/_992_StringFilter_Curse.h"
#include "tables/_992_StringFilter_Name.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::cerr << "usage: tablegen build --out <resource root> <source>...\n"
                 "       tablegen dump <file.bytes> [--csv]\n"
                 "       tablegen new-key-text\n";
    // Exit code 2 marks a wrong command line; Build and Dump return 1 when the work itself fails.
    return 2;
}

// Rows the text filters could not use: each is reported with its row (counted from 1).
std::vector<std::string> FilterRowProblems(const std::string& table, const std::string& file) {
    // Looks at the tables' shared row lists, not at the source text, so it has to run after
    // ReadSource has succeeded for that table. Tables other than the two filters give an empty
    // list.
    std::vector<std::string> problems;
    auto report = [&](size_t index, const std::string& key, const std::string& problem) {
        // An empty problem text means the row is usable. Index 0 is reported as row 1.
        if (!problem.empty())
            problems.push_back(file + ": row " + std::to_string(index + 1) + ", word \"" + key +
                               "\": " + problem);
    };
    if (table == _992_StringFilter_Curse::kName) {
        const auto& rows = _992_StringFilter_Curse::_list();
        for (size_t i = 0; i < rows.size(); ++i)
            report(i, rows[i]->_key, StringUtils::CurseRowProblem(rows[i]->_key, rows[i]->_to));
    } else if (table == _992_StringFilter_Name::kName) {
        const auto& rows = _992_StringFilter_Name::_list();
        for (size_t i = 0; i < rows.size(); ++i)
            report(i, rows[i]->_key, StringUtils::NameRowProblem(rows[i]->_key));
    }
    return problems;
}

bool ReadText(const fs::path& path, std::string& out) {
    // Binary mode keeps line endings as they are in the file. When the open fails, out is left
    // untouched.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // For an empty file this sets the fail bit on s, not on in; the text is then empty and the
    // read still counts as a success.
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Works in two passes: the first turns each source into cipher bytes held in memory, the second
// touches the disk and runs only if no source was refused. A refused source is counted and
// skipped, so one run reports the problems of all sources.
int Build(const fs::path& out, const std::vector<fs::path>& sources) {
    auto& registry = TableLoaderList::Instance();
    // The keys serve three purposes: spotting a second source for a table, naming the output
    // files, and telling the cleanup which files to keep.
    std::map<std::string, std::vector<uint8_t>> files;  // file name -> cipher bytes
    int failures = 0;
    for (const auto& source : sources) {
        const std::string file = source.string();
        const std::string ext = source.extension().string();
        // The stem selects the loader: _991_text.json gives table _991_text and extension .json.
        const std::string table = source.stem().string();
        if (ext != ".json" && ext != ".csv") {
            std::cerr << file << ": a table source is .json or .csv\n";
            ++failures;
            continue;
        }
        TableLoaderBase* loader = registry.Find(table);
        if (!loader) {
            std::cerr << file << ": no table named " << table << "\n";
            ++failures;
            continue;
        }
        std::string text;
        if (!ReadText(source, text)) {
            std::cerr << file << ": cannot read\n";
            ++failures;
            continue;
        }
        const auto format = ext == ".json" ? tables::SourceFormat::Json : tables::SourceFormat::Csv;
        auto read = tables::ReadSource(*loader, text, format, file);
        // A failed read skips the row check; its error is passed on through plain and cipher and
        // printed once below.
        if (read.ok()) {
            const auto problems = FilterRowProblems(table, file);
            for (const auto& problem : problems) std::cerr << problem << "\n";
            if (!problems.empty()) {
                // Counts the source once, however many of its rows were reported.
                ++failures;
                continue;
            }
        }
        auto plain =
            read.ok() ? loader->EncodeRows() : engine::Result<std::vector<uint8_t>>::Fail(read.error());
        auto cipher =
            plain.ok() ? loader->Encrypt(*plain) : engine::Result<std::vector<uint8_t>>::Fail(plain.error());
        if (!cipher.ok()) {
            std::cerr << cipher.error() << "\n";
            ++failures;
            continue;
        }
        // _991_text.json and _991_text.csv lead to the same loader and so to the same file name.
        // Without this test the later one would silently replace the earlier.
        if (files.count(loader->FileName())) {
            std::cerr << file << ": a second source for " << table << "\n";
            ++failures;
            continue;
        }
        files[loader->FileName()] = std::move(cipher).value();
    }
    if (failures) {
        std::cerr << "tablegen: " << failures << " source(s) refused; no table file written\n";
        return 1;
    }
    // Both folders receive the same set of files with identical bytes.
    for (const char* folder : {"Tables", "TextAssets"}) {
        const fs::path dir = out / folder;
        std::error_code ec;
        fs::create_directories(dir, ec);
        for (const auto& [name, bytes] : files) {
            // The explicit length matters, since cipher bytes may contain zeros.
            const std::string data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            if (auto written = engine::platform::WriteFileAtomically(dir / name, data); !written.ok()) {
                std::cerr << written.error() << "\n";
                return 1;
            }
        }
        // Runs after the folder's writes have succeeded, so a failed write removes nothing here.
        // Files with other extensions stay. With no sources at all, files is empty and every
        // .bytes file counts as stale.
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.path().extension() == ".bytes" && !files.count(entry.path().filename().string()))
                fs::remove(entry.path(), ec);
    }
    return 0;
}

int Dump(const fs::path& file, bool csv) {
    TableLoaderBase* loader = TableLoaderList::Instance().Find(file.stem().string());
    if (!loader) {
        std::cerr << file.string() << ": no table named " << file.stem().string() << "\n";
        return 1;
    }
    // ReadTbl gets only the folder; the loader found by the stem stands for the file. For
    // a/_991_text.bytes that is table _991_text in folder a.
    if (auto read = loader->ReadTbl(file.parent_path().string()); !read.ok()) {
        std::cerr << file.string() << ": " << read.error() << "\n";
        return 1;
    }
    auto text = tables::WriteSource(*loader, csv ? tables::SourceFormat::Csv : tables::SourceFormat::Json);
    if (!text.ok()) {
        std::cerr << file.string() << ": " << text.error() << "\n";
        return 1;
    }
    // Rows go to stdout and this tool's errors to stderr, so the output can be redirected straight
    // into a source file.
    std::cout << *text;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::log::SetConsoleLevel(engine::log::Level::Warning);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    if (args[0] == "build") {
        fs::path out;
        std::vector<fs::path> sources;
        for (size_t i = 1; i < args.size(); ++i) {
            // A trailing --out with no value falls through to the sources; if no earlier --out was
            // given, out stays empty and the usage text appears. When --out is repeated, the last
            // one wins.
            if (args[i] == "--out" && i + 1 < args.size())
                out = args[++i];
            else
                sources.emplace_back(args[i]);
        }
        if (out.empty()) return Usage();
        return Build(out, sources);
    }
    // Three arguments pass only when the last is --csv, so the count alone can serve as the csv
    // flag.
    if (args[0] == "dump" && (args.size() == 2 || (args.size() == 3 && args[2] == "--csv")))
        return Dump(args[1], args.size() == 3);
    if (args[0] == "new-key-text" && args.size() == 1) {
        std::cout << AESCrypto::GenerateKeyStr() << "\n";
        return 0;
    }
    // Reached by unknown commands and by dump or new-key-text with the wrong arguments.
    return Usage();
}
