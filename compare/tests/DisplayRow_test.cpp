/*
 * Pins down the text form of a display row, which holds two halves of number, length and entry,
 * the row's own side first. Rows are encoded, decoded and mirrored, first with ordinary entries
 * and then with texts that look like the format itself or outgrow its length field. The last test
 * feeds cut and garbled rows through DecodeExact, where decoding must stay within the input.
 */
#include "compare/DisplayRow.h"

#include <gtest/gtest.h>

#include <memory>

namespace zw {
namespace {

TEST(DisplayRow, EncodesAndDecodesRowsOfEveryStatus)
{
    EXPECT_EQ(EncodeRow(3, u"*abc", 4, u"*abd"), u"000000030004*abc000000040004*abd");
    EXPECT_EQ(EncodeRow(4, u"*abd", 3, u"*abc"), u"000000040004*abd000000030004*abc");
    EXPECT_EQ(EncodeRow(3, u"#", 5, u"+x"), u"000000030001#000000050002+x");
    std::u16string appended = u"keep";
    // Appending keeps what the string already holds, and an empty entry is written as the filler
    // "#".
    AppendRow(appended, 0x5, {u'+', u"x"}, 0x3, {});
    EXPECT_EQ(appended, u"keep000000050002+x000000030001#");
    EXPECT_EQ(EncodeRow(0xABCDEF01, u"=", 0x2A, u"="), u"ABCDEF010001=0000002A0001=");

    const TDisplayRow r = DecodeRow(u"000000030001#000000050002+x");
    EXPECT_EQ(r.Own.Number, 3u);
    EXPECT_EQ(r.Own.Entry, u"#");
    EXPECT_EQ(r.Own.Status(), u'#');
    EXPECT_EQ(r.Other.Number, 5u);
    EXPECT_EQ(r.Other.Status(), u'+');
    EXPECT_EQ(r.Other.Text(), u"x");
    EXPECT_EQ(RowStatus(u"000000050002+x000000030001#"), u'+');
    EXPECT_EQ(MirrorRow(u"000000030001#000000050002+x"), u"000000050002+x000000030001#");
}

TEST(DisplayRow, LinesThatLookLikeStatusOrDigitsStayText)
{
    const std::u16string row = EncodeRow(1, u"-#0001=", 2, u"+000000010001");
    // The status follows 8 digits of number and 4 of length. Decoding goes by that length, so
    // digits or status characters inside the text mean nothing.
    EXPECT_EQ(row[12], u'-');
    const TDisplayRow r = DecodeRow(row);
    EXPECT_EQ(r.Own.Text(), u"#0001=");
    EXPECT_EQ(r.Other.Text(), u"000000010001");
}

TEST(DisplayRow, EntriesTooLongForFourDigitsCarryEightMore)
{
    // With the status this makes 65,534 units, FFFE, the longest entry for four digits.
    const std::u16string justFits(65533, u'a');
    const std::u16string row = EncodeRow(1, u"=" + justFits, 1, u"=");
    EXPECT_EQ(row.substr(8, 4), u"FFFE");

    for (size_t textLength : {size_t(65534), size_t(65535), size_t(100000)}) {
        const std::u16string text(textLength, u'x');
        const std::u16string row2 = EncodeRow(7, u"*" + text, 9, u"*" + text + u"y");
        const TDisplayRow r = DecodeRow(row2);
        EXPECT_EQ(r.Own.Number, 7u);
        EXPECT_EQ(r.Own.Text(), text);
        EXPECT_EQ(r.Other.Number, 9u);
        EXPECT_EQ(r.Other.Text(), text + u"y");
        EXPECT_EQ(RowStatus(row2), u'*');
        EXPECT_EQ(DecodeRow(MirrorRow(row2)).Own.Text(), text + u"y");
    }
    // FFFF announces that the real length follows in eight digits, so an entry of exactly 65,535
    // units needs them too.
    EXPECT_EQ(EncodeRow(1, std::u16string(65535, u'='), 2, u"#").substr(8, 12), u"FFFF0000FFFF");
}

// Rows are read from an exactly sized heap block, so a read past the end is
// caught by the address sanitizer.
TDisplayRow DecodeExact(std::u16string_view text)
{
    // Static, so that the block is still there when the caller reads the returned row. The next
    // call replaces it, so use each result before then.
    static std::unique_ptr<char16_t[]> block;
    block = std::make_unique<char16_t[]>(text.size() + 0);
    std::copy(text.begin(), text.end(), block.get());
    return DecodeRow(std::u16string_view(block.get(), text.size()));
}

TEST(DisplayRow, MalformedRowsTakeOnlyWhatIsThere)
{
    const std::u16string good = EncodeRow(3, u"-abc", 4, u"#");
    // Cuts the row at every place, within number, length and entry alike.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        const TDisplayRow r = DecodeExact(std::u16string_view(good).substr(0, cut));
        EXPECT_LE(r.Own.Entry.size() + r.Other.Entry.size(), cut);
    }
    // The long form claims 4,294,967,295 units where three are left, so the entry ends with the
    // input.
    const TDisplayRow tooLong = DecodeExact(u"00000001FFFFFFFFFFFF=ab");
    EXPECT_EQ(tooLong.Own.Entry, u"=ab");
    EXPECT_TRUE(tooLong.Other.Entry.empty());

    const TDisplayRow garbage = DecodeExact(u"zz00000?0002=a");
    // A bad digit makes the number 0, but the length after it is still read.
    EXPECT_EQ(garbage.Own.Number, 0u);
    EXPECT_EQ(garbage.Own.Entry, u"=a");
    EXPECT_EQ(RowStatus(u""), 0);
    EXPECT_EQ(DecodeExact(u"").Own.Status(), 0);
}

} // namespace
} // namespace zw
