#pragma once
// zwilix --export OUT LEFT RIGHT: compares two files as "Compare" does and
// writes the export file OUT without opening a window.

#include "commandline/CommandLine.h"
#include "ExportFormat.h"

#include <string>
#include <vector>

namespace zw {

// Why a name given to compare without a window cannot be compared (it is
// missing, or no regular file), as the headless commands all say it; empty
// when it can.
std::u16string HeadlessInputProblem(const std::u16string& name);

// The export ParseCommandLine made of the arguments: its Args are "--export"
// and the three names, and its match options, labels and folder switches
// hold for the run; anything else is a programming error (std::logic_error).
// Returns 0 when the files are identical, 1 when they differ, 2 on an error
// (errorText then says what went wrong and OUT is left as it was). LEFT and
// RIGHT must be regular files; OUT must not be either of them, by whatever
// name, nor a directory or a device.
int RunHeadlessExport(const TCommandLine& command, std::u16string& errorText, const TClock& clock = LocalNow);

} // namespace zw
