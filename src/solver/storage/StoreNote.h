// What a table store tells the user, as a value: the command says it in words.
#pragma once

#include "storage/TableFile.h"

#include <filesystem>

namespace qx::solver {

struct StoreNote {
    enum class Kind {
        TableUnusable, // the file at Path is there, but of no use: Fault says why, else Error
        CacheUnusable, // the cache folder at Path cannot be made or used (Error): tables live in
                       // memory only
        NoCacheFolder, // no cache folder was named: tables live in memory only
        WriteFailed,   // a table could not be written to the cache folder at Path (Error); the
                       // tables built are kept in memory only
    };

    Kind What = Kind::TableUnusable;
    std::filesystem::path Path;
    TableFileFault Fault = TableFileFault::None;
    int Error = 0; // the errno value of what failed
    // Of TableUnusable: the file is an installed one, for which the cache stands in; else it is
    // the cache's, and the table is built again.
    bool Installed = false;
};

} // namespace qx::solver
