// The byte codecs keep every byte: what is not a character of the encoding
// becomes an escape of its own, and encoding the decoded text gives the
// bytes back. The bytes themselves are the oracle.
#include "text/AnsiCodePage.h"
#include "text/ByteEscape.h"
#include "text/Utf8Codec.h"

#include <gtest/gtest.h>

#include <random>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zw {
namespace {

std::string Utf8Back(std::string_view bytes)
{
    std::string out;
    EncodeUtf8(DecodeUtf8(bytes), out);
    return out;
}

TEST(Utf8Codec, EachByteOfABrokenSequenceIsEscapedAlone)
{
    struct Case {
        std::string_view Bytes;
        std::u16string Units;
    } cases[] = {
        {"Ren\xE9", u"Ren\xDCE9"},
        {"Ren\xE8", u"Ren\xDCE8"},
        {"\xC3\x28", u"\xDCC3("},                           // a lead byte without its continuation
        {"\xC0\xAF", u"\xDCC0\xDCAF"},                      // overlong
        {"\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF"},            // overlong
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},  // above U+10FFFF
        {"\xE2\x82", u"\xDCE2\xDC82"},                      // cut off at the end
        {"\x80\xBF", u"\xDC80\xDCBF"},                      // stray continuation bytes
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u20AC\U0001F600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.Bytes), c.Units) << c.Bytes;
        EXPECT_EQ(Utf8Back(c.Bytes), c.Bytes);
    }
}

TEST(Utf8Codec, EveryShortByteStringComesBack)
{
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const std::string bytes{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(Utf8Back(bytes), bytes) << a << " " << b;
        }
    std::mt19937 random(7);
    // Bytes near the sequence limits make well-formed and broken sequences alike.
    const unsigned char interesting[] = {0x00, 0x0A, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                                         0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (int n = 0; n < 200000; ++n) {
        std::string bytes(3 + n % 5, '\0');
        for (char& c : bytes)
            c = static_cast<char>(interesting[random() % sizeof interesting]);
        ASSERT_EQ(Utf8Back(bytes), bytes);
    }
}

TEST(Utf8Codec, OnlyLoneSurrogatesThatAreNoEscapesAreMissing)
{
    std::string out;
    std::vector<size_t> missing;
    EncodeUtf8(u"a\xD800" "b\xDC7F\xDCFF\xDD00\U0001F600\xDBFF", out, &missing);
    EXPECT_EQ(missing, (std::vector<size_t>{1, 3, 5, 8}));
    EXPECT_EQ(out, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xFF\xEF\xBF\xBD\xF0\x9F\x98\x80\xEF\xBF\xBD");
}

// A double-byte code page with the faults real ones have: bytes without a
// character, a lead byte with trail bytes that make none, and two byte
// sequences that read as one character (only the one it is written as
// counts; the other is escaped).
class TTestCodePage final : public TCodePageConverter {
public:
    bool IsUtf8() const override { return false; }
    bool IsLeadByte(unsigned char b) const override { return b == 0x81; }
    int ToUnit(std::string_view bytes) const override
    {
        const auto b = static_cast<unsigned char>(bytes[0]);
        if (bytes.size() == 2) {
            const auto t = static_cast<unsigned char>(bytes[1]);
            return b == 0x81 && t >= 0x40 && t != 0x7F ? 0x4E00 + t : -1;
        }
        if (b == 0xA0 || b == 0x81)
            return -1;
        return b == 0xA2 ? 0x3A1 : b + 0x300;  // 0xA1 and 0xA2 both read as U+03A1
    }
    std::string FromUnit(char16_t unit) const override
    {
        if (unit >= 0x4E40 && unit <= 0x4EFF && unit != 0x4E7F)
            return {'\x81', static_cast<char>(unit - 0x4E00)};
        if (unit >= 0x380 && unit <= 0x3FF && unit != 0x3A0 && unit != 0x381)
            return std::string(1, static_cast<char>(unit == 0x3A1 ? 0xA2 : unit - 0x300));
        return {};
    }
};

TEST(AnsiCodec, BytesWithoutACharacterOfTheirOwnAreEscaped)
{
    const TTestCodePage codePage;
    const TAnsiCodec codec(codePage);
    const std::string bytes = "a\x81\x40|\x81\x7F|\xA0|\xA1|\xA2|\x81\n\x81";
    std::u16string text;
    codec.Decode(bytes, text);
    EXPECT_EQ(text, u"a\u4E40|\xDC81\x7F|\xDCA0|\xDCA1|\x3A1|\xDC81\n\xDC81");
    std::string back;
    std::vector<size_t> missing;
    codec.Encode(text, back, &missing);
    EXPECT_EQ(back, bytes);
    EXPECT_TRUE(missing.empty());

    back.clear();
    codec.Encode(u"\u4E41\x3FF\u20AC\U0001F600\x3A0", back, &missing);
    // The pair is one character missing, a '?' for each of its units.
    EXPECT_EQ(back, "\x81\x41\xFF????");
    EXPECT_EQ(missing, (std::vector<size_t>{2, 3, 5}));
}

TEST(AnsiCodec, EveryByteStringComesBack)
{
    const TTestCodePage codePage;
    const TAnsiCodec codec(codePage);
    const unsigned char interesting[] = {0x00, 0x0A, 0x0D, 0x40, 0x7F, 0x80, 0x81, 0xA0, 0xA1, 0xA2, 0xFF};
    std::mt19937 random(11);
    for (int n = 0; n < 100000; ++n) {
        std::string bytes(1 + n % 6, '\0');
        for (char& c : bytes)
            c = static_cast<char>(n % 2 ? random() % 256 : interesting[random() % sizeof interesting]);
        std::u16string text;
        codec.Decode(bytes, text);
        std::string back;
        codec.Encode(text, back, nullptr);
        ASSERT_EQ(back, bytes);
    }
}

// The system's code page (Windows-1252 off Windows) keeps every byte too,
// and an escape from elsewhere is written as its byte.
TEST(AnsiCodec, TheSystemCodePageKeepsEveryByte)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    bool lossless = false;
    EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16(all), &lossless), all);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(Utf16ToAnsi(std::u16string(1, EscapeByte(0xE9)), &lossless), "\xE9");
    EXPECT_TRUE(lossless);
}

#ifdef _WIN32
// Under Wine the system code page follows the locale: text_tests runs again
// with a Greek one (bytes without a character) and a Japanese one (double
// bytes), see text/CMakeLists.txt.
TEST(AnsiCodec, TheSystemCodePageEscapesWhatItDoesNotMap)
{
    struct Case {
        std::string Bytes;
        std::u16string Text;
    };
    std::vector<Case> cases;
    if (GetACP() == 1253)
        cases = {{"\xE1\xAA\xD2\xFF\xFD", u"\x03B1\xDCAA\xDCD2\xDCFF\x03CD"}};
    else if (GetACP() == 932)
        cases = {{"\x82\xA0\x81\x7F\xA0\xAA\xEF\x40\x82", u"\u3042\xDC81\x7F\xDCA0\xFF6A\xDCEF@\xDC82"}};
    else
        GTEST_SKIP() << "code page " << GetACP();
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiToUtf16(c.Bytes), c.Text);
        bool lossless = false;
        EXPECT_EQ(Utf16ToAnsi(c.Text, &lossless), c.Bytes);
        EXPECT_TRUE(lossless);
    }
}
#endif

} // namespace
} // namespace zw
