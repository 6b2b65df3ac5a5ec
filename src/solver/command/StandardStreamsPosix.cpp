// The standard streams on POSIX systems: bytes already, as the program takes and gives them.
#include "command/StandardStreams.h"

namespace qx::solver {

struct StandardStreams::Consoles {};

StandardStreams::StandardStreams() = default;

StandardStreams::~StandardStreams() = default;

} // namespace qx::solver
