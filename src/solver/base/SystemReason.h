#pragma once

#include <exception>
#include <string>

namespace qx::solver {

// Why a system call failed with `error` (an errno value), as qx-solve tells the user: the
// reasons a user can act on in Russian, any other as the system's own text with its number.
std::string SystemReason(int error);

// What failed when the program gave up on a task with `error`: a lack of memory, or else an
// internal error with the exception's own text.
std::string FailureReason(const std::exception& error);

} // namespace qx::solver
