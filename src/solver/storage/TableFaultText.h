#pragma once

#include "storage/TableFile.h"

#include <string>

namespace qx::solver {

// Why a table file was not used, as the notes of qx-solve tell it: "файл обрезан"... Empty for
// TableFileFault::None.
std::string TableFaultText(TableFileFault fault);

} // namespace qx::solver
