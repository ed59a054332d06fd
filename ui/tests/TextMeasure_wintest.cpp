// The fast widths against measuring every text with the real font: for each
// font the lists or the window use, every tricky line gets exactly the width
// GDI gives it, so the widest of any set of rows is exactly the widest GDI
// would find.
#include "ui/TextMeasure_win.h"

#include "ui/Graphics_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zw;

namespace {

std::vector<std::u16string> TrickyLines()
{
    std::vector<std::u16string> lines = {
        u"",
        u"=",
        u"#",
        u"=int main() { return 0; }",
        u"*\tindented\twith tabs\t",
        u"-\t\t",
        u"+trailing spaces   ",
        u"=\x01\x02\x1B[0m control characters\x7F",
        u"*\r carriage return inside",
        u"=Latin-1: \u00E4\u00F6\u00FC\u00DF \u00E9\u00E8\u00EA \u00A0nbsp \u00BF\u00A1 \u00FF",
        u"=Latin Extended: \u0141\u00F3d\u017A \u0160\u010Dr \u0151\u0171 \u024F",
        u"=combining: a\u0301 e\u0308 o\u0302\u0323",
        u"=surrogate pairs: \U0001F600\U0001F680 \U00010348",
        u"=lone surrogates: \xD800 x \xDC00",
        u"=CJK (font fallback): \u6F22\u5B57 \u304B\u306A \uD55C\uAE00",
        u"=Greek and Cyrillic: \u03B1\u03B2\u03B3 \u0416\u0436\u042F",
        u"=Arabic and Hebrew: \u0627\u0644\u0639 \u05E9\u05DC\u05D5\u05DD",
        u"=symbols: \u20AC \u2122 \u2026 \u2014 \u2192 \u221E \u25A0",
        u"=zero width: a\u200Bb\u200Dc\uFEFFd",
        u"=private use and unassigned: \uE000 \uFFFF \u0378",
        std::u16string(u"=") + std::u16string(5000, u'W'),
        std::u16string(u"*") + std::u16string(3000, u'\t') + u"x",
    };
    return lines;
}

struct FontCase {
    const char16_t* Name;
    int Height;
};

TEST(TextMeasure, FastWidthsEqualGdiForEveryTrickyLine)
{
    const FontCase fonts[] = {{u"Courier New", 13}, {u"Tahoma", 11}, {u"Times New Roman", 17}};
    for (const FontCase& f : fonts) {
        TFont font;
        font.SetName(f.Name);
        font.SetHeight(f.Height);
        TTextMeasurer fast(font);
        TBitmap reference;
        reference.SetSize(8, 8);
        reference.Canvas().Font().Assign(font);
        int widestFast = 0, widestGdi = 0;
        for (const std::u16string& line : TrickyLines()) {
            const int gdi = reference.Canvas().TextWidth(line);
            EXPECT_EQ(fast.Width(line), gdi) << "font " << f.Height << " line of " << line.size() << " units";
            widestFast = std::max(widestFast, fast.Width(line));
            widestGdi = std::max(widestGdi, gdi);
        }
        EXPECT_EQ(widestFast, widestGdi);
        // Every single character of the table's range as well.
        for (char16_t c = 0; c < 0x250; ++c) {
            const std::u16string line = {u'a', c, u'b'};
            ASSERT_EQ(fast.Width(line), reference.Canvas().TextWidth(line)) << "character " << int(c);
        }
    }
}

} // namespace
