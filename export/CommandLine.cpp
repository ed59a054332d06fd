/*
 * Turns the program's arguments into one TCommandLine: either a command to run, with its names,
 * match options and labels, or a finished answer with exit code and texts. Match switches and
 * labels are handled first, then a leading export command, and only then does the first remaining
 * option decide. Nothing is printed or run here.
 */
#include "CommandLine.h"

#include "Headless.h"
#include "MatchSwitches.h"

#include <algorithm>
#include <string_view>

namespace zw {

namespace {

constexpr std::u16string_view kVersion = u"Zwilix 1.0";

// Shown only by the program with a window; the other one answers bare names with a usage error.
constexpr std::u16string_view kWindowUsage =
    u"  zwilix [LEFT RIGHT]             open the window; with two existing files,\n"
    u"                                  compare them at once\n";

constexpr std::u16string_view kCommonUsage =
    u"  zwilix --export OUT LEFT RIGHT  compare LEFT with RIGHT and write the\n"
    u"                                  export file OUT, without a window\n"
    u"  zwilix --help | -h | /?         show this text\n"
    u"  zwilix --version                show the version\n"
    u"\n"
    u"How lines match (before or after the names; for this run):\n"
    u"  -Z, --ignore-trailing-space     ignore whitespace at line ends\n"
    u"  -b, --ignore-space-change       ignore changes in the amount of whitespace\n"
    u"  -w, --ignore-all-space          ignore all whitespace\n"
    u"  -i, --ignore-case               ignore case\n"
    u"  -B, --ignore-blank-lines        ignore blank lines\n"
    u"  -L, --label TEXT                show TEXT for the left file's name; given\n"
    u"                                  again, for the right file's (git difftool)\n"
    u"\n"
    u"Exit codes of --export: 0 the files are identical, 1 they differ,\n"
    u"2 an error (its text goes to standard error).\n";

// "/?" is the one option spelt with a slash: natively every other argument
// starting with "/" is an absolute path, and under Wine such paths reach the
// Windows program unchanged when they name no file.
bool IsOption(std::u16string_view arg) { return arg.starts_with(u'-') || arg == u"/?"; }

bool IsHelp(std::u16string_view arg) { return arg == u"--help" || arg == u"-h" || arg == u"/?"; }

// ExportMain writes both texts as they stand, so each has to bring its own final newline.
TCommandLine Answer(int exitCode, std::u16string out, std::u16string err)
{
    return {TCommand::Answer, exitCode, std::move(out), std::move(err)};
}

// Exit code 2 matches the error code the usage text promises. An empty problem leaves out the
// "zwilix:" line and gives the usage text alone, on the error side.
TCommandLine UsageError(std::u16string_view problem, TProgram program)
{
    std::u16string err;
    if (!problem.empty())
        err = u"zwilix: " + std::u16string(problem) + u"\n";
    return Answer(2, {}, err + UsageText(program));
}

} // namespace

std::u16string UsageText(TProgram program)
{
    std::u16string text = u"Usage:\n";
    if (program == TProgram::WithWindow)
        text += kWindowUsage;
    return text + std::u16string(kCommonUsage);
}

TCommandLine ParseCommandLine(const std::vector<std::u16string>& given, TProgram program)
{
    TMatchOptions options;
    bool optionsGiven = false;
    std::vector<std::u16string> args = TakeMatchSwitches(given, options, optionsGiven);
    std::vector<std::u16string> labels;
    std::u16string labelError;
    // Has to come before run is used, which copies args and labels as they are at the time of the
    // call.
    if (!TakeLabels(args, labels, labelError))
        return UsageError(labelError, program);
    const auto run = [&](TCommand command) {
        TCommandLine c{command};
        c.Args = args;
        c.Options = options;
        c.OptionsGiven = optionsGiven;
        c.Labels = labels;
        return c;
    };
    // The three names after --export are taken as given, even if they look
    // like options: an output file may be called anything.
    if (IsHeadlessExportCommand(args)) {
        // The count includes --export itself, so "--export OUT LEFT" has three entries and is
        // refused.
        if (args.size() != 4)
            return UsageError(u"--export takes three names: OUT LEFT RIGHT", program);
        return run(TCommand::Export);
    }
    // The first option decides and later ones are not looked at: "LEFT --version --help" answers
    // with the version. A lone "-" counts as an option too.
    const auto option = std::find_if(args.begin(), args.end(), [](const auto& a) { return IsOption(a); });
    if (option == args.end()) {
        // Without a window, names alone or no arguments at all leave nothing to do, so the usage
        // text is the answer, with exit code 2.
        if (program == TProgram::ExportOnly)
            return UsageError({}, program);
        // The number of names is not checked here; they are handed on in Args.
        return run(TCommand::Window);
    }
    // Help that was asked for goes to the normal output with exit code 0, unlike the same text
    // after an error.
    if (IsHelp(*option))
        return Answer(0, UsageText(program), {});
    if (*option == u"--version")
        return Answer(0, std::u16string(kVersion) + u"\n", {});
    // Reached when --export stands after another argument, as in "LEFT --export OUT RIGHT"; it
    // gets its own message because "unknown option" would mislead.
    if (*option == u"--export")
        return UsageError(u"--export comes first: --export OUT LEFT RIGHT", program);
    return UsageError(u"unknown option \"" + *option + u"\"", program);
}

} // namespace zw
