#pragma once
// What a command line asks the program to do. Shared by zwilix.exe (window
// and export) and the native zwilix (export only), so both answer alike:
//   zwilix [LEFT RIGHT]             the window; it compares two existing
//                                   files at once and ignores other names
//   zwilix LOCAL BASE REMOTE -o MERGED
//                                   the merge window (git mergetool); MERGED
//                                   is written only when the user saves
//   zwilix [--tab [--wait]] --pair LEFT RIGHT [-L L1 [-L L2]] ...
//                                   the window with a tab for each pair; with
//                                   --tab (or /s) the pairs open in a window
//                                   already running, and with --wait the
//                                   program ends when their tabs are closed
//   zwilix --export OUT LEFT RIGHT  the headless export
//   zwilix -u LEFT RIGHT            the unified diff, on standard output or
//                                   to --output FILE (-U N: N lines of context)
//   zwilix --merge LOCAL BASE REMOTE
//                                   the three-way merge, on standard output or
//                                   to -o OUT (--diff3, --zdiff3, --marker-size N,
//                                   --ours, --theirs, --union)
//   zwilix -q [-r] LEFT RIGHT       whether they differ, as diff -q says it
//   zwilix -r -u LEFT RIGHT         two folders' unified diffs (FolderSwitches.h)
//   zwilix --help | -h | /?         the usage, on standard output, exit 0
//   zwilix --version                the version, on standard output, exit 0
// Match switches (-w, -b, -Z, -i, -B and their long forms, and the placement
// switches --indent-heuristic and --no-indent-heuristic, MatchSwitches.h)
// and labels (-L TEXT, twice at most; three times for a merge) may stand
// anywhere but among the three
// names after --export; they hold for that run. --readonly-left and
// --readonly-right are for the window, and are taken and ignored elsewhere.
// Anything else that looks like an option gets the usage on standard error
// and exit code 2, before any window could open.

#include "FolderSwitches.h"
#include "engine/MatchOptions.h"
#include "engine/Merge3.h"

#include <string>
#include <vector>

namespace zw {

enum class TProgram { WithWindow, ExportOnly };

enum class TCommand {
    Window,  // open the main window with the arguments as they are
    Export,  // run the headless export with the arguments as they are
    Unified, // write the unified diff of Args[0] and Args[1] (files, or folders)
    Brief,   // say whether Args[0] and Args[1] differ (files, or folders)
    Merge,   // write the merge of Args[0] (LOCAL), Args[1] (BASE) and Args[2] (REMOTE)
    MergeWindow,  // the merge window on Args[0] to Args[2] for Output
    Answer,  // write Out and Err, end with ExitCode; nothing else runs
};

struct TCommandLine {
    TCommand Command = TCommand::Window;
    int ExitCode = 0;
    std::u16string Out;  // for standard output, lines ended by "\n"
    std::u16string Err;  // for standard error, likewise
    // Window and Export: the arguments without the match switches, and the
    // options those switches ask for (OptionsGiven: there was one at least).
    // The placement is readable for Unified unless a switch says otherwise,
    // documented elsewhere.
    std::vector<std::u16string> Args;
    TMatchOptions Options;
    bool OptionsGiven = false;
    // -L / --label: the names to show for the left and the right file; for
    // a merge, LOCAL's, BASE's and REMOTE's names on the conflict markers.
    std::vector<std::u16string> Labels;
    // -u: lines of context around each change; where the diff or the
    // merge goes (--output or -o; empty: standard output).
    int Context = 3;
    std::u16string Output;
    // --merge: the style of its conflicts (--diff3, --zdiff3) and the
    // length of their markers (--marker-size N).
    TMergeStyle MergeStyle = TMergeStyle::Merge;
    int MarkerSize = 7;
    // --ours, --theirs, --union: every conflict settled so, as git's
    // merge-file settles it.
    enum class TFavor { None, Ours, Theirs, Union } Favor = TFavor::None;
    // --readonly-left, --readonly-right: the window keeps that side's file
    // as it is.
    bool ReadOnly[2] = {false, false};
    // -r, -q, -N, -x and the other switches for folders.
    TFolderSwitches Folders;
    // Every argument but the two names, as given, for diff's "diff ..." line.
    std::vector<std::u16string> Switches;
    // Window: --pair LEFT RIGHT, each a tab, with the labels (-L) that
    // follow it; --tab or /s: handed to a window already running; --wait:
    // until their tabs are closed.
    struct TPair {
        std::u16string Left, Right;
        std::vector<std::u16string> Labels;
        friend bool operator==(const TPair&, const TPair&) = default;
    };
    std::vector<TPair> Pairs;
    bool Tab = false;
    bool Wait = false;
};

TCommandLine ParseCommandLine(const std::vector<std::u16string>& args, TProgram program);

// True when the arguments (after the program name) ask for the export.
bool IsHeadlessExportCommand(const std::vector<std::u16string>& args);

std::u16string UsageText(TProgram program);

} // namespace zw
