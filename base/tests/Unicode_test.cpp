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

} // namespace
} // namespace zw
