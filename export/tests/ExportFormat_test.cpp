/*
 * Checks the export of a comparison from single row lines up to whole files on disk, byte for byte
 * where the platform allows it. Most tests build rows from two short lists of lines, write them
 * with WriteExport into a temporary folder and read the bytes back; ExportText and ExportRowLine
 * give the same format without a file. A row holds the left text, a sign and the right text, each
 * text led by its length in hex: "=" for equal, "*" for changed, "#" where one side has no line.
 */
#include "export/ExportFormat.h"

#include "compare/ComparisonModel.h"
#include "compare/tests/RowStrings.h"
#include "compare/ComparisonRows.h"
#include "compare/tests/TestComparisons.h"
#include "text/tests/TestFiles.h"
#include "engine/LineComparer.h"
#include "base/Exception.h"
#include "base/Strings.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace zw {
namespace {

using test::Chars;
using test::CompareLines;
using test::ReadBytes;
using test::TTempDir;
using test::WriteBytes;

// Passed to WriteExport as the function that tells the time, so the date line is known beforehand.
// With 13 as the day, a swap of day and month would show.
TLocalTime FixedMoment() { return {2024, 12, 13, 17, 43, 5}; }

// Outside Windows the answer is always yes, so the code page test runs there too and expects the
// bytes of Windows-1252.
bool AnsiIsWestern()
{
#ifdef _WIN32
    return GetACP() == 1252;
#else
    return true;
#endif
}

// Everything after the date line.
std::string Body(const std::string& file) { return file.substr(file.find("\r\n")); }

TEST(ExportFormat, WritesTheWholeExampleFile)
{
    const TRowStrings c = CompareLines({u"one", u"two", u"three", u"abc"}, {u"one", u"three", u"four", u"abd"});
    TTempDir dir;
    const std::u16string out = dir.File(u"old.txt");
    WriteExport(out, c.LeftRows, u"C:\\data\\old.txt", u"C:\\data\\new.txt", FixedMoment);
    const std::string bytes = ReadBytes(out);
    EXPECT_EQ(Body(bytes), "\r\n---\r\n"
                           "File Left: C:\\data\\old.txt\r\n"
                           "File Right: C:\\data\\new.txt\r\n"
                           "---\r\n"
                           "0003\"one\"=0003\"one\"\r\n"
                           "0003\"two\"#\r\n"
                           "0005\"three\"=0005\"three\"\r\n"
                           "#0004\"four\"\r\n"
                           "0003\"abc\"*0003\"abd\"\r\n");
#ifdef _WIN32
    // A search backwards from position 0 can match only at the start, so this tests the prefix. Of
    // the date itself only the year is checked here, while the other branch fixes the whole line.
    EXPECT_EQ(bytes.rfind("ZWLX Export - ", 0), 0u);
    EXPECT_NE(bytes.substr(0, bytes.find("\r\n")).find("2024"), std::string::npos);
#else
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), "ZWLX Export - 13.12.2024 17:43:05");
#endif
}

TEST(ExportFormat, RowLinesPrefixTheLengthAndQuoteNothing)
{
    // After the two equal lines, two left lines face one right line. The unpaired one comes first,
    // so the ten x stand alone and "gone" is paired with the 255 y.
    const TRowStrings c = CompareLines({u"", u"say \"hi\"", std::u16string(10, u'x').c_str(), u"gone"},
                                       {u"", u"say \"hi\"", std::u16string(255, u'y').c_str()});
    ASSERT_EQ(c.LeftRows.size(), 4u);
    EXPECT_EQ(ExportRowLine(c.LeftRows[0]), u"0000\"\"=0000\"\"");
    // The quotes inside the text are not escaped; the length 0008 counts them and tells where the
    // text ends.
    EXPECT_EQ(ExportRowLine(c.LeftRows[1]), u"0008\"say \"hi\"\"=0008\"say \"hi\"\"");
    EXPECT_EQ(ExportRowLine(c.LeftRows[2]), u"000A\"xxxxxxxxxx\"#");
    EXPECT_EQ(ExportRowLine(c.LeftRows[3]), u"0004\"gone\"*00FF\"" + std::u16string(255, u'y') + u"\"");
}

TEST(ExportFormat, ALineOfAHundredThousandCharactersGetsAWideLength)
{
    const std::u16string longLine(100000, u'q');
    const TRowStrings c = CompareLines({longLine.c_str()}, {u"short"});
    // 100000 is 186A0 in hex, too long for four digits: FFFF announces a length of eight digits,
    // 000186A0.
    EXPECT_EQ(ExportRowLine(c.LeftRows[0]), u"FFFF000186A0\"" + longLine + u"\"*0005\"short\"");
    // 65535 would fit four digits, but as FFFF it would read as the announcement of a wide length,
    // so it is written wide itself. 65534, FFFE, is the longest text with the short form.
    const std::u16string limit(65535, u'w');
    const std::u16string below(65534, u'w');
    EXPECT_EQ(ExportRowLine(CompareLines({limit.c_str()}, {}).LeftRows[0]), u"FFFF0000FFFF\"" + limit + u"\"#");
    EXPECT_EQ(ExportRowLine(CompareLines({}, {below.c_str()}).LeftRows[0]), u"#FFFE\"" + below + u"\"");
}

// Rows in several pieces, made between writes and, with more rows than that
// takes, on a thread that makes them ahead: every row, in order.
TEST(ExportFormat, LargeExportsHoldEveryRow)
{
    for (const int rows : {3000, 70000}) {
        TStringList left, right;
        for (int i = 0; i < rows; ++i) {
            left.Add(u"row " + std::u16string(static_cast<size_t>(i % 40), u'a'));
            right.Add(i % 7 ? left[i] : u"other");
        }
        const TRowStrings c = BuildComparison(TLineComparer::Compare(left, right), Chars, Chars);
        TTempDir dir;
        const std::u16string out = dir.File(u"big.txt");
        WriteExport(out, c.LeftRows, u"l", u"r", FixedMoment);
        const std::u16string text = ExportText(c.LeftRows, FormatExportDateTime(FixedMoment()), u"l", u"r");
        ASSERT_GT(text.size(), static_cast<size_t>(rows) * 30);
        // The rows are plain ASCII, so narrowing each unit to a byte loses nothing. A bare
        // comparison inside EXPECT_TRUE keeps a failure from printing both texts, which run to
        // megabytes.
        EXPECT_TRUE(ReadBytes(out) == std::string(text.begin(), text.end())) << rows;
    }
}

// The export written from rows made on demand is byte for byte the export of
// the whole rows, with every kind of row and lines around the length limit.
TEST(ExportFormat, RowsMadeOnDemandExportTheSameBytes)
{
    // On the right the first of these gains a "z", so one changed row has a short length, FFFE, on
    // its left and a wide one, FFFF0000FFFF, on its right.
    const std::u16string n65534(65534, u'a'), n65535(65535, u'b'), n100k(100000, u'c');
    // Lines of units below 256 with some at 0x80 and above: the line store
    // holds them a byte a unit, the whole rows as UTF-16.
    std::vector<std::u16string> left = {u"", u"same", n65534, u"\"q\"", n65535, u"gone", n100k, u"\u00E4\u20AC",
                                        u"Gr\u00FC\u00DFe aus K\u00F6ln", u"\u00FF\u0080\u00A0 eight bytes plain"};
    std::vector<std::u16string> right = {u"", u"same", n65534 + u"z", u"\"q\"", u"new", n100k, u"\u00E4\u20AD",
                                         u"Gr\u00FC\u00DFe aus K\u00F6ln", u"\u00FF\u0080\u00A0 eight bytes plain!"};
    for (int i = 0; i < 300; ++i) {
        left.push_back(u"row " + std::u16string(static_cast<size_t>(i % 13), u'x'));
        if (i % 9)
            right.push_back(i % 5 ? left.back() : u"other");
    }
    TStringList l, r;
    TLineStore ls, rs;
    for (const auto& s : left) {
        l.Add(s);
        ls.Add(s);
    }
    for (const auto& s : right) {
        r.Add(s);
        rs.Add(s);
    }
    const TRowStrings whole = BuildComparison(TLineComparer::Compare(l, r), Chars, Chars);
    // The alignment has to be made before the next statement, which moves both line stores into
    // the rows and leaves nothing here to align.
    EditScript steps = AlignLines(ls, rs);
    const TComparisonRows rows(std::move(ls), std::move(rs), std::move(steps));
    TTempDir dir;
    WriteExport(dir.File(u"whole.txt"), whole.LeftRows, u"l", u"r", FixedMoment);
    WriteExport(dir.File(u"rows.txt"), rows, u"l", u"r", FixedMoment);
    const std::string expected = ReadBytes(dir.File(u"whole.txt"));
    ASSERT_GT(expected.size(), 300000u);
    EXPECT_TRUE(ReadBytes(dir.File(u"rows.txt")) == expected);

    WriteExport(dir.File(u"none.txt"), TComparisonRows(), u"l", u"r", FixedMoment);
    WriteExport(dir.File(u"no rows.txt"), std::vector<std::u16string>{}, u"l", u"r", FixedMoment);
    EXPECT_EQ(ReadBytes(dir.File(u"none.txt")), ReadBytes(dir.File(u"no rows.txt")));
}

TEST(ExportFormat, NoComparisonGivesTheHeaderOnly)
{
    TStringList none;
    EXPECT_EQ(ExportText(none, u"D", u"a", u"b"), u"ZWLX Export - D\r\n---\r\nFile Left: a\r\nFile Right: b\r\n---\r\n");
}

TEST(ExportFormat, TheFileIsInTheAnsiCodePageWithoutMark)
{
    if (!AnsiIsWestern())
        GTEST_SKIP() << "ANSI code page is not 1252";
    // The omega has no place in Windows-1252 and becomes "?". It still counts as one unit, so the
    // right text has length 0007.
    const TRowStrings c = CompareLines({u"Grüße"}, {u"Grüße \u03A9"});
    TTempDir dir;
    const std::u16string out = dir.File(u"x.txt");
    WriteExport(out, c.LeftRows, u"l\u00E4", u"r", FixedMoment);
    const std::string bytes = ReadBytes(out);
    EXPECT_NE(bytes.find("File Left: l\xE4\r\n"), std::string::npos);
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows: "\xDFe" would be read as one number too large for a char.
    EXPECT_NE(bytes.find("0005\"Gr\xFC\xDF" "e\"*0007\"Gr\xFC\xDF" "e ?\"\r\n"), std::string::npos);
}

TEST(ExportFormat, ExtensionBecomesTxt)
{
    // Only what follows the last dot of the last path part is replaced: "a.b.c" keeps "a.b", and
    // the dot in "dir.v2" is left alone.
    const struct {
        const char16_t* Chosen;
        const char16_t* Written;
    } cases[] = {
        {u"report.csv", u"report.txt"},
        {u"report", u"report.txt"},
        {u"report.txt", u"report.txt"},
        {u"report.", u"report.txt"},
        {u"a.b.c", u"a.b.txt"},
        {u"C:\\dir.v2\\report", u"C:\\dir.v2\\report.txt"},
        {u"C:\\dir.v2\\report.doc", u"C:\\dir.v2\\report.txt"},
        {u"/home/u.x/report", u"/home/u.x/report.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportFileName(c.Chosen), c.Written);
}

TEST(ExportFormat, AFileThatCannotBeCreatedIsReported)
{
    TTempDir dir;
    // The folder "missing" is never made, so creating a file inside it must fail.
    const std::u16string out = dir.File(u"missing") + u"/x.txt";
    try {
        WriteExport(out, std::vector<std::u16string>{}, u"a", u"b", FixedMoment);
        ADD_FAILURE() << "no error raised";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message().rfind(u"Datei \"" + out + u"\" kann nicht erstellt werden. ", 0), 0u);
    }
}

#ifndef _WIN32
// Must run only in the child process of a death test: it lowers the hard limit as well, which an
// ordinary process cannot raise again, and it never returns. Exit code 0 means that EWriteError
// was raised.
void ExportBeyondTheSizeLimit(const std::u16string& out, const std::vector<std::u16string>& rows)
{
    // Unless ignored, this signal would end the process at the first write past the limit;
    // ignored, the write fails with an error that can be reported.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{8192, 8192};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
        WriteExport(out, rows, u"a", u"b", FixedMoment);
    } catch (const EWriteError&) {
        _exit(0);
    }
    _exit(1);
}

// GoogleTest runs suites whose name ends in DeathTest first, so the child is started before the
// other tests here have made threads.
TEST(ExportFormatDeathTest, AWriteBreakingOffKeepsTheOldFile)
{
    // 50000 characters take the export well past the limit of 8192 bytes.
    const TRowStrings c = CompareLines({std::u16string(50000, u'a').c_str()}, {});
    TTempDir dir;
    const std::u16string out = dir.File(u"x.txt");
    WriteBytes(out, "previous export");
    EXPECT_EXIT(ExportBeyondTheSizeLimit(out, c.LeftRows), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadBytes(out), "previous export");
    // One entry means that the broken write left no partial file beside the old export.
    EXPECT_EQ(dir.EntryCount(), 1);
}
#endif

} // namespace
} // namespace zw
