/*
 * Runs the headless export end to end on small files in a temporary folder and checks the exit
 * code, the error text and the bytes written. The fixture writes its input files afresh for each
 * test, and its helper parses a list of arguments and then either runs the export or hands back
 * the parse's own answer. Exit code 0 stands for files that match under the options, 1 for files
 * that differ and 2 for an error. Output path and error text live in the fixture, so a test that
 * exports several times sees what the latest run left.
 */
#include "export/Headless.h"

#include "text/tests/TestFiles.h"
#include "base/Unicode.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zw {
namespace {

using Args = std::vector<std::u16string>;
using test::ReadBytes;
using test::TTempDir;
using test::WriteBytes;

// Handed to the export as its clock, so that its output does not depend on when the test runs.
TLocalTime FixedMoment() { return {2024, 12, 13, 17, 43, 5}; }

class HeadlessExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteBytes(Dir.File(u"a.txt"), "one\r\ntwo\r\n");
        // The same two lines as a.txt behind a UTF-8 mark, with bare line feeds and no final line
        // end. The first test expects 0 for this pair, so none of these count as a difference.
        WriteBytes(Dir.File(u"same.txt"), "\xEF\xBB\xBFone\ntwo");
        WriteBytes(Dir.File(u"b.txt"), "one\r\nthree\r\n");
    }

    // As the program runs it: the arguments parsed once, and the export run
    // on what the parse made of them, or the parse's own answer.
    int Run(const Args& args)
    {
        const TCommandLine command = ParseCommandLine(args, TProgram::ExportOnly);
        // The parse's text goes into Error too, so a test looks in one place whichever stage
        // refused the arguments.
        if (command.Command != TCommand::Export) {
            Error = command.Err;
            return command.ExitCode;
        }
        return RunHeadlessExport(command, Error, FixedMoment);
    }

    TTempDir Dir;
    // Made from Dir, so it has to stay declared below it: members are initialised in the order
    // they are declared.
    std::u16string Out = Dir.File(u"out.csv");
    std::u16string Error;
};

TEST_F(HeadlessExport, IdenticalFilesGiveZeroAndDifferentOnesOne)
{
    EXPECT_EQ(Run({u"--export", Out, Dir.File(u"a.txt"), Dir.File(u"same.txt")}), 0);
    EXPECT_TRUE(Error.empty());
    EXPECT_EQ(Run({u"--export", Out, Dir.File(u"a.txt"), Dir.File(u"b.txt")}), 1);
    const std::string bytes = ReadBytes(Out);  // the name as given, no ".txt" rule
    EXPECT_NE(bytes.find("\r\nFile Left: " + Utf16ToUtf8(Dir.File(u"a.txt")) + "\r\n"), std::string::npos);
    // The rows start after the last line of dashes; the 5 skips the three dashes and their CR LF.
    const std::string tail = bytes.substr(bytes.rfind("---\r\n") + 5);
    // Each side of a row is its length in four hex digits and its quoted text, joined by = for
    // equal rows and * for different ones.
    EXPECT_EQ(tail, "0003\"one\"=0003\"one\"\r\n0003\"two\"*0005\"three\"\r\n");
}

// Rows equal under the options count as equal and keep each side's own
// text, so the export still rebuilds both files; set-aside blank lines
// stand alone.
TEST_F(HeadlessExport, MatchSwitchesDecideWhatDiffers)
{
    WriteBytes(Dir.File(u"tabs.txt"), "if (x)\r\n\treturn;\r\n");
    WriteBytes(Dir.File(u"spaces.txt"), "if (x)\r\n    return;  \r\n");
    WriteBytes(Dir.File(u"upper.txt"), "IF (X)\r\n\tRETURN;\r\n");
    WriteBytes(Dir.File(u"blank.txt"), "if (x)\r\n\r\n\treturn;\r\n");
    const std::u16string tabs = Dir.File(u"tabs.txt");
    // A tab and "return;" make 8 characters, 0008; four spaces, "return;" and two more spaces make
    // 13, 000D. Under -Z that pair still differs, because the leading whitespace is not alike. A
    // row with # is a blank line on one side: -B changes the exit code from 1 to 0 and leaves the
    // rows as they were.
    struct Case {
        const char* Switches;
        std::u16string Other;
        int Exit;
        std::string Rows;
    } cases[] = {
        {"", Dir.File(u"spaces.txt"), 1, "0006\"if (x)\"=0006\"if (x)\"\r\n0008\"\treturn;\"*000D\"    return;  \"\r\n"},
        {"-w", Dir.File(u"spaces.txt"), 0, "0006\"if (x)\"=0006\"if (x)\"\r\n0008\"\treturn;\"=000D\"    return;  \"\r\n"},
        {"-b", Dir.File(u"spaces.txt"), 0, "0006\"if (x)\"=0006\"if (x)\"\r\n0008\"\treturn;\"=000D\"    return;  \"\r\n"},
        {"-Z", Dir.File(u"spaces.txt"), 1, "0006\"if (x)\"=0006\"if (x)\"\r\n0008\"\treturn;\"*000D\"    return;  \"\r\n"},
        {"-i", Dir.File(u"upper.txt"), 0, "0006\"if (x)\"=0006\"IF (X)\"\r\n0008\"\treturn;\"=0008\"\tRETURN;\"\r\n"},
        {"", Dir.File(u"blank.txt"), 1, "0006\"if (x)\"=0006\"if (x)\"\r\n#0000\"\"\r\n0008\"\treturn;\"=0008\"\treturn;\"\r\n"},
        {"-B", Dir.File(u"blank.txt"), 0, "0006\"if (x)\"=0006\"if (x)\"\r\n#0000\"\"\r\n0008\"\treturn;\"=0008\"\treturn;\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Switches);
        Args args{u"--export", Out, tabs, c.Other};
        // The switch goes before --export, because the three arguments after that one are taken as
        // names. An empty string means that no switch is passed.
        if (*c.Switches)
            args.insert(args.begin(), Utf8ToUtf16(c.Switches));
        EXPECT_EQ(Run(args), c.Exit) << Utf16ToUtf8(Error);
        const std::string bytes = ReadBytes(Out);
        EXPECT_EQ(bytes.substr(bytes.rfind("---\r\n") + 5), c.Rows);
    }
}

TEST_F(HeadlessExport, LabelsNameTheFilesInTheHeader)
{
    // The first -L names the left file and the second the right one, even with the export's own
    // arguments between them.
    EXPECT_EQ(Run({u"-L", u"a/main.c", u"--export", Out, Dir.File(u"a.txt"), Dir.File(u"b.txt"), u"-L", u"b/main.c"}),
              1);
    const std::string bytes = ReadBytes(Out);
    EXPECT_NE(bytes.find("\r\nFile Left: a/main.c\r\nFile Right: b/main.c\r\n"), std::string::npos);
}

// The window's read-only switches are taken and ignored; among the export's
// names they are names.
TEST_F(HeadlessExport, ReadOnlySwitchesAreIgnored)
{
    EXPECT_EQ(Run({u"--readonly-left", u"--export", Out, Dir.File(u"a.txt"), Dir.File(u"b.txt"), u"--readonly-right"}),
              1);
    // Here the switch stands where the left file's name belongs, so it is looked for as a file and
    // the message names it.
    EXPECT_EQ(Run({u"--export", Out, u"--readonly-left", Dir.File(u"b.txt")}), 2);
    EXPECT_NE(Error.find(u"--readonly-left"), std::u16string::npos);
}

TEST_F(HeadlessExport, ALineOfAHundredThousandCharactersComesThroughWhole)
{
    const std::string longLine(100000, 'z');
    WriteBytes(Dir.File(u"long.txt"), "one\r\n" + longLine + "\r\n");
    EXPECT_EQ(Run({u"--export", Out, Dir.File(u"a.txt"), Dir.File(u"long.txt")}), 1);
    const std::string bytes = ReadBytes(Out);
    // A length too large for four digits is written as FFFF and then eight: 100000 is 186A0 in
    // hex, hence 000186A0.
    EXPECT_NE(bytes.find("\r\n0003\"two\"*FFFF000186A0\"" + longLine + "\"\r\n"), std::string::npos);
}

TEST_F(HeadlessExport, ErrorsGiveTwoWithAMessageAndKeepTheOldFile)
{
    WriteBytes(Out, "kept");
    // One name too few, one too many, a missing file, a folder as input, an output in a folder
    // that does not exist, and a folder as output.
    const Args bad[] = {
        {u"--export", Out, Dir.File(u"a.txt")},
        {u"--export", Out, Dir.File(u"a.txt"), Dir.File(u"b.txt"), u"extra"},
        {u"--export", Out, Dir.File(u"missing.txt"), Dir.File(u"b.txt")},
        {u"--export", Out, Dir.File(u"a.txt"), Dir.Dir().u16string()},
        {u"--export", Dir.File(u"no folder") + u"/out.txt", Dir.File(u"a.txt"), Dir.File(u"b.txt")},
        {u"--export", Dir.Dir().u16string(), Dir.File(u"a.txt"), Dir.File(u"b.txt")},
    };
    for (const Args& args : bad) {
        // Emptied before each run, so that the message of one case cannot pass for that of the
        // next.
        Error.clear();
        EXPECT_EQ(Run(args), 2) << args.size();
        EXPECT_FALSE(Error.empty());
    }
    EXPECT_EQ(ReadBytes(Out), "kept");

    Run({u"--export", Out, Dir.File(u"missing.txt"), Dir.File(u"b.txt")});
    EXPECT_NE(Error.find(Dir.File(u"missing.txt")), std::u16string::npos);
    Run({u"--export", Dir.File(u"no folder") + u"/out.txt", Dir.File(u"a.txt"), Dir.File(u"b.txt")});
    EXPECT_NE(Error.find(u"kann nicht erstellt werden"), std::u16string::npos);
}

// Only a command line the parse made an export of is run as one.
TEST_F(HeadlessExport, AnotherCommandIsAProgrammingError)
{
    const TCommandLine unified = ParseCommandLine({u"-u", Dir.File(u"a.txt"), Dir.File(u"b.txt")}, TProgram::ExportOnly);
    // Asserted, since the throw below would prove nothing if the parse had made another command of
    // these arguments.
    ASSERT_EQ(unified.Command, TCommand::Unified);
    EXPECT_THROW(RunHeadlessExport(unified, Error), std::logic_error);
}

} // namespace
} // namespace zw
