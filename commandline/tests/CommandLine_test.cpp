/*
 * Checks what ParseCommandLine makes of whole command lines, mostly through tables of arguments
 * and expected results. A row is parsed for one of two programs, with a window or for the export
 * only, and the command, exit code, texts and switches that come back are compared. Lines that
 * cannot be run come back as the command Answer with exit code 2, and their error text must be the
 * message followed by that program's usage. The tests share no changing state, so they can run in
 * any order.
 */
#include "commandline/CommandLine.h"

#include "base/Unicode.h"

#include <gtest/gtest.h>

#include <span>

namespace zw {
namespace {

using Args = std::vector<std::u16string>;

// The expected errors are built from UsageText's own result, so rewording the usage needs no
// change in the tables. UsageNamesEveryUseAndTheExitCodes checks the parts that must stay in it.
const std::u16string kWindowUsage = UsageText(TProgram::WithWindow);
const std::u16string kExportUsage = UsageText(TProgram::ExportOnly);

// One command line and all that parsing it must give. The rows fill the fields by position, so a
// new field belongs at the end, or every row has to change.
struct TCase {
    Args args;
    TProgram program;
    TCommand command;
    int exitCode;
    // Both texts are compared whole, so an empty one means that nothing may be printed there.
    std::u16string out, err;
};

std::string Describe(const Args& args)
{
    // Brackets show where an argument starts and ends: one argument "a b" reads " [a b]", two read
    // " [a] [b]".
    std::string s;
    for (const auto& a : args)
        s += " [" + Utf16ToUtf8(a) + "]";
    return s.empty() ? " (none)" : s;
}

// Each command line of the export-only program ends with exit code 2, its
// message and the usage on standard error.
void ExpectUsageErrors(std::span<const std::pair<Args, const char*>> errors)
{
    for (const auto& [args, err] : errors) {
        // The checks below sit on the same lines for all rows, so the trace is what tells which
        // command line failed.
        SCOPED_TRACE(Describe(args));
        const TCommandLine got = ParseCommandLine(args, TProgram::ExportOnly);
        EXPECT_EQ(got.Command, TCommand::Answer);
        EXPECT_EQ(got.ExitCode, 2);
        // Compared as UTF-8 so that a mismatch prints as readable text. The message in err must
        // end with its own line break, since the usage follows directly.
        EXPECT_EQ(Utf16ToUtf8(got.Err), err + Utf16ToUtf8(kExportUsage));
    }
}

// Recognising the export is not the same as accepting it: a bare --export counts here, though
// ParseCommandLine answers it with exit code 2 in the next test. An empty list must give false,
// and capitals do not match.
TEST(CommandLine, RecognisesTheExport)
{
    EXPECT_TRUE(IsHeadlessExportCommand({u"--export", u"o", u"l", u"r"}));
    EXPECT_TRUE(IsHeadlessExportCommand({u"--export"}));
    EXPECT_FALSE(IsHeadlessExportCommand({}));
    EXPECT_FALSE(IsHeadlessExportCommand({u"left.txt", u"right.txt"}));
    EXPECT_FALSE(IsHeadlessExportCommand({u"--EXPORT", u"o", u"l", u"r"}));
}

TEST(CommandLine, EachShapeGetsItsCommandOrAnswer)
{
    // Short names keep the table's rows narrow.
    constexpr auto W = TProgram::WithWindow;
    constexpr auto E = TProgram::ExportOnly;
    using enum TCommand;
    // The columns follow TCase: arguments, program, command, exit code, output, error. Help and
    // version go to the output with exit code 0, mistakes to the error text with 2. A slash alone
    // does not make an option: "/?" asks for help, but "/tmp/a.txt" and "/help" are passed on as
    // names. In "a.txt --help --bogus" the unknown option does not matter, because --help comes
    // first.
    const TCase cases[] = {
        // The window takes every command line without options as it is.
        {{}, W, Window, 0, {}, {}},
        {{u"a.txt", u"b.txt"}, W, Window, 0, {}, {}},
        {{u"a.txt"}, W, Window, 0, {}, {}},
        {{u"a", u"b", u"c"}, W, Window, 0, {}, {}},
        {{u"/tmp/a.txt", u"/help"}, W, Window, 0, {}, {}},
        // The export's names are names, whatever they look like.
        {{u"--export", u"o", u"l", u"r"}, W, Export, 0, {}, {}},
        {{u"--export", u"-o", u"--help", u"/?"}, E, Export, 0, {}, {}},
        // Help and version wherever the first option stands.
        {{u"--help"}, W, Answer, 0, kWindowUsage, {}},
        {{u"-h"}, W, Answer, 0, kWindowUsage, {}},
        {{u"/?"}, W, Answer, 0, kWindowUsage, {}},
        {{u"a.txt", u"--help", u"--bogus"}, W, Answer, 0, kWindowUsage, {}},
        {{u"--help"}, E, Answer, 0, kExportUsage, {}},
        {{u"--version"}, W, Answer, 0, u"Zwilix 1.0\n", {}},
        {{u"--version", u"x"}, E, Answer, 0, u"Zwilix 1.0\n", {}},
        // Usage errors: what is wrong, then the usage.
        {{u"--bogus"}, W, Answer, 2, {}, u"zwilix: unknown option \"--bogus\"\n" + kWindowUsage},
        {{u"a.txt", u"-y"}, W, Answer, 2, {}, u"zwilix: unknown option \"-y\"\n" + kWindowUsage},
        {{u"-"}, W, Answer, 2, {}, u"zwilix: unknown option \"-\"\n" + kWindowUsage},
        {{u"--HELP"}, E, Answer, 2, {}, u"zwilix: unknown option \"--HELP\"\n" + kExportUsage},
        {{u"--export"}, W, Answer, 2, {}, u"zwilix: --export takes three names: OUT LEFT RIGHT\n" + kWindowUsage},
        {{u"--export", u"o", u"l"}, E, Answer, 2, {}, u"zwilix: --export takes three names: OUT LEFT RIGHT\n" + kExportUsage},
        {{u"--export", u"o", u"l", u"r", u"x"}, W, Answer, 2, {},
         u"zwilix: --export takes three names: OUT LEFT RIGHT\n" + kWindowUsage},
        {{u"o", u"--export", u"l", u"r"}, W, Answer, 2, {},
         u"zwilix: --export comes first: --export OUT LEFT RIGHT\n" + kWindowUsage},
        // Without a window, a command line of names alone has nothing to do.
        {{}, E, Answer, 2, {}, kExportUsage},
        {{u"a.txt", u"b.txt"}, E, Answer, 2, {}, kExportUsage},
    };
    for (const TCase& c : cases) {
        // Some argument lists appear once for each program, such as "--help", so the trace has to
        // name the program too.
        SCOPED_TRACE(Describe(c.args) + (c.program == W ? " with window" : " export only"));
        const TCommandLine got = ParseCommandLine(c.args, c.program);
        EXPECT_EQ(got.Command, c.command);
        EXPECT_EQ(got.ExitCode, c.exitCode);
        EXPECT_EQ(Utf16ToUtf8(got.Out), Utf16ToUtf8(c.out));
        EXPECT_EQ(Utf16ToUtf8(got.Err), Utf16ToUtf8(c.err));
    }
}

TEST(CommandLine, UnifiedDiffAndReadOnlySwitches)
{
    constexpr auto E = TProgram::ExportOnly;
    // The context is 3 wherever no number is given, even for commands that print no unified diff.
    // "-U 0" must stay 0, so zero cannot serve as the mark for "not given". "--output=-o" shows
    // that a value may look like a switch.
    struct TUnified {
        Args args;
        TCommand command;
        int context;
        std::u16string output;
        bool readOnlyLeft, readOnlyRight;
    } cases[] = {
        {{u"-u", u"a", u"b"}, TCommand::Unified, 3, {}, false, false},
        {{u"a", u"--unified", u"b"}, TCommand::Unified, 3, {}, false, false},
        {{u"--unified=7", u"a", u"b"}, TCommand::Unified, 7, {}, false, false},
        {{u"-U", u"0", u"a", u"b"}, TCommand::Unified, 0, {}, false, false},
        {{u"-U12", u"a", u"b", u"--output", u"p.diff"}, TCommand::Unified, 12, u"p.diff", false, false},
        {{u"--output=-o", u"-u", u"a", u"b", u"--readonly-left"}, TCommand::Unified, 3, u"-o", true, false},
        {{u"--readonly-right", u"a", u"b"}, TCommand::Window, 3, {}, false, true},
        {{u"--readonly-left", u"--readonly-right"}, TCommand::Window, 3, {}, true, true},
        // Taken and ignored by the export; its names are names.
        {{u"--readonly-left", u"--export", u"o", u"--readonly-right", u"r"}, TCommand::Export, 3, {}, true, false},
    };
    for (const TUnified& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const TCommandLine got = ParseCommandLine(c.args, TProgram::WithWindow);
        EXPECT_EQ(got.Command, c.command);
        EXPECT_EQ(got.Context, c.context);
        EXPECT_EQ(Utf16ToUtf8(got.Output), Utf16ToUtf8(c.output));
        // Index 0 is the left file, index 1 the right one.
        EXPECT_EQ(got.ReadOnly[0], c.readOnlyLeft);
        EXPECT_EQ(got.ReadOnly[1], c.readOnlyRight);
        // Limited to the unified rows because the others do not all leave a and b: one of them has
        // no names at all. Here it shows that values such as "0" or "p.diff" are not left among
        // the names.
        if (c.command == TCommand::Unified)
            EXPECT_EQ(got.Args, (Args{u"a", u"b"}));
    }
    // -u bundles with match switches as diff's letters do.
    const TCommandLine bundled = ParseCommandLine({u"-uwB", u"a", u"b"}, E);
    EXPECT_EQ(bundled.Command, TCommand::Unified);
    // TakeMatchSwitch refuses a bundle that holds u, so w and B reach the options only if "-uwB"
    // is split into -u, -w and -B first.
    EXPECT_EQ(bundled.Options.Whitespace, TWhitespaceRule::IgnoreAll);
    EXPECT_TRUE(bundled.Options.IgnoreBlankLines && bundled.OptionsGiven);

    // A missing value and an unreadable one give the same message for -U, while "--unified=-1" is
    // quoted back as it was typed. In the last row the export is complete, so the conflict with -u
    // alone makes it fail.
    const std::pair<Args, const char*> errors[] = {
        {{u"-u", u"a"}, "zwilix: -u takes two names: LEFT RIGHT\n"},
        {{u"-u", u"a", u"b", u"c"}, "zwilix: -u takes two names: LEFT RIGHT\n"},
        {{u"-U", u"x", u"a", u"b"}, "zwilix: -U takes a number of lines: -U N\n"},
        {{u"a", u"b", u"-U"}, "zwilix: -U takes a number of lines: -U N\n"},
        {{u"--unified=-1", u"a", u"b"}, "zwilix: lines of context are a number: \"--unified=-1\"\n"},
        {{u"--output", u"o", u"a", u"b"}, "zwilix: --output goes with -u: -u --output FILE LEFT RIGHT\n"},
        {{u"-u", u"a", u"b", u"--output"}, "zwilix: --output takes a file name: --output FILE\n"},
        {{u"-u", u"--export", u"o", u"l", u"r"}, "zwilix: --export and -u exclude each other\n"},
    };
    ExpectUsageErrors(errors);
}

TEST(CommandLine, MergeSwitches)
{
    constexpr auto E = TProgram::ExportOnly;
    // The options and the favoured side have no column here; they are checked one by one after the
    // loop.
    struct TMergeLine {
        Args args;
        TMergeStyle style;
        // 7 is expected without the switch and also for "--marker-size=0", so 0 falls back to the
        // default size. Other numbers are taken as they are, as with 10.
        int markerSize;
        const char* output;
        Args labels;
    } const cases[] = {
        {{u"--merge", u"l", u"b", u"r"}, TMergeStyle::Merge, 7, "", {}},
        {{u"l", u"--diff3", u"b", u"--merge", u"r", u"-o", u"out"}, TMergeStyle::Diff3, 7, "out", {}},
        {{u"--merge", u"--zdiff3", u"--marker-size", u"10", u"l", u"b", u"r"}, TMergeStyle::ZDiff3, 10, "", {}},
        {{u"--merge", u"--marker-size=0", u"-L", u"x", u"-L", u"y", u"-L", u"z", u"l", u"b", u"r"},
         TMergeStyle::Merge, 7, "", {u"x", u"y", u"z"}},
        {{u"--merge", u"-wi", u"--output=o", u"l", u"b", u"r"}, TMergeStyle::Merge, 7, "o", {}},
    };
    for (const TMergeLine& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const TCommandLine got = ParseCommandLine(c.args, E);
        // A fatal check: if the line was not read as a merge, the fields below say nothing. It
        // ends the whole test, so later rows are not tried after a failure.
        ASSERT_EQ(got.Command, TCommand::Merge);
        // The names keep their order even when switches stand between them, as in "l --diff3 b
        // --merge r -o out".
        EXPECT_EQ(got.Args, (Args{u"l", u"b", u"r"}));
        EXPECT_EQ(got.MergeStyle, c.style);
        EXPECT_EQ(got.MarkerSize, c.markerSize);
        EXPECT_EQ(Utf16ToUtf8(got.Output), c.output);
        EXPECT_EQ(got.Labels, c.labels);
    }
    // Match switches work for a merge as well; -w must reach the same option as it does for a
    // diff.
    EXPECT_EQ(ParseCommandLine({u"--merge", u"-w", u"l", u"b", u"r"}, E).Options.Whitespace, TWhitespaceRule::IgnoreAll);
    EXPECT_EQ(ParseCommandLine({u"--merge", u"--union", u"l", u"b", u"r"}, E).Favor, TCommandLine::TFavor::Union);

    // The number of labels allowed depends on the command: with --merge a fourth label is refused,
    // without it a third. The merge's own switches are refused without --merge even when three
    // names are given.
    const std::pair<Args, const char*> errors[] = {
        {{u"--merge", u"l", u"b"}, "zwilix: --merge takes three names: LOCAL BASE REMOTE\n"},
        {{u"--merge", u"l", u"b", u"r", u"x"}, "zwilix: --merge takes three names: LOCAL BASE REMOTE\n"},
        {{u"--diff3", u"l", u"b", u"r"}, "zwilix: --diff3, --zdiff3, --marker-size, --ours, --theirs and --union go with --merge\n"},
        {{u"--merge", u"--marker-size", u"x", u"l", u"b", u"r"}, "zwilix: a marker size is a number: \"x\"\n"},
        {{u"--merge", u"-u", u"l", u"b", u"r"}, "zwilix: --merge and -u exclude each other\n"},
        {{u"--merge", u"-L", u"1", u"-L", u"2", u"-L", u"3", u"-L", u"4", u"l", u"b", u"r"},
         "zwilix: at most three labels: for LOCAL, BASE and REMOTE\n"},
        {{u"-L", u"1", u"-L", u"2", u"-L", u"3", u"l", u"r"},
         "zwilix: at most two labels: one for the left file, one for the right\n"},
    };
    ExpectUsageErrors(errors);
}

// git mergetool's command line: three names and -o MERGED open the merge
// window (only the program with one), with three labels at most.
TEST(CommandLine, MergeWindow)
{
    constexpr auto W = TProgram::WithWindow;
    // -o and --output= must have the same effect, and -o may stand before the names or after them.
    struct TLine {
        Args args;
        Args labels;
    } const cases[] = {
        {{u"l", u"b", u"r", u"-o", u"m"}, {}},
        {{u"-L", u"x", u"-L", u"y", u"-L", u"z", u"l", u"b", u"r", u"--output=m"}, {u"x", u"y", u"z"}},
        {{u"-o", u"m", u"-w", u"l", u"b", u"r"}, {}},
    };
    for (const TLine& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const TCommandLine got = ParseCommandLine(c.args, W);
        // The parser's own message is added to the failure, since it says why the line was
        // refused.
        ASSERT_EQ(got.Command, TCommand::MergeWindow) << Utf16ToUtf8(got.Err);
        EXPECT_EQ(got.Args, (Args{u"l", u"b", u"r"}));
        EXPECT_EQ(Utf16ToUtf8(got.Output), "m");
        EXPECT_EQ(got.Labels, c.labels);
    }
    // With a window, two names and -o lead to a request for three names. The export-only program
    // answers --output without -u by pointing to -u instead, as UnifiedDiffAndReadOnlySwitches
    // checks.
    const std::pair<Args, std::string> errors[] = {
        {{u"l", u"r", u"-o", u"m"}, "zwilix: -o takes three names for the merge window: LOCAL BASE REMOTE -o MERGED\n"},
        {{u"-L", u"1", u"-L", u"2", u"-L", u"3", u"-L", u"4", u"l", u"b", u"r", u"-o", u"m"},
         "zwilix: at most three labels: for LOCAL, BASE and REMOTE\n"},
    };
    // ExpectUsageErrors parses for the export-only program and expects its usage, so the window's
    // errors need a loop of their own.
    for (const auto& [args, err] : errors) {
        SCOPED_TRACE(Describe(args));
        const TCommandLine got = ParseCommandLine(args, W);
        EXPECT_EQ(got.ExitCode, 2);
        EXPECT_EQ(Utf16ToUtf8(got.Err), err + Utf16ToUtf8(kWindowUsage));
    }
    // Without a window there is none to open.
    EXPECT_EQ(ParseCommandLine({u"l", u"b", u"r", u"-o", u"m"}, TProgram::ExportOnly).ExitCode, 2);
}

TEST(CommandLine, FolderSwitchesBundledAndWithTheirValues)
{
    // -x and -X take the next argument as their value, while the long forms carry it after "=".
    // The last two switches come after the names, which must make no difference.
    const TCommandLine ruN = ParseCommandLine({u"-ruN", u"-x", u"*.o", u"--exclude=build/", u"-X", u"list",
                                               u"--include=*.c", u"a", u"b", u"--gitignore", u"--quick"},
                                              TProgram::ExportOnly);
    ASSERT_EQ(ruN.Command, TCommand::Unified);
    // The values "*.o" and "list" must not be left here, or -u would count four names instead of
    // two.
    EXPECT_EQ(ruN.Args, (Args{u"a", u"b"}));
    EXPECT_TRUE(ruN.Folders.Recursive && ruN.Folders.AbsentAsEmpty && !ruN.Folders.Brief);
    EXPECT_TRUE(ruN.Folders.Gitignore && ruN.Folders.Quick);
    // Both spellings fill one list, in the order given.
    EXPECT_EQ(ruN.Folders.Exclude, (Args{u"*.o", u"build/"}));
    EXPECT_EQ(ruN.Folders.ExcludeFrom, (Args{u"list"}));
    EXPECT_EQ(ruN.Folders.Include, (Args{u"*.c"}));
    // As given, for diff's "diff ..." line: the names alone are left out.
    EXPECT_EQ(ruN.Switches, (Args{u"-ruN", u"-x", u"*.o", u"--exclude=build/", u"-X", u"list", u"--include=*.c",
                                  u"--gitignore", u"--quick"}));

    // "-xa" carries its value in the same argument, so it must not be split like a bundle: the a
    // is the pattern. In "-rqw" the w is a match switch and ends up in Options, which is why
    // OptionsGiven is set.
    const TCommandLine rqw = ParseCommandLine({u"-rqw", u"-xa", u"l", u"r"}, TProgram::WithWindow);
    EXPECT_EQ(rqw.Command, TCommand::Brief);
    EXPECT_TRUE(rqw.Folders.Recursive && rqw.Folders.Brief && rqw.OptionsGiven);
    EXPECT_EQ(rqw.Options.Whitespace, TWhitespaceRule::IgnoreAll);
    EXPECT_EQ(rqw.Folders.Exclude, (Args{u"a"}));
    // The names after --export stay names, however they look.
    const TCommandLine report = ParseCommandLine({u"-N", u"--export", u"-rq", u"l", u"r"}, TProgram::ExportOnly);
    // -N before --export is taken as a switch, but "-rq" stands in the place of OUT and so does
    // not turn this into a brief comparison.
    EXPECT_EQ(report.Command, TCommand::Export);
    EXPECT_TRUE(report.Folders.AbsentAsEmpty);
    EXPECT_EQ(report.Args, (Args{u"--export", u"-rq", u"l", u"r"}));

    // -r needs -q or -u beside it. An empty value after "=" counts as missing, just like a switch
    // at the end of the line.
    const std::pair<Args, const char*> errors[] = {
        {{u"-q", u"a"}, "zwilix: -q takes two names: LEFT RIGHT\n"},
        {{u"-r", u"a", u"b"}, "zwilix: -r goes with -q or -u: -r -q LEFT RIGHT\n"},
        {{u"-rq", u"a", u"b", u"-x"}, "zwilix: -x takes a pattern: -x PAT\n"},
        {{u"-rq", u"a", u"b", u"--exclude-from="}, "zwilix: --exclude-from= takes a file name: --exclude-from= FILE\n"},
    };
    for (const auto& [args, err] : errors) {
        SCOPED_TRACE(Describe(args));
        const TCommandLine got = ParseCommandLine(args, TProgram::ExportOnly);
        EXPECT_EQ(got.Command, TCommand::Answer);
        EXPECT_EQ(got.ExitCode, 2);
        EXPECT_EQ(Utf16ToUtf8(got.Err), err + Utf16ToUtf8(kExportUsage));
    }
}

TEST(CommandLine, PairsEachWithTheLabelsAfterIt)
{
    using TPair = TCommandLine::TPair;
    // Expected pairs are written as left name, right name and labels. In the long row x goes to
    // the plain pair l and r, A and B go to a and b, and C goes to c and d.
    const struct {
        Args args;
        std::vector<TPair> pairs;
        Args names, labels;  // the plain pair and its labels
        // tab is expected for --tab and for "/s" alike.
        bool tab, wait;
    } cases[] = {
        {{u"--pair", u"a", u"b", u"--pair", u"c", u"d"}, {{u"a", u"b", {}}, {u"c", u"d", {}}}, {}, {}, false, false},
        // -L belongs to the pair before it; before any pair, to the plain names.
        {{u"-L", u"x", u"l", u"r", u"--pair", u"a", u"b", u"-L", u"A", u"--label=B", u"--pair", u"c", u"d", u"-L",
          u"C"},
         {{u"a", u"b", {u"A", u"B"}}, {u"c", u"d", {u"C"}}},
         {u"l", u"r"},
         {u"x"},
         false,
         false},
        // A third label after a pair is the plain names' again.
        {{u"--pair", u"a", u"b", u"-L", u"1", u"-L", u"2", u"-L", u"3"}, {{u"a", u"b", {u"1", u"2"}}}, {}, {u"3"}, false,
         false},
        // Names are names, whatever they look like.
        {{u"--pair", u"-w", u"--tab"}, {{u"-w", u"--tab", {}}}, {}, {}, false, false},
        {{u"--tab", u"--wait", u"l", u"r"}, {}, {u"l", u"r"}, {}, true, true},
        {{u"/s", u"--pair", u"a", u"b"}, {{u"a", u"b", {}}}, {}, {}, true, false},
        {{u"-w", u"--pair", u"a", u"b", u"-i"}, {{u"a", u"b", {}}}, {}, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const TCommandLine got = ParseCommandLine(c.args, TProgram::WithWindow);
        ASSERT_EQ(got.Command, TCommand::Window) << Utf16ToUtf8(got.Err);
        // Compares names and labels together, so a label given to the wrong pair fails here as
        // well as in the plain labels below.
        EXPECT_EQ(got.Pairs, c.pairs);
        EXPECT_EQ(got.Args, c.names);
        EXPECT_EQ(got.Labels, c.labels);
        EXPECT_EQ(got.Tab, c.tab);
        EXPECT_EQ(got.Wait, c.wait);
    }
    // The match switches hold for every pair.
    EXPECT_TRUE(ParseCommandLine({u"--pair", u"a", u"b", u"-i"}, TProgram::WithWindow).Options.IgnoreCase);
    // --wait needs --tab, and --tab needs a pair, given plainly or by --pair. The last two rows
    // would be complete without the window's switches: l and r are enough for -u, and the export
    // has its three names, so the mix itself is refused.
    const std::pair<Args, const char*> errors[] = {
        {{u"--pair", u"a"}, "zwilix: --pair takes two names: --pair LEFT RIGHT\n"},
        {{u"--wait", u"a", u"b"}, "zwilix: --wait goes with --tab: --tab --wait\n"},
        {{u"--tab"}, "zwilix: --tab takes a pair: --tab LEFT RIGHT or --tab --pair LEFT RIGHT\n"},
        {{u"-u", u"--pair", u"a", u"b", u"l", u"r"}, "zwilix: --pair, --tab and --wait are the window's\n"},
        {{u"--tab", u"--export", u"o", u"l", u"r"}, "zwilix: --pair, --tab and --wait are the window's\n"},
    };
    for (const auto& [args, err] : errors) {
        SCOPED_TRACE(Describe(args));
        const TCommandLine got = ParseCommandLine(args, TProgram::WithWindow);
        EXPECT_EQ(got.Command, TCommand::Answer);
        EXPECT_EQ(got.ExitCode, 2);
        EXPECT_EQ(Utf16ToUtf8(got.Err), err + Utf16ToUtf8(kWindowUsage));
    }
}

TEST(CommandLine, UsageNamesEveryUseAndTheExitCodes)
{
    for (const std::u16string* usage : {&kWindowUsage, &kExportUsage}) {
        const std::string text = Utf16ToUtf8(*usage);
        // These are fragments to be found somewhere in the text, so the layout around them may
        // change freely. A command or exit code that is renamed has to be changed here too.
        for (const char* part : {"--export OUT LEFT RIGHT", "-u [-U N] [--output FILE] LEFT RIGHT", "--unified=N",
                                 "--readonly-left", "--help | -h | /?", "--version", "0 the files are identical",
                                 "1 they differ", "2 an error"})
            EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    // Only the program with a window offers one.
    EXPECT_NE(Utf16ToUtf8(kWindowUsage).find("zwilix [LEFT RIGHT]"), std::string::npos);
    // Searches for the brackets alone, which is stricter than the check above: the pair may not
    // appear as optional after any program name. "--export OUT LEFT RIGHT" does not match, having
    // no brackets around the names.
    EXPECT_EQ(Utf16ToUtf8(kExportUsage).find("[LEFT RIGHT]"), std::string::npos);
}

} // namespace
} // namespace zw
