// What a table store is doing about the tables of a board, for who shows it to the user.
#pragma once

#include "base/Shape.h"
#include "tables/TableSet.h"

namespace qx::solver {

struct TableWork {
    enum class Doing {
        Building, // building the tables missing from the folders
        Waiting,  // waiting for tables that another run is building in the same cache
    };

    Shape Board{1, 1};
    TableSet::Kind Tables = TableSet::Kind::Only; // which of the board's sets they belong to
    Doing What = Doing::Building;
    // Of a build: the share of the entries of its tables that is done, 0 to 1. Of a wait: the
    // same of the build waited for, when ShareKnown (the other run publishes it).
    double Share = 0;
    bool Over = false; // the build or the wait has ended; the last report of it
    bool ShareKnown = false;
};

} // namespace qx::solver
