// Files read in an encoding the user chose: the lines and the format they
// give, and the file saved back from them.

#include "text/FormatName.h"
#include "text/TextFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace zw
