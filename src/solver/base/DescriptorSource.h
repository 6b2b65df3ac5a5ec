#pragma once

#include "ByteSource.h"

namespace qx::solver {

// The bytes of the open file `descriptor`, as they come; a read that a signal interrupts is tried
// again. `error` is set to the errno value of each read that fails, and to 0 by each that does
// not; it must outlive the source.
qx::ByteSource DescriptorSource(int descriptor, int& error);

} // namespace qx::solver
