#pragma once

#include "base/Shape.h"

namespace qx::solver {

// What a TableStore is doing about the tables of a board, for who shows it to the user.
struct TableWork {
    enum class Doing {
        Building, // building the tables missing from the folders
        Waiting,  // waiting for tables that another run is building in the same cache
    };
    // Which of the board's sets the tables belong to.
    enum class Set {
        Only,  // the board's only set
        Quick, // the set that builds in seconds, of a board that has one (QuickLayoutFor)
        Full,  // the board's own set, of a board that also has a quick one
    };

    Shape Board{1, 1};
    Set Tables = Set::Only;
    Doing What = Doing::Building;
    double Share = 0;  // of a build: the share of the entries of its tables that is done, 0 to 1
    bool Over = false; // the build or the wait has ended; the last report of it
};

} // namespace qx::solver
