/*
 * Runs ParseCommandLine over a table of argument lists, for the program with a window and for the
 * one without, and checks all four parts of the answer: command, exit code, output text and error
 * text. The usage expected in the table comes from UsageText itself, so those rows prove which
 * usage is given and what stands before it, not how it reads. The second test searches the usage
 * texts for the parts a user needs.
 */
#include "export/CommandLine.h"

#include "base/Unicode.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

using Args = std::vector<std::u16string>;

// Made before main runs, so UsageText must not depend on a global of another source file that is
// itself set up at run time.
const std::u16string kWindowUsage = UsageText(TProgram::WithWindow);
const std::u16string kExportUsage = UsageText(TProgram::ExportOnly);

// The table fills the fields by position, so a field moved or inserted here shifts the meaning of
// its rows. Where a row expects text, it is in out with exit code 0 and in err with exit code 2.
struct TCase {
    Args args;
    TProgram program;
    TCommand command;
    int exitCode;
    std::u16string out, err;
};

// The brackets show where an argument begins and ends: a.txt and -x give " [a.txt] [-x]", and a
// single empty argument, " []", stays distinct from no arguments at all.
std::string Describe(const Args& args)
{
    std::string s;
    for (const auto& a : args)
        s += " [" + Utf16ToUtf8(a) + "]";
    return s.empty() ? " (none)" : s;
}

TEST(CommandLine, EachShapeGetsItsCommandOrAnswer)
{
    constexpr auto W = TProgram::WithWindow;
    constexpr auto E = TProgram::ExportOnly;
    using enum TCommand;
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
        {{u"a.txt", u"-x"}, W, Answer, 2, {}, u"zwilix: unknown option \"-x\"\n" + kWindowUsage},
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
        // Names the row in a failure below; EXPECT carries on after a failure, so one run shows
        // every row that is wrong.
        SCOPED_TRACE(Describe(c.args) + (c.program == W ? " with window" : " export only"));
        const TCommandLine got = ParseCommandLine(c.args, c.program);
        EXPECT_EQ(got.Command, c.command);
        EXPECT_EQ(got.ExitCode, c.exitCode);
        EXPECT_EQ(Utf16ToUtf8(got.Out), Utf16ToUtf8(c.out));
        EXPECT_EQ(Utf16ToUtf8(got.Err), Utf16ToUtf8(c.err));
    }
}

TEST(CommandLine, UsageNamesEveryUseAndTheExitCodes)
{
    for (const std::u16string* usage : {&kWindowUsage, &kExportUsage}) {
        const std::string text = Utf16ToUtf8(*usage);
        for (const char* part : {"--export OUT LEFT RIGHT", "--help | -h | /?", "--version", "0 the files are identical",
                                 "1 they differ", "2 an error"})
            EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    // Only the program with a window offers one.
    EXPECT_NE(Utf16ToUtf8(kWindowUsage).find("zwilix [LEFT RIGHT]"), std::string::npos);
    // The brackets are part of the search: the bare words also stand in "--export OUT LEFT RIGHT",
    // which this usage must contain.
    EXPECT_EQ(Utf16ToUtf8(kExportUsage).find("[LEFT RIGHT]"), std::string::npos);
}

} // namespace
} // namespace zw
