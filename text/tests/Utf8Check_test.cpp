/*
 * Tests how bytes without a mark are judged to be UTF-8 or ANSI: first by the check on a whole
 * buffer, then by the checker fed in two pieces, and last through the file loader and the
 * in-memory decoder, which must agree line by line. Pure ASCII counts as ANSI, and one malformed
 * or cut sequence anywhere makes the whole text ANSI.
 */
#include <gtest/gtest.h>

#include "text/Utf8Check.h"

#include "TestFiles.h"
#include "text/TextFile.h"

#include <string>

namespace zw {
namespace {

TEST(Utf8Check, DecidesAFileWithoutAMark)
{
    // True needs at least one multi-byte sequence and no bad one. The limits are tested from both
    // sides: F4 8F BF BF is U+10FFFF and passes, F4 90 80 80 would be U+110000 and fails. The
    // three overlong forms all spell "/", which has a one-byte form.
    const struct {
        const char* Name;
        std::string Bytes;
        bool Utf8;
    } cases[] = {
        {"empty", "", false},
        {"pure ASCII", "int main() { return 0; }\r\n", false},
        {"two-byte sequence", "K\xC3\xA4se\n", true},
        {"three-byte sequence", "\xE2\x82\xAC 5\n", true},
        {"four-byte sequence", "\xF0\x9F\x98\x80", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"after a long ASCII run", std::string(1000, 'a') + "\xC3\xA9", true},
        {"Windows-1252 text", "K\xE4se f\xFCr 5 \x80\n", false},
        {"Windows-1252 after valid UTF-8", "\xC3\xA4 then \xE4", false},
        {"cut at the end of the file", "abc\xE2\x82", false},
        {"lead byte alone at the end", "abc\xC3", false},
        {"overlong two-byte form", "\xC0\xAF", false},
        {"overlong three-byte form", "\xE0\x80\xAF", false},
        {"overlong four-byte form", "\xF0\x80\x80\xAF", false},
        {"encoded surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"stray continuation byte", "a\x80" "b", false},
        {"lead byte followed by ASCII", "\xC3" "a", false},
        {"bytes that never start a sequence", "\xF8\x88\x80\x80\x80", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUtf8WithoutMark(c.Bytes), c.Utf8) << c.Name;
}

TEST(Utf8Check, PiecesDecideAsTheWhole)
{
    // A sequence split across the pieces a file is read in.
    const std::string bytes = std::string(13, 'x') + "\xF0\x9F\x98\x80" + std::string(9, 'y') + "\xE2\x82\xAC";
    // The text has 29 bytes. Cuts 14 to 16 split the four-byte sequence and cuts 27 and 28 the
    // three-byte one, so the checker must carry an open sequence from one piece to the next. Cuts
    // 0 and 29 feed an empty piece.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        TUtf8Check check;
        check.Feed(std::string_view(bytes).substr(0, cut));
        check.Feed(std::string_view(bytes).substr(cut));
        EXPECT_TRUE(check.IsUtf8()) << "cut at " << cut;
    }
}

// A megabyte of lines like the given one.
std::string Pad(const std::string& line)
{
    // Whole lines are added until the size is reached, so the result runs slightly over: "Kase"
    // with CR LF is 6 bytes and gives 1048578. Whatever a case appends starts a new line.
    std::string text;
    while (text.size() < (1u << 20))
        text += line + "\r\n";
    return text;
}

TEST(Utf8Check, FilesWithoutAMarkReadAsTheyAreWritten)
{
    test::TTempDir dir;
    // FirstLine shows which reading won: C3 A4 is one character, U+00E4, in UTF-8 but two, U+00C3
    // U+00A4, in ANSI. A fault at the very end therefore changes the first line too.
    const struct {
        const char* Name;
        std::string Bytes;
        TTextEncoding Encoding;
        std::u16string FirstLine;
    } cases[] = {
        {"UTF-8", "K\xC3\xA4se\r\nzwei\r\n", TTextEncoding::Utf8, u"K\u00E4se"},
        {"Windows-1252", "K\xE4se\r\nzwei\r\n", TTextEncoding::Ansi, u"K\u00E4se"},
        {"ASCII", "Kase\r\nzwei\r\n", TTextEncoding::Ansi, u"Kase"},
        {"UTF-8 cut at the end", "K\xC3\xA4se\r\n\xE2\x82", TTextEncoding::Ansi, u"K\u00C3\u00A4se"},
        {"UTF-8 with its mark", "\xEF\xBB\xBFK\xC3\xA4se", TTextEncoding::Utf8, u"K\u00E4se"},
        // What decides comes after the first pieces the reader looks at.
        {"ASCII, then UTF-8 far in", Pad("Kase") + "K\xC3\xA4se\r\n", TTextEncoding::Utf8, u"Kase"},
        {"UTF-8, then Windows-1252 far in", Pad("K\xC3\xA4se") + "K\xE4se\r\n", TTextEncoding::Ansi,
         u"K\u00C3\u00A4se"},
        {"UTF-8 cut at the end far in", Pad("K\xC3\xA4se") + "\xE2\x82", TTextEncoding::Ansi, u"K\u00C3\u00A4se"},
        {"UTF-8 all the way", Pad("K\xC3\xA4se") + "\xE2\x82\xAC", TTextEncoding::Utf8, u"K\u00E4se"},
    };
    for (const auto& c : cases) {
        const std::u16string path = dir.File(u"file.txt");
        test::WriteBytes(path, c.Bytes);
        const TDecodedLines file = LoadTextLines(path);
        EXPECT_EQ(file.Format.Encoding, c.Encoding) << c.Name;
        ASSERT_FALSE(file.Lines.Empty()) << c.Name;
        EXPECT_EQ(file.Lines[0], c.FirstLine) << c.Name;
        const TDecodedLines bytes = DecodeLines(c.Bytes);
        EXPECT_EQ(bytes.Format.Encoding, c.Encoding) << c.Name << ": in memory as from the file";
        EXPECT_EQ(bytes.Lines[0], c.FirstLine) << c.Name;
        // The counts must agree first, because the loop uses one index for both results. Its
        // ASSERT ends the test at the first difference, where the padded files could otherwise
        // report some 150,000 lines.
        ASSERT_EQ(file.Lines.Count(), bytes.Lines.Count()) << c.Name;
        for (size_t i = 0; i < file.Lines.Count(); ++i)
            ASSERT_EQ(file.Lines[i], bytes.Lines[i]) << c.Name << ", line " << i;
    }
}

} // namespace
} // namespace zw
