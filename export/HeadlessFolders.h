#pragma once
// Folders compared without a window, in diff's words:
//   zwilix -q [-r] LEFT RIGHT   what diff -q [-r] prints: "Files a/x and b/x
//                               differ", "Only in a/sub: y", ...
//   zwilix -u -r LEFT RIGHT     what diff -u -r prints: the unified diff of
//                               every pair of files that differ, each after
//                               a line "diff SWITCHES a/x b/x"
//   zwilix --export OUT LEFT RIGHT   on two folders: the folder report
// An entry that cannot be read is named on standard error, as diff names
// it, and the rest goes on. Exit codes as diff's: 0 nothing differs, 1
// something does, 2 something could not be read (or the run failed).
//
// The folder report: a header, then one line per pair in the walk's order:
//   Zwilix folder comparison
//   Left: LEFT
//   Right: RIGHT
//   <blank line>
//   STATUS<TAB>PATH
// STATUS is "identical", "identical under the switches", "different",
// "only left", "only right", "folders" (both sides folders, whose pairs
// follow), "KIND against KIND" (kinds "file", "folder", "link", "special
// file"), or "unreadable"; PATH is the pair's path below the tops, names
// joined by "/", the left side's spelling (the right's for "only right"),
// and a "/" after a folder's.
// An unreadable pair's line ends in a TAB and the system's reason. UTF-8,
// LF after every line; names in bytes that are not UTF-8 keep their bytes.

#include "commandline/CommandLine.h"
#include "HeadlessUnified.h"

#include <string>

namespace zw {

// True when both names are existing folders.
bool AreFolders(const std::u16string& left, const std::u16string& right);

// True for the commands RunHeadlessFolders runs: -q, and -u on two folders.
bool IsFolderCommand(const TCommandLine& command);

// command: -q with two names (files or folders), or -u with two folders.
int RunHeadlessFolders(const TCommandLine& command, const TByteWriter& toStandardOutput,
                       const TByteWriter& toStandardError, std::u16string& errorText);

// The report of two folders into out, written safely; the exit code as above.
int WriteFolderReport(const std::u16string& out, const std::u16string& left, const std::u16string& right,
                      const TFolderSwitches& switches, const TMatchOptions& options, bool optionsGiven,
                      std::u16string& errorText);

} // namespace zw
