/*
 * Checks the match switches and labels at two levels. The tables for TakeMatchSwitches and
 * TakeLabels call these functions directly and look at both what was taken and what was left. The
 * other checks go through ParseCommandLine, to see that the same values arrive in its result and
 * that a command's default placement gives way to a switch.
 */
#include "commandline/CommandLine.h"
#include "commandline/MatchSwitches.h"

#include "base/Unicode.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

using Args = std::vector<std::u16string>;
using enum TWhitespaceRule;

TEST(MatchSwitches, EachSpellingSetsItsOption)
{
    // The options are written as whitespace rule, ignore case, ignore blank lines; Compare is the
    // rule when no whitespace switch is given. In the row with --export, -i before it and -Z after
    // the three names are taken, while -w, -b and -B between them stay as names. In the last row
    // "-wx" must leave no trace of its w.
    struct Case {
        Args args;
        TMatchOptions options;
        Args rest;
    } cases[] = {
        {{u"-Z"}, {IgnoreTrailing, false, false}, {}},
        {{u"--ignore-trailing-space"}, {IgnoreTrailing, false, false}, {}},
        {{u"-b"}, {IgnoreChange, false, false}, {}},
        {{u"--ignore-space-change"}, {IgnoreChange, false, false}, {}},
        {{u"-w"}, {IgnoreAll, false, false}, {}},
        {{u"--ignore-all-space"}, {IgnoreAll, false, false}, {}},
        {{u"-i"}, {Compare, true, false}, {}},
        {{u"--ignore-case"}, {Compare, true, false}, {}},
        {{u"-B"}, {Compare, false, true}, {}},
        {{u"--ignore-blank-lines"}, {Compare, false, true}, {}},
        // Bundled, repeated, and the whitespace switch that ignores most holds.
        {{u"-wiB"}, {IgnoreAll, true, true}, {}},
        {{u"-w", u"-Z", u"-b"}, {IgnoreAll, false, false}, {}},
        {{u"-Zb"}, {IgnoreChange, false, false}, {}},
        // Anywhere but among the export's names.
        {{u"a.txt", u"-i", u"b.txt"}, {Compare, true, false}, {u"a.txt", u"b.txt"}},
        {{u"-i", u"--export", u"-w", u"-b", u"-B", u"-Z"}, {IgnoreTrailing, true, false},
         {u"--export", u"-w", u"-b", u"-B"}},
        // Not switches: they stay for the command line to judge.
        {{u"-wx", u"-h", u"-", u"--ignore-CASE", u"-W"}, {}, {u"-wx", u"-h", u"-", u"--ignore-CASE", u"-W"}},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const auto& a : c.args)
            name += " " + Utf16ToUtf8(a);
        SCOPED_TRACE(name);
        // Made anew for each row because switches add to what the options already hold: a -w left
        // over from one row would outweigh a -b in the next.
        TMatchOptions got;
        bool given = false;
        EXPECT_EQ(TakeMatchSwitches(c.args, got, given), c.rest);
        EXPECT_EQ(got, c.options);
        // Derived rather than listed: a row that leaves the defaults must hold no switch. A row
        // whose switch merely restates a default would not fit this and would need its own column.
        EXPECT_EQ(given, !(c.options == TMatchOptions{}));
    }
}

// git's spelling; the last one holds. -u, like git, places readably unless
// told otherwise; the window and the export keep the table walk's rows.
TEST(MatchSwitches, PlacementSwitchesAndEachCommandsDefault)
{
    using enum TPlacement;
    struct Case {
        Args args;
        TCommand command;
        TPlacement placement;
        // True only when a switch was typed: plain -u gets Readable by default, yet expects false.
        bool given;
    } cases[] = {
        {{u"-u", u"a", u"b"}, TCommand::Unified, Readable, false},
        {{u"-uw", u"a", u"b"}, TCommand::Unified, Readable, true},
        {{u"-u", u"--no-indent-heuristic", u"a", u"b"}, TCommand::Unified, Documented, true},
        {{u"--indent-heuristic", u"--no-indent-heuristic", u"-U", u"1", u"a", u"b"}, TCommand::Unified, Documented, true},
        {{u"--no-indent-heuristic", u"--indent-heuristic", u"-u", u"a", u"b"}, TCommand::Unified, Readable, true},
        {{u"a", u"b"}, TCommand::Window, Documented, false},
        {{u"a", u"--indent-heuristic", u"b"}, TCommand::Window, Readable, true},
        {{u"--export", u"o", u"a", u"b", u"--indent-heuristic"}, TCommand::Export, Readable, true},
        {{u"--export", u"o", u"a", u"b"}, TCommand::Export, Documented, false},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const auto& a : c.args)
            name += " " + Utf16ToUtf8(a);
        SCOPED_TRACE(name);
        const TCommandLine got = ParseCommandLine(c.args, TProgram::WithWindow);
        EXPECT_EQ(got.Command, c.command);
        EXPECT_EQ(got.Options.Placement, c.placement);
        EXPECT_EQ(got.OptionsGiven, c.given);
        // The export keeps "--export" itself in front of its three names, which makes four; the
        // other rows keep their two names.
        EXPECT_EQ(got.Args.size(), c.command == TCommand::Export ? 4u : 2u);
    }
}

TEST(MatchSwitches, TheCommandLineCarriesThemToTheRun)
{
    // One switch before the names and one after, so both ends of the line are covered.
    const TCommandLine window = ParseCommandLine({u"-w", u"a.txt", u"b.txt", u"-i"}, TProgram::WithWindow);
    EXPECT_EQ(window.Command, TCommand::Window);
    EXPECT_EQ(window.Args, (Args{u"a.txt", u"b.txt"}));
    EXPECT_TRUE(window.OptionsGiven);
    // Compares all the options at once, so a placement changed by mistake would show here too.
    EXPECT_EQ(window.Options, (TMatchOptions{IgnoreAll, true, false}));

    const TCommandLine exportRun = ParseCommandLine({u"--export", u"o", u"l", u"r", u"-B"}, TProgram::ExportOnly);
    EXPECT_EQ(exportRun.Command, TCommand::Export);
    EXPECT_EQ(exportRun.Args, (Args{u"--export", u"o", u"l", u"r"}));
    EXPECT_EQ(exportRun.Options, (TMatchOptions{Compare, false, true}));

    const TCommandLine plain = ParseCommandLine({u"a.txt", u"b.txt"}, TProgram::WithWindow);
    // No switch was typed, so the run can tell default options from chosen ones.
    EXPECT_FALSE(plain.OptionsGiven);
}

} // namespace
} // namespace zw

namespace zw {
namespace {

TEST(Labels, TwoAtMostEachWithItsText)
{
    // In the third row "-w" is the text of a label, and the -L after --export is a name that
    // stays. The last two rows fail for different reasons: a label without text, and one label too
    // many.
    struct Case {
        std::vector<std::u16string> args;
        bool ok;
        std::vector<std::u16string> labels, rest;
    } cases[] = {
        {{u"-L", u"a/main.c", u"--label", u"b/main.c", u"x", u"y"}, true, {u"a/main.c", u"b/main.c"}, {u"x", u"y"}},
        {{u"x", u"--label=old version", u"y"}, true, {u"old version"}, {u"x", u"y"}},
        {{u"-L", u"-w", u"--export", u"-L", u"l", u"r"}, true, {u"-w"}, {u"--export", u"-L", u"l", u"r"}},
        {{u"x", u"-L"}, false, {}, {}},
        {{u"-L", u"1", u"-L", u"2", u"-L", u"3"}, false, {}, {}},
    };
    for (const Case& c : cases) {
        // TakeLabels rewrites args and adds to labels, so each row starts with a copy of its
        // arguments and an empty list. Labels left from an earlier row would count towards the
        // limit of two.
        std::vector<std::u16string> args = c.args, labels;
        std::u16string error;
        EXPECT_EQ(TakeLabels(args, labels, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(labels, c.labels);
            EXPECT_EQ(args, c.rest);
        } else {
            // After a failure only the message is checked; the labels taken before it are not part
            // of the result.
            EXPECT_FALSE(error.empty());
        }
    }
    // The same through the whole parser: labels reach the window's command line, and a -L without
    // text ends in exit code 2.
    const TCommandLine line = ParseCommandLine({u"-L", u"a/x.c", u"-L", u"b/x.c", u"l", u"r"}, TProgram::WithWindow);
    EXPECT_EQ(line.Command, TCommand::Window);
    EXPECT_EQ(line.Labels, (std::vector<std::u16string>{u"a/x.c", u"b/x.c"}));
    EXPECT_EQ(ParseCommandLine({u"l", u"r", u"-L"}, TProgram::WithWindow).ExitCode, 2);
}

} // namespace
} // namespace zw
