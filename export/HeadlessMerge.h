#pragma once
// zwilix --merge LOCAL BASE REMOTE: the three-way merge without a window, as
// git merge-file -p writes it, on standard output or, with -o OUT, written
// safely to OUT.

#include "commandline/CommandLine.h"
#include "HeadlessUnified.h"

#include <string>

namespace zw {

// command: a TCommand::Merge command line. Returns 0 when the merge is
// clean, 1 when conflicts remain (conflictsText then says how many), 2 on an
// error (errorText says what; OUT is left as it was). The three names must
// be regular files (or the null device); OUT may be one of them, which is
// read whole before anything is written, but no directory, device or
// read-only file.
int RunHeadlessMerge(const TCommandLine& command, const TByteWriter& toStandardOutput, std::u16string& errorText,
                     std::u16string& conflictsText);

} // namespace zw
