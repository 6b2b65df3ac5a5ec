// This program started again as a process of its own, which goes on after this one has ended.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace qx::solver {

// Starts the program at `program` (this one) with `args`, detached from this process and from
// its caller: in a session of its own, with no terminal, standard input and standard error on
// the null device, the root folder as its working folder, no other file of this process open,
// the signals unblocked and at their defaults; its standard output is a channel back to this
// process alone. Waits until the program started lets go of that channel (TellStarterUnderWay),
// or ends, for `patience` at most, so that what it has taken by then (the locks of its tables)
// is held when this process goes on. False when it could not be started. This process does not
// wait for its end: once this one has ended, the system's first process takes it over.
//
// On Windows: CreateProcessW of the program with DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP |
// CREATE_NO_WINDOW (and CREATE_BREAKAWAY_FROM_JOB where the caller's job allows it, so that a
// console or a CI runner that closes its job does not end the build), the arguments quoted as
// CommandLineToArgvW reads them, standard input and error a handle of NUL, standard output the
// inheritable write end of an anonymous pipe (STARTF_USESTDHANDLES, and
// PROC_THREAD_ATTRIBUTE_HANDLE_LIST so that only those three handles are inherited), the working
// folder the program's own; then ReadFile on the pipe until it breaks, within `patience`
// (a wait on the pipe, or PeekNamedPipe in steps), and CloseHandle of the process and thread
// handles.
bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& args,
                   std::chrono::milliseconds patience);

// In a program started by StartDetached: tells the process that started it that it may go on,
// by pointing standard output at the null device, which lets go of the channel. On Windows:
// SetStdHandle(STD_OUTPUT_HANDLE, a handle of NUL) and CloseHandle of the pipe's.
void TellStarterUnderWay();

} // namespace qx::solver
