// A character beyond the Basic Multilingual Plane is two UTF-16 units, and
// its second half can look like an escaped byte (U+DC80 to U+DCFF): every
// encoder and decoder must take the pair as one character. The UTF-8 bytes
// in the table are the standard's, written out by hand.
#include "base/Unicode.h"
#include "text/AnsiCodePage.h"
#include "text/FileEncoder.h"
#include "text/ShownName.h"
#include "text/TextCodec.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

struct TCharacter {
    char32_t Code;
    std::u16string Units;  // between "a" and "b"
    std::string Utf8;
};

const TCharacter kCharacters[] = {
    {0x10000, u"a\U00010000b", "a\xF0\x90\x80\x80" "b"},
    {0x1007F, u"a\U0001007Fb", "a\xF0\x90\x81\xBF" "b"},   // second half U+DC7F
    {0x10080, u"a\U00010080b", "a\xF0\x90\x82\x80" "b"},   // second half U+DC80, the first escape
    {0x100FF, u"a\U000100FFb", "a\xF0\x90\x83\xBF" "b"},   // second half U+DCFF, the last escape
    {0x1F480, u"a\U0001F480b", "a\xF0\x9F\x92\x80" "b"},
    {0x1F4A9, u"a\U0001F4A9b", "a\xF0\x9F\x92\xA9" "b"},
    {0x1F600, u"a\U0001F600b", "a\xF0\x9F\x98\x80" "b"},
    {0x10FFFF, u"a\U0010FFFFb", "a\xF4\x8F\xBF\xBF" "b"},
};

// Where the system's code page is UTF-8 (Windows can be set so) the ANSI
// encoder writes UTF-8 instead.
bool AnsiIsUtf8() { return Utf16ToAnsi(u"\u00E9") == "\xC3\xA9"; }

TEST(SurrogatePairs, AreOneCharacterInEveryEncoderAndDecoder)
{
    for (const TCharacter& c : kCharacters) {
        SCOPED_TRACE(static_cast<unsigned>(c.Code));
        ASSERT_EQ(c.Units.size(), 4u);

        std::string ansi;
        std::vector<size_t> missing;
        EncodeAnsi(c.Units, ansi, &missing);
        if (AnsiIsUtf8()) {
            EXPECT_EQ(ansi, c.Utf8);
        } else {
            EXPECT_EQ(ansi, "a??b") << "a '?' for each unit, never a byte";
            EXPECT_EQ(missing, std::vector<size_t>{1});
        }
        bool lossless = true;
        EXPECT_EQ(EncodeText(c.Units, TTextEncoding::Ansi, &lossless), ansi);
        EXPECT_EQ(lossless, AnsiIsUtf8());

        EXPECT_EQ(EncodeText(c.Units, TTextEncoding::Utf8), c.Utf8);
        EXPECT_EQ(DecodeBytes(c.Utf8, TTextEncoding::Utf8), c.Units);
        EXPECT_EQ(Utf16ToUtf8(c.Units), c.Utf8);
        EXPECT_EQ(Utf8ToUtf16(c.Utf8), c.Units);
        for (const TTextEncoding utf16 : {TTextEncoding::Utf16LE, TTextEncoding::Utf16BE})
            EXPECT_EQ(DecodeBytes(EncodeText(c.Units, utf16), utf16), c.Units);

        // File names: the pair is a character, never a byte of a name that
        // is not UTF-8, nor shown as one.
        EXPECT_EQ(FileNameBytes(c.Units), c.Utf8);
        EXPECT_EQ(FileNameFromBytes(c.Utf8), c.Units);
        EXPECT_EQ(ShownName(c.Units), c.Units);

        // A save in the ANSI code page names the character once, whole.
        const std::vector<std::u16string> lines{c.Units};
        const std::vector<TUnencodable> lost = FindUnencodable(TLineSource(lines), TTextEncoding::Ansi);
        if (AnsiIsUtf8())
            EXPECT_TRUE(lost.empty());
        else
            EXPECT_EQ(lost, (std::vector<TUnencodable>{{0, 1, c.Code}}));
    }
}

TEST(SurrogatePairs, OnlyALoneSecondHalfIsAnEscapedByte)
{
    if (AnsiIsUtf8())
        GTEST_SKIP() << "the ANSI code page is UTF-8";
    // The escape of byte 0xA9 after a pair and after a lone first half.
    EXPECT_EQ(Utf16ToAnsi(u"\U0001F4A9\xDCA9"), "??\xA9");
    EXPECT_EQ(Utf16ToAnsi(u"\xD83D" "a\xDCA9"), "?a\xA9");
    EXPECT_EQ(ShownName(u"\U0001F4A9\xDCA9"), u"\U0001F4A9<A9>");
    EXPECT_EQ(FileNameBytes(u"\U0001F4A9\xDCA9"), "\xF0\x9F\x92\xA9\xA9");
}

} // namespace
} // namespace zw
