#pragma once
// zwilix -u LEFT RIGHT: the unified diff of two files without a window, on
// standard output or, with --output FILE, written safely to FILE.

#include "commandline/CommandLine.h"

#include <functional>
#include <string>
#include <string_view>

namespace zw {

// Writes bytes to standard output as they are; false when that failed.
using TByteWriter = std::function<bool(std::string_view bytes)>;

// command: a TCommand::Unified command line. Returns 0 when the files are
// identical (nothing is written), 1 when they differ, 2 on an error
// (errorText says what; an --output file is left as it was). LEFT and RIGHT
// must be regular files; the output must not be either of them by any name,
// nor a directory, a device or a read-only file.
int RunHeadlessUnified(const TCommandLine& command, const TByteWriter& toStandardOutput, std::u16string& errorText);

} // namespace zw
