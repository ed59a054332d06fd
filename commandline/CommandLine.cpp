/*
 * Turns the raw arguments into one TCommandLine: a command to run, or an Answer with text and an
 * exit code when nothing is to run. ParseCommandLine sends the arguments through a chain of
 * functions that take out the switches they know and store their values, until names and unknown
 * options are left. The order of that chain matters: pairs come out first, bundles are split
 * before match switches are looked for, and merge switches go before labels because they decide
 * how many labels may be given. The rules on combinations are then tried from the top, and the
 * first that fits decides.
 */
#include "CommandLine.h"

#include "MatchSwitches.h"

#include <algorithm>
#include <string_view>

namespace zw {

namespace {

constexpr std::u16string_view kVersion = u"Zwilix 1.0";

// UsageText puts this before kCommonUsage for the program with a window alone, so whatever both
// programs can do belongs in the other text.
constexpr std::u16string_view kWindowUsage =
    u"  zwilix [LEFT RIGHT]             open the window; with two existing files,\n"
    u"                                  compare them at once\n"
    u"  zwilix [-L L1 -L L2 -L L3] LOCAL BASE REMOTE -o MERGED\n"
    u"                                  resolve the merge in the window and save it\n"
    u"                                  to MERGED (git mergetool); exit code 0 once\n"
    u"                                  MERGED was saved with no conflict left\n"
    u"  zwilix MERGED                   the same on a file with git's conflict\n"
    u"                                  markers\n"
    u"  zwilix --pair LEFT RIGHT [-L L1 [-L L2]] [--pair ...]\n"
    u"                                  open a tab for each pair; the labels after\n"
    u"                                  a pair name its files\n"
    u"  zwilix --tab [--wait] ...       open the tabs in the window already running\n"
    u"                                  (/s too); with --wait, end once they are\n"
    u"                                  closed (git difftool)\n";

// The defaults and exit codes quoted here are plain text. The 3 lines of context, for one, repeat
// TUnifiedSwitches::Context, so a change there has to be made here too.
constexpr std::u16string_view kCommonUsage =
    u"  zwilix --export OUT LEFT RIGHT  compare LEFT with RIGHT and write the\n"
    u"                                  export file OUT, without a window\n"
    u"  zwilix -u [-U N] [--output FILE] LEFT RIGHT\n"
    u"                                  write the unified diff of LEFT and RIGHT\n"
    u"                                  (to standard output without --output)\n"
    u"  zwilix --merge [--diff3 | --zdiff3] [--marker-size N] [-o OUT]\n"
    u"         [--ours | --theirs | --union] [-L L1 [-L L2 [-L L3]]] LOCAL BASE REMOTE\n"
    u"                                  merge the changes from BASE to LOCAL and to\n"
    u"                                  REMOTE, as git merge-file -p does (to\n"
    u"                                  standard output without -o); L1 to L3 name\n"
    u"                                  LOCAL, BASE and REMOTE on the markers;\n"
    u"                                  --ours, --theirs, --union settle conflicts\n"
    u"  zwilix -q [-r] LEFT RIGHT       say whether the files, or the folders'\n"
    u"                                  files, differ (as diff -q [-r])\n"
    u"  zwilix -r -u [-N] LEFT RIGHT    the unified diffs of two folders' files\n"
    u"                                  that differ (as diff -ruN)\n"
    u"  zwilix --help | -h | /?         show this text\n"
    u"  zwilix --version                show the version\n"
    u"\n"
    u"How lines match (before or after the names; for this run):\n"
    u"  -Z, --ignore-trailing-space     ignore whitespace at line ends\n"
    u"  -b, --ignore-space-change       ignore changes in the amount of whitespace\n"
    u"  -w, --ignore-all-space          ignore all whitespace\n"
    u"  -i, --ignore-case               ignore case\n"
    u"  -B, --ignore-blank-lines        ignore blank lines\n"
    u"  --indent-heuristic              as many equal lines as can be, and blocks\n"
    u"                                  placed as git places them (the default of -u\n"
    u"                                  and --merge)\n"
    u"  --no-indent-heuristic           the table walk's rows (the default of the\n"
    u"                                  window and --export)\n"
    u"  -L, --label TEXT                show TEXT for the left file's name; given\n"
    u"                                  again, for the right file's (git difftool)\n"
    u"  -u, --unified, --unified=N, -U N\n"
    u"                                  the unified diff, with N lines of context\n"
    u"                                  around each change (3 without N)\n"
    u"  --output FILE, -o FILE          write the unified diff or the merge to FILE\n"
    u"\n"
    u"Folders:\n"
    u"  -r, --recursive                 compare subfolders too\n"
    u"  -q, --brief                     say only which files differ\n"
    u"  -N, --new-file                  compare a file on one side only with an\n"
    u"                                  empty one\n"
    u"  -x, --exclude=PAT               leave out names or paths that match PAT\n"
    u"  -X, --exclude-from=FILE         the patterns in FILE, one a line\n"
    u"  --include=PAT                   compare only the files that match PAT\n"
    u"  --gitignore                     each folder's .gitignore leaves out too\n"
    u"  --quick                         judge files by size and time only\n"
    u"  --hide-identical                the folder report leaves identical pairs out\n"
    u"  --no-dereference                links are compared as links (always)\n"
    u"\n"
    u"  --readonly-left, --readonly-right\n"
    u"                                  the window leaves that file unchanged\n"
    u"\n"
    u"Exit codes of --export, -u and -q: 0 the files are identical, 1 they differ,\n"
    u"2 an error (its text goes to standard error). Of --merge: 0 no conflicts,\n"
    u"1 conflicts remain (their number goes to standard error), 2 an error.\n";

// "/?" is the one option spelt with a slash: natively every other argument
// starting with "/" is an absolute path, and under Wine such paths reach the
// Windows program unchanged when they name no file.
bool IsOption(std::u16string_view arg) { return arg.starts_with(u'-') || arg == u"/?"; }

// A spelling added here has to pass IsOption as well, or ParseCommandLine takes it for a file name
// and doesn't get as far as asking for help.
bool IsHelp(std::u16string_view arg) { return arg == u"--help" || arg == u"-h" || arg == u"/?"; }

TCommandLine Answer(int exitCode, std::u16string out, std::u16string err)
{
    // The braces fill the first four fields of TCommandLine by position: Command, ExitCode, Out,
    // Err. Moving those fields in the struct means changing this line.
    return {TCommand::Answer, exitCode, std::move(out), std::move(err)};
}

// Refuses a command line with exit code 2. The problem gets a line of its own, followed by the
// whole usage of this program, all of it for standard error.
TCommandLine UsageError(std::u16string_view problem, TProgram program)
{
    std::u16string err;
    // With no problem to name, as when the program without a window gets no command, the usage
    // stands by itself.
    if (!problem.empty())
        err = u"zwilix: " + std::u16string(problem) + u"\n";
    return Answer(2, {}, err + UsageText(program));
}

// The number of -U N, --unified=N: digits only, as many lines as an int holds.
bool TakeContext(std::u16string_view text, int& context)
{
    // Nine digits make 999999999 at most, which a 32-bit int holds, so the sum below can't
    // overflow. Leading zeros count too: "0000000003" has ten digits and is refused.
    if (text.empty() || text.size() > 9)
        return false;
    int n = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
        // "25" goes from 0 to 0 * 10 + 2 = 2, then to 2 * 10 + 5 = 25.
        n = n * 10 + (c - u'0');
    }
    // Written once the whole text has passed, so a refused number leaves the caller's value alone.
    context = n;
    return true;
}

// What -u needs, taken out of args (not from among the names after
// --export): -u, --unified[=N], -U N, -UN, --output FILE, --output=FILE, and
// -u bundled with match switches ("-uw"); and --readonly-left/-right.
struct TUnifiedSwitches {
    bool Unified = false;
    // This default is the one that counts: run() copies it over TCommandLine::Context even when no
    // -U was given.
    int Context = 3;
    // Kept apart from Output so that an empty file name can be told from no --output at all.
    bool OutputGiven = false;
    std::u16string Output;
    bool ReadOnly[2] = {false, false};
};

// Returns false with error filled in at the first bad switch, and args is then as it was. A value
// given twice keeps the last one: "-U 5 -U 8" gives 8 lines.
bool TakeUnifiedSwitches(std::vector<std::u16string>& args, TUnifiedSwitches& u, TMatchOptions& options,
                         bool& optionsGiven, std::u16string& error)
{
    std::vector<std::u16string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::u16string& a = args[i];
        // Has to come before the tests below: a name after --export may be spelt like a switch,
        // such as an output file called "-u".
        if (KeepExportNames(args, i, rest))
            continue;
        if (a == u"-u" || a == u"--unified") {
            u.Unified = true;
        } else if (a.starts_with(u"--unified=") || (a.starts_with(u"-U") && a.size() > 2)) {
            // The number starts after the prefix, 2 characters in "-U8" and 10 in "--unified=8".
            // The second character tells the two spellings apart.
            const std::u16string_view n = std::u16string_view(a).substr(a[1] == u'U' ? 2 : 10);
            if (!TakeContext(n, u.Context)) {
                error = u"lines of context are a number: \"" + a + u"\"";
                return false;
            }
            u.Unified = true;
        } else if (a == u"-U") {
            if (i + 1 >= args.size() || !TakeContext(args[i + 1], u.Context)) {
                error = u"-U takes a number of lines: -U N";
                return false;
            }
            u.Unified = true;
            // Steps over the number, which would otherwise be kept as a file name.
            ++i;
        } else if (a == u"--output" || a == u"-o") {
            if (i + 1 >= args.size()) {
                error = a + u" takes a file name: " + a + u" FILE";
                return false;
            }
            u.OutputGiven = true;
            u.Output = args[++i];
        } else if (a.starts_with(u"--output=")) {
            u.OutputGiven = true;
            u.Output = a.substr(9);
        } else if (a == u"--readonly-left" || a == u"--readonly-right") {
            // The comparison is the index: false is 0, the left file, and true is 1, the right
            // one.
            u.ReadOnly[a == u"--readonly-right"] = true;
        } else if (a.size() > 2 && a[0] == u'-' && a[1] != u'-' && a.find(u'u') != std::u16string::npos) {
            // -u among bundled match switches, as "-uw" or "-Bu".
            std::u16string letters = a;
            std::erase(letters, u'u');
            // "-uw" has become "-w" here. What fails either test goes back whole, with its u,
            // since it may belong to a later step: "-xbuild" is a pattern for TakeFolderSwitches.
            if (letters.size() < 2 || !TakeMatchSwitch(letters, options)) {
                rest.push_back(a);
                continue;
            }
            optionsGiven = true;
            u.Unified = true;
        } else {
            rest.push_back(a);
        }
    }
    // An empty Output means standard output to whoever runs the command, so "--output=" with
    // nothing after it must be refused here and not pass for that.
    if (u.OutputGiven && u.Output.empty()) {
        error = u"--output takes a file name: --output FILE";
        return false;
    }
    // The loop's a refers into args, so args may be replaced only after the loop.
    args = std::move(rest);
    return true;
}

// What --merge needs, taken out of args: --merge, --diff3, --zdiff3,
// --marker-size N and --marker-size=N, --ours, --theirs and --union.
struct TMergeSwitches {
    bool Merge = false;
    // Set by --ours, --theirs and --union as well. It lets ParseCommandLine refuse these switches
    // without --merge, which the values alone couldn't show, as a size of 7 may be given or the
    // default.
    bool StyleGiven = false;  // or a marker size
    TMergeStyle Style = TMergeStyle::Merge;
    int MarkerSize = 7;
    TCommandLine::TFavor Favor = TCommandLine::TFavor::None;
};

// Works like TakeUnifiedSwitches: false with error set leaves args alone, and of several styles or
// several favors the last one holds. Style and favor are separate, so --diff3 and --ours can both
// be in force.
bool TakeMergeSwitches(std::vector<std::u16string>& args, TMergeSwitches& m, std::u16string& error)
{
    std::vector<std::u16string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::u16string& a = args[i];
        if (KeepExportNames(args, i, rest))
            continue;
        if (a == u"--merge") {
            m.Merge = true;
        } else if (a == u"--diff3" || a == u"--zdiff3") {
            m.Style = a == u"--diff3" ? TMergeStyle::Diff3 : TMergeStyle::ZDiff3;
            m.StyleGiven = true;
        } else if (a == u"--ours" || a == u"--theirs" || a == u"--union") {
            using enum TCommandLine::TFavor;
            m.Favor = a == u"--ours" ? Ours : a == u"--theirs" ? Theirs : Union;
            m.StyleGiven = true;
        } else if (a == u"--marker-size" || a.starts_with(u"--marker-size=")) {
            const bool joined = a != u"--marker-size";
            if (!joined && i + 1 >= args.size()) {
                error = u"--marker-size takes a number: --marker-size N";
                return false;
            }
            // "--marker-size=" is 14 characters long, so the joined form's number starts there.
            // The other form takes the next argument and moves i past it.
            const std::u16string n = joined ? a.substr(14) : args[++i];
            int size = 0;
            // TakeContext reads any plain number, so a marker size has the same limit of nine
            // digits.
            if (!TakeContext(n, size)) {
                error = u"a marker size is a number: \"" + n + u"\"";
                return false;
            }
            // As git: no size is the usual one.
            m.MarkerSize = size > 0 ? size : 7;
            m.StyleGiven = true;
        } else {
            rest.push_back(a);
        }
    }
    args = std::move(rest);
    return true;
}

// The window's tabs, taken out of args: --pair LEFT RIGHT (the names as
// given, whatever they look like) with the labels right after it, --tab,
// /s and --wait.
bool TakeWindowSwitches(std::vector<std::u16string>& args, TCommandLine& c, std::u16string& error)
{
    std::vector<std::u16string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::u16string& a = args[i];
        if (KeepExportNames(args, i, rest))
            continue;
        // The slash forms are matched whole, since other arguments that start with a slash may be
        // paths.
        if (a == u"--tab" || a == u"/s" || a == u"/S") {
            c.Tab = true;
        } else if (a == u"--wait") {
            c.Wait = true;
        } else if (a == u"--pair") {
            // With --pair at index 0 the names are at 1 and 2, so three arguments are the least
            // that will do.
            if (i + 2 >= args.size()) {
                error = u"--pair takes two names: --pair LEFT RIGHT";
                return false;
            }
            TCommandLine::TPair pair{args[i + 1], args[i + 2], {}};
            i += 2;
            // Its labels: the -L that follow it, two at most.
            while (pair.Labels.size() < 2 && i + 1 < args.size()) {
                const std::u16string& next = args[i + 1];
                // A -L at the very end has no text to take. It ends the pair here and stays in
                // rest, for TakeLabels to deal with.
                if ((next == u"-L" || next == u"--label") && i + 2 < args.size()) {
                    pair.Labels.push_back(args[i + 2]);
                    i += 2;
                } else if (next.starts_with(u"--label=")) {
                    pair.Labels.push_back(next.substr(8));
                    ++i;
                } else {
                    // i still stands on the last argument taken, so the outer loop looks at this
                    // one next. A third -L after a pair is likewise left over, and counts as a
                    // label given outside the pair.
                    break;
                }
            }
            c.Pairs.push_back(std::move(pair));
        } else {
            rest.push_back(a);
        }
    }
    // Checked after the loop because --wait may stand before --tab.
    if (c.Wait && !c.Tab) {
        error = u"--wait goes with --tab: --tab --wait";
        return false;
    }
    args = std::move(rest);
    return true;
}

// The arguments but the two names (the last of each spelling), in order.
std::vector<std::u16string> SwitchesOf(const std::vector<std::u16string>& given, const std::vector<std::u16string>& names)
{
    // Names are looked for from the end because a switch's value may be spelt like a name: of "-L
    // a a b" with the names a and b, the last b goes, then the last a, and "-L a" is left.
    std::vector<std::u16string> switches = given;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        const auto at = std::find(switches.rbegin(), switches.rend(), *name);
        // A reverse iterator's base() is one element further on, so it takes the next one's base()
        // to erase the element that was found.
        if (at != switches.rend())
            switches.erase(std::next(at).base());
    }
    return switches;
}

} // namespace

// Looks at the first argument alone. ParseCommandLine asks once the switches are taken out, so "-w
// --export OUT LEFT RIGHT" counts as an export too.
bool IsHeadlessExportCommand(const std::vector<std::u16string>& args)
{
    return !args.empty() && args.front() == u"--export";
}

std::u16string UsageText(TProgram program)
{
    std::u16string text = u"Usage:\n";
    if (program == TProgram::WithWindow)
        text += kWindowUsage;
    return text + std::u16string(kCommonUsage);
}

// given stays unchanged throughout, because SwitchesOf and ReadableUnlessGiven need the arguments
// as they were typed, while args shrinks from step to step.
TCommandLine ParseCommandLine(const std::vector<std::u16string>& given, TProgram program)
{
    TMatchOptions options;
    bool optionsGiven = false;
    TCommandLine tabs;
    std::u16string tabsError;
    std::vector<std::u16string> windowArgs = given;
    // Comes first so that the names and labels of a pair are out of the way before anything else
    // could split them or take them for switches.
    if (!TakeWindowSwitches(windowArgs, tabs, tabsError))
        return UsageError(tabsError, program);
    // Splitting goes first: "-ruw" becomes -r, -u and -w, of which the match switches take -w and
    // leave the other two for the steps below.
    std::vector<std::u16string> args = TakeMatchSwitches(SplitBundledSwitches(windowArgs), options, optionsGiven);
    std::vector<std::u16string> labels;
    std::u16string labelError;
    TMergeSwitches merge;
    if (!TakeMergeSwitches(args, merge, labelError))
        return UsageError(labelError, program);
    // A merge window is asked for by -o among names without -u: it may have
    // three labels too.
    const bool outputGiven = std::any_of(args.begin(), args.end(), [](const std::u16string& a) {
        // This only looks. The switch stays in args until TakeUnifiedSwitches takes it with its
        // file name, which is after the labels are counted.
        return a == u"-o" || a == u"--output" || a.starts_with(u"--output=");
    });
    const bool mergeWindow = program == TProgram::WithWindow && outputGiven &&
                             std::find(args.begin(), args.end(), u"-u") == args.end();
    if (!TakeLabels(args, labels, labelError, merge.Merge || mergeWindow ? 3 : 2))
        return UsageError(labelError, program);
    TUnifiedSwitches unified;
    if (!TakeUnifiedSwitches(args, unified, options, optionsGiven, labelError))
        return UsageError(labelError, program);
    TFolderSwitches folders;
    if (!TakeFolderSwitches(args, folders, labelError))
        return UsageError(labelError, program);
    // Copies the state the steps above have gathered. It refers to the locals, so a change to
    // options counts if it is made before the call.
    const auto run = [&](TCommand command) {
        TCommandLine c{command};
        c.Args = args;
        c.Options = options;
        c.OptionsGiven = optionsGiven;
        c.Labels = labels;
        c.Context = unified.Context;
        c.Output = unified.Output;
        c.ReadOnly[0] = unified.ReadOnly[0];
        c.ReadOnly[1] = unified.ReadOnly[1];
        c.MergeStyle = merge.Style;
        c.MarkerSize = merge.MarkerSize;
        c.Favor = merge.Favor;
        c.Folders = folders;
        c.Switches = SwitchesOf(given, args);
        c.Pairs = tabs.Pairs;
        c.Tab = tabs.Tab;
        c.Wait = tabs.Wait;
        return c;
    };
    // Tabs are the window's.
    const bool tabsGiven = !tabs.Pairs.empty() || tabs.Tab;
    // For the commands that open no window. There is no need to ask about --wait, which
    // TakeWindowSwitches lets through only together with --tab.
    const auto headless = [&](TCommand command) {
        return tabsGiven ? UsageError(u"--pair, --tab and --wait are the window's", program) : run(command);
    };
    // The three names after --export are taken as given, even if they look
    // like options: an output file may be called anything.
    if (IsHeadlessExportCommand(args)) {
        if (unified.Unified || unified.OutputGiven)
            return UsageError(u"--export and -u exclude each other", program);
        if (merge.Merge || merge.StyleGiven)
            return UsageError(u"--export and --merge exclude each other", program);
        // Four, because --export itself is still the first of args.
        if (args.size() != 4)
            return UsageError(u"--export takes three names: OUT LEFT RIGHT", program);
        return headless(TCommand::Export);
    }
    // The first argument left that looks like an option. While there is one, the rules on names
    // below are passed over, so "--merge --help" shows the help and doesn't complain about missing
    // names. A lone "-" counts as an option too.
    const auto option = std::find_if(args.begin(), args.end(), [](const auto& a) { return IsOption(a); });
    if (merge.Merge && option == args.end()) {
        if (unified.Unified)
            return UsageError(u"--merge and -u exclude each other", program);
        if (args.size() != 3)
            return UsageError(u"--merge takes three names: LOCAL BASE REMOTE", program);
        // Must come before headless(), which copies options. It gets given because options alone
        // doesn't say whether the placement was asked for or is the default.
        ReadableUnlessGiven(given, options);
        return headless(TCommand::Merge);
    }
    if (merge.StyleGiven && !merge.Merge && option == args.end())
        return UsageError(u"--diff3, --zdiff3, --marker-size, --ours, --theirs and --union go with --merge", program);
    // Tested before -u, so -q decides when both are given, with or without -r.
    if (option == args.end() && folders.Brief) {
        if (args.size() != 2)
            return UsageError(u"-q takes two names: LEFT RIGHT", program);
        return headless(TCommand::Brief);
    }
    // -r is no command by itself. With -u it passes on to the unified diff further down.
    if (option == args.end() && folders.Recursive && !unified.Unified)
        return UsageError(u"-r goes with -q or -u: -r -q LEFT RIGHT", program);
    // Here -o without -u means a merge to be saved to that file. The program without a window
    // passes this by and gets the error about --output below.
    if (option == args.end() && program == TProgram::WithWindow && unified.OutputGiven && !unified.Unified &&
        !folders.Recursive) {
        if (args.size() != 3)
            return UsageError(u"-o takes three names for the merge window: LOCAL BASE REMOTE -o MERGED", program);
        return run(TCommand::MergeWindow);
    }
    // The limit of three labels above was chosen by looking for "-u" alone. With "--unified -o
    // OUT" and three labels TakeLabels has let the third through, and it is refused here.
    if (labels.size() > 2 && option == args.end())
        return UsageError(u"three labels go with a merge: LOCAL BASE REMOTE", program);
    if (option == args.end() && (unified.Unified || unified.OutputGiven)) {
        if (!unified.Unified)
            return UsageError(u"--output goes with -u: -u --output FILE LEFT RIGHT", program);
        if (args.size() != 2)
            return UsageError(u"-u takes two names: LEFT RIGHT", program);
        ReadableUnlessGiven(given, options);
        return headless(TCommand::Unified);
    }
    if (option == args.end()) {
        // Without a window there is nothing to do for names alone or for no arguments, so the
        // usage is the whole answer.
        if (program == TProgram::ExportOnly)
            return UsageError({}, program);
        // Other numbers of names are let through to the window, but a tab handed to a running
        // window needs a complete pair, from --pair or from exactly two names.
        if (tabs.Tab && tabs.Pairs.empty() && args.size() != 2)
            return UsageError(u"--tab takes a pair: --tab LEFT RIGHT or --tab --pair LEFT RIGHT", program);
        return run(TCommand::Window);
    }
    // From here on an option was found, and the first one decides: "--version --help" shows the
    // version.
    if (IsHelp(*option))
        return Answer(0, UsageText(program), {});
    if (*option == u"--version")
        return Answer(0, std::u16string(kVersion) + u"\n", {});
    // An --export still found here was not the first argument left, or the export branch above
    // would have returned.
    if (*option == u"--export")
        return UsageError(u"--export comes first: --export OUT LEFT RIGHT", program);
    return UsageError(u"unknown option \"" + *option + u"\"", program);
}

} // namespace zw
