#include "base/Unicode.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

TEST(Unicode, RoundTripsAndReplacesBrokenInput)
{
    const std::u16string text = u"Zeile(n) ge\u00e4ndert \U0001F600";
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
    EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD") << "encoded surrogate";
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD") << "lone surrogate";
}

// A name's bytes come back exactly, whatever they are; those that are UTF-8
// read as text, every other byte as a unit of its own.
TEST(Unicode, FileNamesKeepEveryByte)
{
    const struct {
        std::string_view Bytes;
        std::u16string_view Name;
    } cases[] = {
        {"plain.txt", u"plain.txt"},
        {"gr\xC3\xBC\xC3\x9F \xE4\xB8\xAD \xF0\x9F\x98\x80", u"gr\u00FC\u00DF \u4E2D \U0001F600"},
        {"caf\xE9.txt", u"caf\xDCE9.txt"},                       // Latin-1
        {"\xEF\xBF\xBD", u"\uFFFD"},                               // a real U+FFFD stays one
        {"a\xC3", u"a\xDCC3"},                                     // cut short
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},                   // an encoded surrogate
        {"\xC0\xAF", u"\xDCC0\xDCAF"},                               // overlong "/"
        {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},         // beyond U+10FFFF
        {"\x80x\xFF", u"\xDC80x\xDCFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNameFromBytes(c.Bytes), c.Name) << c.Bytes;
        EXPECT_EQ(FileNameBytes(c.Name), c.Bytes) << c.Bytes;
    }
    // Every byte value alone and after a lead byte that wants more.
    for (int b = 0; b < 256; ++b)
        for (const std::string& bytes : {std::string(1, char(b)), "\xE2" + std::string(1, char(b)) + "z"})
            EXPECT_EQ(FileNameBytes(FileNameFromBytes(bytes)), bytes) << b;
}

} // namespace
} // namespace zw
