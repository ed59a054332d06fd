#include "text/ShownName.h"

#include "base/Unicode.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

TEST(ShownName, EscapesWhatWouldBreakTheLineAndReadsBack)
{
    const struct {
        std::u16string_view Name;
        std::u16string_view Shown;
    } cases[] = {
        // Windows paths, backslashes and all, stay exactly as they are.
        {u"C:\\data\\x86\\old.txt", u"C:\\data\\x86\\old.txt"},
        {u"\\\\server\\share\\a b.txt", u"\\\\server\\share\\a b.txt"},
        {u"\\\\?\\C:\\x0A\\nul", u"\\\\?\\C:\\x0A\\nul"},
        {u"gr\u00FC\u00DFe \u4E2D \"quoted\" >.txt", u"gr\u00FC\u00DFe \u4E2D \"quoted\" >.txt"},
        {u"", u""},
        // Line breaks and other control characters.
        {u"two\nlines.txt", u"two<0A>lines.txt"},
        {u"cr\r\nlf", u"cr<0D><0A>lf"},
        {std::u16string_view(u"nul\0tab\tdel\x7F", 12), u"nul<00>tab<09>del<7F>"},
        // A Linux name's bytes that are not UTF-8, and "<" itself.
        {u"caf\xDCE9.txt", u"caf<E9>.txt"},
        {u"\xDC80\xDCFF", u"<80><FF>"},
        {u"a<b>.txt", u"a<3C>b>.txt"},
        {u"<3C>", u"<3C>3C>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownName(c.Name), c.Shown) << Utf16ToUtf8(c.Name);
        std::u16string back;
        EXPECT_TRUE(NameFromShown(c.Shown, back)) << Utf16ToUtf8(c.Shown);
        EXPECT_EQ(back, c.Name) << Utf16ToUtf8(c.Shown);
    }
}

// Anything ShownName does not write is refused, so that no name has two
// spellings.
TEST(ShownName, RefusesFormsItNeverWrites)
{
    for (std::u16string_view shown : {u"a<b", u"<0A", u"<0a>", u"<G0>", u"<41>", u"<20>", u"<>", u"x<"}) {
        std::u16string name;
        EXPECT_FALSE(NameFromShown(shown, name)) << Utf16ToUtf8(shown);
    }
}

} // namespace
} // namespace zw
