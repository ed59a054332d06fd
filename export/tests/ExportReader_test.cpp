#include "export/ExportReader.h"

#include "export/ExportFormat.h"
#include "compare/ComparisonModel.h"
#include "compare/tests/RowStrings.h"
#include "engine/LineComparer.h"
#include "text/AnsiCodePage.h"
#include "text/tests/TestFiles.h"
#include "base/Strings.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

using test::TTempDir;
using test::WriteBytes;

int Chars(std::u16string_view s) { return static_cast<int>(s.size()); }

TLocalTime FixedMoment() { return {2024, 12, 13, 17, 43, 5}; }

// The export of two texts' comparison as written and read back, with how
// many rows were written.
struct TReadBack {
    std::size_t Rows;
    TExportContents Contents;
};
TReadBack ExportAndReadBack(const std::vector<std::u16string>& left, const std::vector<std::u16string>& right,
                            const std::u16string& leftName, const std::u16string& rightName)
{
    TStringList l, r;
    for (const auto& s : left)
        l.Add(s);
    for (const auto& s : right)
        r.Add(s);
    const TRowStrings c = BuildComparison(TLineComparer::Compare(l, r), Chars, Chars, TRowLists::LeftOnly);
    TTempDir dir;
    const std::u16string out = dir.File(u"export.txt");
    WriteExport(out, c.LeftRows, leftName, rightName, FixedMoment);
    return {c.LeftRows.size(), ReadExport(out)};
}

TEST(ExportReader, AWrittenExportGivesBackBothFiles)
{
    // Every kind of row, texts that look like the format itself, and lengths
    // on both sides of the wide length field.
    const std::vector<std::u16string> left = {u"same", u"", u"say \"hi\"", u"0003\"x\"=", u"gone",
                                              std::u16string(65534, u'a'), std::u16string(100000, u'b'), u"end"};
    const std::vector<std::u16string> right = {u"same", u"", u"say \"hi\"", u"0003\"x\"#", u"new \u00E4",
                                               std::u16string(65535, u'a'), u"end", u"tail"};
    const auto [rows, e] = ExportAndReadBack(left, right, u"C:\\a\\left.txt", u"r\u00E9chts.txt");
    EXPECT_EQ(e.LeftName, u"C:\\a\\left.txt");
    EXPECT_EQ(e.RightName, u"r\u00E9chts.txt");
    EXPECT_FALSE(e.DateTime.empty());
    EXPECT_EQ(e.LeftLines(), left);
    EXPECT_EQ(e.RightLines(), right);
    ASSERT_EQ(e.Rows.size(), rows);
    std::u16string marks;
    for (const TExportRow& row : e.Rows)
        marks += row.Mark;
    EXPECT_EQ(marks, u"===#***=#");
}

// A character beyond the BMP, which no ANSI code page holds, is a '?' for
// each of its two code units: every length still counts the units written,
// so the rows after it read back whole.
TEST(ExportReader, CharactersBeyondTheCodePageKeepTheRowsReadable)
{
    if (Utf16ToAnsi(u"\u00E9") == "\xC3\xA9")
        GTEST_SKIP() << "the ANSI code page is UTF-8: nothing is replaced";
    const std::vector<std::u16string> left = {u"a\U0001F4A9b", u"\U00010080", u"same"};
    const std::vector<std::u16string> right = {u"a\U0001F600b", u"x", u"same"};
    const TExportContents e = ExportAndReadBack(left, right, u"\U0001F4A9.txt", u"r.txt").Contents;
    EXPECT_EQ(e.LeftName, u"??.txt");
    EXPECT_EQ(e.LeftLines(), (std::vector<std::u16string>{u"a??b", u"??", u"same"}));
    EXPECT_EQ(e.RightLines(), (std::vector<std::u16string>{u"a??b", u"x", u"same"}));
}

// Names with line breaks, other control characters, bytes that are not
// UTF-8 and "<" keep the header at five lines and come back as they were.
TEST(ExportReader, NamesOfAnyKindReadBack)
{
    // The length 9 is needed because the name holds a NUL, at which a plain literal would end. The
    // lone surrogate DCE9 stands for the byte E9, which is not UTF-8 by itself.
    const std::u16string left = u"two\nlines\r<0A>.txt", right = std::u16string(u"tab\t\0caf\xDCE9", 9);
    TTempDir dir;
    const std::u16string out = dir.File(u"export.txt");
    WriteExport(out, std::vector<std::u16string>{}, left, right, FixedMoment);
    const std::string bytes = test::ReadBytes(out);
    const size_t afterDate = bytes.find("\r\n") + 2;
    // Each such character becomes its byte value in angle brackets. "<" has to be escaped too: the
    // left name holds the plain text "<0A>", which is written <3C>0A> and so does not come back as
    // a line feed.
    EXPECT_EQ(bytes.substr(afterDate), "---\r\nFile Left: two<0A>lines<0D><3C>0A>.txt\r\n"
                                       "File Right: tab<09><00>caf<E9>\r\n---\r\n");
    const TExportContents e = ReadExport(out);
    EXPECT_EQ(e.LeftName, left);
    EXPECT_EQ(e.RightName, right);
    EXPECT_TRUE(e.Rows.empty());
}

TEST(ExportReader, AnExportWithoutRowsHasNoLines)
{
    // The date is kept as text and not parsed, so "D" will do.
    const TExportContents e = ParseExport(u"ZWLX Export - D\r\n---\r\nFile Left: a\r\nFile Right: b\r\n---\r\n");
    EXPECT_EQ(e.DateTime, u"D");
    EXPECT_TRUE(e.Rows.empty());
    EXPECT_TRUE(e.LeftLines().empty());
}

TEST(ExportReader, AnythingElseIsRefusedNamingTheLine)
{
    const std::u16string head = u"ZWLX Export - D\r\n---\r\nFile Left: a\r\nFile Right: b\r\n---\r\n";
    const struct {
        std::u16string Text;
        const char16_t* Line;
    } cases[] = {
        {u"", u"Zeile 1:"},
        {u"Some other file\r\n", u"Zeile 1:"},
        {u"ZWLX Export - D\r\n--\r\n", u"Zeile 2:"},
        {u"ZWLX Export - D\r\n---\r\nFile Right: b\r\n", u"Zeile 3:"},
        {u"ZWLX Export - D\r\n---\r\nFile Left: a\r\nFile Right: b\r\n---x\r\n", u"Zeile 5:"},
        {u"ZWLX Export - D\r\n---\r\nFile Left: a\r\nFile Right: b", u"Zeile 4:"},
        {u"ZWLX Export - D\r\n---\r\nFile Left: a<b\r\n", u"Zeile 3:"},  // "<" unescaped
        {u"ZWLX Export - D\r\n---\r\nFile Left: a\r\nFile Right: <0a>\r\n", u"Zeile 4:"},
        {head + u"0001\"a\"=0001\"a\"", u"Zeile 6:"},            // no line end
        {head + u"0001\"a\"=0001\"a\"\n", u"Zeile 6:"},          // a bare line feed
        {head + u"0001\"a\"\r\n", u"Zeile 6:"},                  // no mark
        {head + u"#\r\n", u"Zeile 6:"},                          // neither side
        {head + u"0001\"a\"#\r\n000a\"b\"#\r\n", u"Zeile 7:"},   // lower-case digit
        {head + u"0002\"a\"#\r\n", u"Zeile 6:"},                 // text shorter than its length
        {head + u"0001a#\r\n", u"Zeile 6:"},                     // no opening quote
        {head + u"0001\"ab\"#\r\n", u"Zeile 6:"},                // no closing quote
        {head + u"00\r\n", u"Zeile 6:"},                         // cut-off length
        {head + u"FFFF00000001\"a\"#\r\n", u"Zeile 6:"},         // wide length of a short text
        {head + u"0001\"a\"=0001\"a\"x\r\n", u"Zeile 6:"},       // trailing text
    };
    for (const auto& c : cases) {
        try {
            ParseExport(c.Text);
            // Reached when the text was accepted; the number is the position in the table, counted
            // from 0.
            ADD_FAILURE() << "accepted case " << (&c - cases);
        } catch (const EExportFormatError& e) {
            EXPECT_EQ(e.Message().rfind(u"Keine Exportdatei: ", 0), 0u) << "case " << (&c - cases);
            EXPECT_NE(e.Message().find(c.Line), std::u16string::npos) << "case " << (&c - cases) << ": " << e.what();
        }
    }
}

TEST(ExportReader, FileErrorsNameTheFile)
{
    TTempDir dir;
    // A file that cannot be opened raises an error of its own type, apart from the one for wrong
    // contents.
    EXPECT_THROW(ReadExport(dir.File(u"missing.txt")), EFOpenError);
    const std::u16string other = dir.File(u"other.txt");
    WriteBytes(other, "not an export\r\n");
    try {
        ReadExport(other);
        ADD_FAILURE() << "accepted";
    } catch (const EExportFormatError& e) {
        // The file's name is put before the message ParseExport gives, which still names the line.
        EXPECT_EQ(e.Message().rfind(u"Datei \"" + other + u"\": Keine Exportdatei: Zeile 1:", 0), 0u) << e.what();
    }
}

} // namespace
} // namespace zw
