// Files read in an encoding the user chose: the lines and the format they
// give, and the file saved back from them.

#include "text/AnsiCodePage.h"
#include "text/FileEncoder.h"
#include "text/FormatName.h"
#include "text/TextFile.h"

#include "TestFiles.h"

#include "base/Decimal.h"
#include "base/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

namespace zw {
namespace {

using E = TTextEncoding;
using namespace std::string_literals;

struct TCase {
    std::string Bytes;
    E Encoding;
    std::u16string FirstLine;  // empty when the file has no lines
    std::u16string Name;
};

const TCase kCases[] = {
    // UTF-8 bytes read right, and read as ANSI (each byte a character).
    {"caf\xC3\xA9\r\nx\r\n"s, E::Utf8, u"caf\u00E9", u"UTF-8 \u00B7 CRLF"},
    {"caf\xC3\xA9\r\nx\r\n"s, E::Ansi, u"caf\u00C3\u00A9", u"ANSI \u00B7 CRLF"},
    // A mark of the chosen encoding is its mark; another one is text.
    {"\xFE\xFF\x00" "a\x00\r\x00\n"s, E::Utf16BE, u"a", u"UTF-16 BE BOM \u00B7 CRLF"},
    {"\xFE\xFF\x00" "a\x00\r\x00\n"s, E::Ansi, std::u16string(u"\u00FE\u00FF\0a\0", 5), u"ANSI \u00B7 Mixed"},
    {"\xEF\xBB\xBF" "a\nb"s, E::Utf8, u"a", u"UTF-8 BOM \u00B7 LF"},
    {"\xEF\xBB\xBF" "a\nb"s, E::Utf16LE, u"\uBBEF\u61BF\u620A", u"UTF-16 LE"},
    {"\xFF\xFE" "a\x00"s, E::Utf16BE, u"\uFFFE\u6100", u"UTF-16 BE"},
    {"\xFF\xFE" "a\x00\n\x00"s, E::Utf16LE, u"a", u"UTF-16 LE BOM \u00B7 LF"},
    // Broken UTF-8 and an odd last byte of UTF-16 are kept as escapes.
    {"a\xC3\rb\r"s, E::Utf8, u"", u"UTF-8 \u00B7 CR"},
    {"a\x00\n\x00z"s, E::Utf16LE, u"a", u"UTF-16 LE \u00B7 LF"},
    {""s, E::Utf8, u"", u""},
};

TEST(ForcedEncoding, ReadsEachFileInTheChosenEncodingAndSavesItsBytesBack)
{
    test::TTempDir dir;
    const std::u16string path = dir.File(u"f.txt");
    for (const TCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - kCases));
        test::WriteBytes(path, c.Bytes);
        const TDecodedLines read = LoadTextLinesAs(path, c.Encoding);
        EXPECT_EQ(read.Format.Encoding, c.Encoding);
        EXPECT_EQ(FormatName(read.Format, read.Lines), c.Name);
        if (!c.FirstLine.empty()) {
            ASSERT_GT(read.Lines.Count(), 0u);
            EXPECT_EQ(read.Lines[0].Str(), c.FirstLine);
        }
        SaveTextLines(path, read.Lines, read.Format);
        EXPECT_EQ(test::ReadBytes(path), c.Bytes);
    }
}

TEST(ForcedEncoding, TheGuessStillReadsAsBefore)
{
    // The same bytes read without a choice: the mark decides.
    test::TTempDir dir;
    const std::u16string path = dir.File(u"f.txt");
    test::WriteBytes(path, "\xFE\xFF\x00" "a\x00\r\x00\n"s);
    const TDecodedLines read = LoadTextLines(path);
    EXPECT_EQ(FormatName(read.Format, read.Lines), u"UTF-16 BE BOM \u00B7 CRLF");
}

// Code pages the user may choose; each file's bytes are what iconv makes of
// its text (iconv -f UTF-8 -t CP1251, ISO-8859-1, CP932, CP1252).
struct TCodePageCase {
    std::uint16_t CodePage;
    std::string Bytes;
    std::u16string Text;  // its first line
    std::u16string Name;
};

const TCodePageCase kCodePageCases[] = {
    {1251, "\xCF\xF0\xE8\xE2\xE5\xF2\n"s, u"\u041F\u0440\u0438\u0432\u0435\u0442", u"CP1251 \u00B7 LF"},
    {28591, "caf\xE9 na\xEFve\n\x80\n"s, u"caf\u00E9 na\u00EFve", u"CP28591 \u00B7 LF"},
    // Double bytes, a trail byte below 0x80 among them.
    {932, "\x93\xFA\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67\r\n"s,
     u"\u65E5\u672C\u8A9E\u30C6\u30AD\u30B9\u30C8", u"CP932 \u00B7 CRLF"},
    {1252, "\x80\x82\x83"s, u"\u20AC\u201A\u0192", u"CP1252"},
};

TEST(ForcedEncoding, ACodePageReadsAsItsTablesSayAndSavesItsBytesBack)
{
    test::TTempDir dir;
    const std::u16string path = dir.File(u"f.txt");
    for (const TCodePageCase& c : kCodePageCases) {
        SCOPED_TRACE(testing::Message() << "code page " << c.CodePage);
        test::WriteBytes(path, c.Bytes);
        const TDecodedLines read = LoadTextLinesAs(path, CodePageEncoding(c.CodePage));
        EXPECT_EQ(FormatName(read.Format, read.Lines), c.Name);
        ASSERT_GT(read.Lines.Count(), 0u);
        EXPECT_EQ(read.Lines[0].Str(), c.Text);
        SaveTextLines(path, read.Lines, read.Format);
        EXPECT_EQ(test::ReadBytes(path), c.Bytes);
    }
}

TEST(ForcedEncoding, WhatACodePageCannotHoldIsReportedAndOnlyReadableCodePagesAreOffered)
{
    const std::vector<std::u16string> lines = {u"caf\u00E9", u"\u0416"};
    EXPECT_EQ(FindUnencodable(TLineSource(lines), CodePageEncoding(28591)), (std::vector<TUnencodable>{{1, 0, 0x416}}));
    EXPECT_EQ(FindUnencodable(TLineSource(lines), CodePageEncoding(1251)).size(), 1u);

    // EBCDIC's bytes below 0x80 are no ASCII: lines could not be found.
    test::TTempDir dir;
    const std::u16string path = dir.File(u"f.txt");
    test::WriteBytes(path, "a\n");
    EXPECT_THROW(LoadTextLinesAs(path, CodePageEncoding(37)), EReadError);
    const std::vector<TCodePageEntry> offered = SystemCodePages();
    const auto has = [&](std::uint16_t cp) {
        return std::any_of(offered.begin(), offered.end(), [cp](const TCodePageEntry& e) { return e.CodePage == cp; });
    };
    EXPECT_TRUE(has(1251) && has(28591) && has(932));
    EXPECT_FALSE(has(37) || has(65001) || has(1200));
    for (const TCodePageEntry& e : offered)
        EXPECT_TRUE(e.Name.starts_with(Decimal(e.CodePage))) << e.CodePage;
}

} // namespace
} // namespace zw
