/*
 * Checks the text decoder and encoder with literal bytes and with texts encoded and then decoded
 * again. Small cases fix how breaks split lines, how a mark selects the encoding and what
 * malformed bytes become. The larger ones compare a long text with SplitLines, and a decoder fed
 * in chunks with DecodeText on the whole. Expectations tied to code page 1252 first ask
 * AnsiIsWestern and are skipped where it says no.
 */
#include "text/AnsiCodePage.h"
#include "text/TextCodec.h"
#include "base/Strings.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zw {
namespace {

using Lines = std::vector<std::u16string>;

// On Windows the answer depends on the system's active code page, so the expected bytes above 0x7F
// hold just when it is 1252.
bool AnsiIsWestern()
{
#ifdef _WIN32
    return GetACP() == 1252;
#else
    return true;
#endif
}

// Bytes ends at its first NUL, so a case here cannot contain a zero byte.
struct SplitCase {
    const char* Bytes;
    Lines Expected;
};

TEST(TextCodec, SplitsAtEveryKindOfBreakWithoutATrailingEmptyLine)
{
    // Only CR followed directly by LF counts as one break. In a\r\r\nb\n\n the first CR ends a, CR
    // LF ends an empty line, LF ends b and the last LF ends another empty line: four lines, with
    // nothing after the final break.
    const SplitCase cases[] = {
        {"", {}},
        {"a", {u"a"}},
        {"a\r\n", {u"a"}},
        {"a\n", {u"a"}},
        {"a\r", {u"a"}},
        {"\r\n", {u""}},
        {"a\r\nb\rc\nd", {u"a", u"b", u"c", u"d"}},
        {"a\n\rb", {u"a", u"", u"b"}},
        {"a\r\r\nb\n\n", {u"a", u"", u"b", u""}},
        {"\n\n", {u"", u""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeText(c.Bytes).Lines, c.Expected) << c.Bytes;
}

TEST(TextCodec, ByteOrderMarkSelectsTheEncoding)
{
    // The literal is cut before the e because a hex escape would take it as one more digit.
    const TDecodedText utf8 = DecodeText("\xEF\xBB\xBF" "gr\xC3\xBC\xC3\x9F" "e\r\n\xE2\x82\xAC");
    EXPECT_EQ(utf8.Encoding, TTextEncoding::Utf8);
    EXPECT_EQ(utf8.Lines, (Lines{u"grüße", u"€"}));

    // The length is given because the text contains zero bytes. 3D D8 00 DE is the pair D83D DE00,
    // which is U+1F600.
    const TDecodedText le = DecodeText(std::string("\xFF\xFE" "a\0\r\0\n\0\x3D\xD8\x00\xDE", 12));
    EXPECT_EQ(le.Encoding, TTextEncoding::Utf16LE);
    EXPECT_EQ(le.Lines, (Lines{u"a", u"\U0001F600"}));

    const TDecodedText be = DecodeText(std::string("\xFE\xFF\0a\0\n\x20\xAC", 8));
    EXPECT_EQ(be.Encoding, TTextEncoding::Utf16BE);
    EXPECT_EQ(be.Lines, (Lines{u"a", u"€"}));

    // A mark with nothing after it still sets the encoding but makes no line.
    const TDecodedText bomOnly = DecodeText("\xEF\xBB\xBF");
    EXPECT_EQ(bomOnly.Encoding, TTextEncoding::Utf8);
    EXPECT_TRUE(bomOnly.Lines.empty());
}

// Each byte that is not valid where it stands becomes a character of its own.
TEST(TextCodec, MalformedInputBecomesEscapedBytes)
{
    // A bad byte becomes 0xDC00 plus its value: FF gives U+DCFF, and the C3 cut off by the end
    // gives U+DCC3.
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF" "a\xFF" "b\xC3").Lines, (Lines{u"a\xDCFF" "b\xDCC3"}));
    // Five bytes leave half a unit at the end; that byte, 0x62, becomes U+DC62.
    EXPECT_EQ(DecodeText(std::string("\xFF\xFE" "a\0b", 5)).Lines, (Lines{u"a\xDC62"}));
}

TEST(TextCodec, NoMarkMeansTheAnsiCodePage)
{
    const TDecodedText t = DecodeText("abc\r\n");
    EXPECT_EQ(t.Encoding, TTextEncoding::Ansi);
    EXPECT_EQ(t.Lines, (Lines{u"abc"}));
    // The checks above use plain ASCII and run under any code page; those below do not.
    if (!AnsiIsWestern())
        GTEST_SKIP() << "ANSI code page is not 1252";
    // In 1252 the byte 80 is the euro sign, while 81 has no character and comes out as U+0081.
    EXPECT_EQ(DecodeText("gr\xFC\xDF" "e \x80 \x81").Lines, (Lines{u"grüße € \u0081"}));
}

// Large files are decoded in pieces; every kind of break and every
// multi-unit character must come out the same wherever a piece ends.
TEST(TextCodec, LargeTextsDecodeAsAWhole)
{
    std::u16string text;
    const char16_t* breaks[] = {u"\r\n", u"\n", u"\r", u"\n\r"};
    for (int i = 0; text.size() < 700000; ++i) {
        // Lengths run from 5 to 101 units, so breaks fall at ever different offsets.
        text += u"line " + std::u16string(static_cast<size_t>(i % 97), u'a' + i % 26);
        // Both characters exist in 1252, which lets the same text serve the ANSI round too; in
        // UTF-8 they take two and three bytes.
        if (i % 5 == 0)
            text += u"\u00E4\u20AC";
        text += breaks[i % 4];
    }
    text += u"tail without break";
    // Every encoding is held to the same split, made from the text before any encoding.
    const std::vector<std::u16string> expected = SplitLines(text);
    ASSERT_GT(expected.size(), 10000u);
    for (TTextEncoding e : {TTextEncoding::Utf8, TTextEncoding::Utf16LE, TTextEncoding::Utf16BE, TTextEncoding::Ansi}) {
        if (e == TTextEncoding::Ansi && !AnsiIsWestern())
            continue;
        // EncodeText writes no mark, so it is put in front here.
        const std::string bytes = std::string(ByteOrderMark(e)) + EncodeText(text, e);
        const TDecodedText decoded = DecodeText(bytes);
        EXPECT_EQ(decoded.Encoding, e);
        EXPECT_TRUE(decoded.Lines == expected) << static_cast<int>(e);
    }
    std::string utf8 = "\xEF\xBB\xBF" + EncodeText(u"\U0001F600", TTextEncoding::Utf8);
    // Dropping the three bytes of the mark leaves the four-byte character, which now starts at
    // offset 300004.
    std::string padded = "\xEF\xBB\xBF" + std::string(300000, 'x') + "\n" + utf8.substr(3);
    EXPECT_EQ(DecodeText(padded).Lines.back(), u"\U0001F600");
}

// Files arrive in chunks: marks, characters and CR LF pairs cut by a chunk
// boundary must decode as if whole.
TEST(TextCodec, ChunkedDecodingMatchesTheWhole)
{
    // The final CR has no successor, so Finish must end the line without waiting for an LF.
    const std::u16string text = u"ab\r\n\u00E4\u20AC\U0001F600\rx\n\ny\r\r\nlong line " + std::u16string(40, u'z') + u"\r";
    for (TTextEncoding e : {TTextEncoding::Utf8, TTextEncoding::Utf16LE, TTextEncoding::Utf16BE, TTextEncoding::Ansi}) {
        // The ANSI text is pure ASCII, so this test needs no particular code page.
        const std::u16string t = e == TTextEncoding::Ansi ? u"a\r\nb\rc\n\nd\r" : text;
        const std::string bytes = std::string(ByteOrderMark(e)) + EncodeText(t, e);
        const TDecodedText whole = DecodeText(bytes);
        // Size 1 cuts every pair and every multi-byte character; the odd sizes also cut UTF-16
        // units in half.
        for (size_t chunk = 1; chunk <= 7; ++chunk) {
            TTextDecoder decoder;
            for (size_t at = 0; at < bytes.size(); at += chunk) {
                const size_t n = std::min(chunk, bytes.size() - at);
                // Append gives room for n bytes, which must be filled before Commit counts them as
                // text.
                std::copy_n(bytes.data() + at, n, decoder.Append(n));
                decoder.Commit(n);
            }
            const TDecodedText parts = decoder.Finish();
            EXPECT_EQ(parts.Encoding, whole.Encoding);
            EXPECT_EQ(parts.Lines, whole.Lines) << static_cast<int>(e) << " " << chunk;
        }
    }
    EXPECT_TRUE(TTextDecoder().Finish().Lines.empty());
}

TEST(TextCodec, EncodingWritesTheMarkAndCrLfAfterEveryLine)
{
    const Lines lines{u"a", u"", u"€"};
    EXPECT_EQ(EncodeLines(lines, TTextEncoding::Utf8), "\xEF\xBB\xBF" "a\r\n\r\n\xE2\x82\xAC\r\n");
    // Eight units of two bytes and the two-byte mark make 18 bytes.
    EXPECT_EQ(EncodeLines(lines, TTextEncoding::Utf16LE),
              std::string("\xFF\xFE" "a\0\r\0\n\0\r\0\n\0\xAC\x20\r\0\n\0", 18));
    EXPECT_EQ(EncodeLines(lines, TTextEncoding::Utf16BE),
              std::string("\xFE\xFF\0a\0\r\0\n\0\r\0\n\x20\xAC\0\r\0\n", 18));
    EXPECT_EQ(EncodeLines(Lines{}, TTextEncoding::Utf8), "\xEF\xBB\xBF");

    TStringList list;
    list.Add(u"x");
    list.Add(u"y");
    EXPECT_EQ(EncodeLines(list, TTextEncoding::Ansi), "x\r\ny\r\n");
}

TEST(TextCodec, AnsiReplacesWhatTheCodePageCannotHold)
{
    // Starts false, so the first check proves that the call sets it.
    bool lossless = false;
    EXPECT_EQ(Utf16ToAnsi(u"plain", &lossless), "plain");
    EXPECT_TRUE(lossless);
    if (!AnsiIsWestern())
        GTEST_SKIP() << "ANSI code page is not 1252";
    EXPECT_EQ(Utf16ToAnsi(u"grüße €", &lossless), "gr\xFC\xDF" "e \x80");
    EXPECT_TRUE(lossless);
    // No look-alike substitutes: a character that is not there is replaced.
    EXPECT_EQ(Utf16ToAnsi(u"a\u4E2D\u0100\U0001F600b", &lossless), "a????b");
    // U+4E2D and U+0100 give one question mark each, U+1F600 two, one for each half of its
    // surrogate pair.
    EXPECT_FALSE(lossless);
}

TEST(TextCodec, EveryAnsiByteSurvivesARoundTrip)
{
    std::string all;
    // Zero is left out; bytes without a character in 1252, such as 81, must come back as well.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    if (!AnsiIsWestern())
        GTEST_SKIP() << "ANSI code page is not 1252";
    bool lossless = false;
    EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16(all), &lossless), all);
    EXPECT_TRUE(lossless);
}

} // namespace
} // namespace zw
