/*
 * Checks how the comparison switches are taken out of a command line and turned into match
 * options. One test feeds a table of argument lists straight to TakeMatchSwitches, the other goes
 * through ParseCommandLine to see that the result reaches the parsed command. Both look at the
 * options, the arguments left over and the flag that says whether a switch was given.
 */
#include "export/CommandLine.h"
#include "export/MatchSwitches.h"

#include "base/Unicode.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

using Args = std::vector<std::u16string>;
using enum TWhitespaceRule;

TEST(MatchSwitches, EachSpellingSetsItsOption)
{
    // The options read as whitespace rule, ignore case, ignore blank lines. The three arguments
    // after --export stay names even when they look like switches, so of -i --export -w -b -B -Z
    // just -i and -Z act.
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
        TMatchOptions got;
        bool given = false;
        EXPECT_EQ(TakeMatchSwitches(c.args, got, given), c.rest);
        EXPECT_EQ(got, c.options);
        // No switch in the table sets what is the default already, so the flag must be true
        // exactly where the options differ from it.
        EXPECT_EQ(given, !(c.options == TMatchOptions{}));
    }
}

TEST(MatchSwitches, TheCommandLineCarriesThemToTheRun)
{
    const TCommandLine window = ParseCommandLine({u"-w", u"a.txt", u"b.txt", u"-i"}, TProgram::WithWindow);
    EXPECT_EQ(window.Command, TCommand::Window);
    EXPECT_EQ(window.Args, (Args{u"a.txt", u"b.txt"}));
    EXPECT_TRUE(window.OptionsGiven);
    EXPECT_EQ(window.Options, (TMatchOptions{IgnoreAll, true, false}));

    const TCommandLine exportRun = ParseCommandLine({u"--export", u"o", u"l", u"r", u"-B"}, TProgram::ExportOnly);
    EXPECT_EQ(exportRun.Command, TCommand::Export);
    // The switch after the three names is gone from the arguments, while --export itself stays in
    // front of them.
    EXPECT_EQ(exportRun.Args, (Args{u"--export", u"o", u"l", u"r"}));
    EXPECT_EQ(exportRun.Options, (TMatchOptions{Compare, false, true}));

    const TCommandLine plain = ParseCommandLine({u"a.txt", u"b.txt"}, TProgram::WithWindow);
    EXPECT_FALSE(plain.OptionsGiven);
}

} // namespace
} // namespace zw
