// Makes the 4×4 search tables that the package installs for qx-solve: the set that answers 4×4
// boards, found in or built by the real builder into a cache folder (the one the solver's tests
// share, so that neither builds them twice), then copied into the package's folder, which holds
// nothing else.
//
//   qx_make_tables PACKAGE_FOLDER CACHE_FOLDER
#include "base/WorkerPool.h"
#include "solve/SolveBoard.h"
#include "storage/TableFile.h"
#include "storage/TableStore.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using namespace qx::solver;

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: qx_make_tables PACKAGE_FOLDER CACHE_FOLDER\n";
        return 2;
    }
    const fs::path package = argv[1];
    const fs::path cache = argv[2];
    try {
        const TableSet tables = TablesAnswering(4, 4);
        TableStore store(
            {std::nullopt, cache},
            [](const StoreNote& note) {
                std::cerr << "qx_make_tables: a table file of no use: " << note.Path << "\n";
            },
            {}, &ProcessWorkers());
        store.TablesFor(tables);
        if (!store.Keeps()) {
            std::cerr << "qx_make_tables: the tables could not be written to " << cache << "\n";
            return 1;
        }
        fs::remove_all(package);
        fs::create_directories(package);
        for (const auto& tiles : tables.Layout.Patterns) {
            const std::string name = TableFileName(tables.Board, tiles);
            fs::copy_file(cache / name, package / name);
            fs::permissions(package / name, fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read | fs::perms::others_read);
        }
    } catch (const std::exception& error) {
        std::cerr << "qx_make_tables: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
