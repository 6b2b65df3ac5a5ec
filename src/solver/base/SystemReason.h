#pragma once

#include <exception>
#include <string>

namespace qx::solver {

// Why a system call failed with `error` (an errno value), as qx-solve tells the user, in
// Russian: the reasons a program reading files meets by name, any other as "ошибка N".
std::string SystemReason(int error);

// What failed when the program gave up on a task with `error`: a lack of memory, or else an
// internal error with the exception's own text.
std::string FailureReason(const std::exception& error);

} // namespace qx::solver
