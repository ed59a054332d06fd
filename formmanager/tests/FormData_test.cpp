/*
 * Pins down the byte format of a form's string list and the rule for when the list is written at
 * all. The first tests encode single lines and check which string kind is chosen and how its
 * length is laid out. Later ones pass whole lists through WriteDataValue and ReadDataValue, feed
 * the reader hand-made and malformed bytes, and compare a list with its ancestor.
 */
#include "formmanager/FormData.h"

#include <gtest/gtest.h>

#include <string>

namespace zw {
namespace {

// Taking ints lets the tests write bytes such as 0xC3, which would be a narrowing error in a list
// of signed chars.
std::string Bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int c : b)
        s.push_back(static_cast<char>(c));
    return s;
}

std::string Encoded(std::u16string_view line)
{
    std::string out;
    WriteFormString(out, line);
    return out;
}

TEST(FormData, ShortAsciiIsVaString)
{
    EXPECT_EQ(Encoded(u"Ab\t1"), Bytes({6, 4, 'A', 'b', '\t', '1'}));
    // 255 is the largest length a single byte can hold: one kind byte, one length byte and 255
    // characters make 257.
    const std::u16string max(255, u'x');
    const std::string e = Encoded(max);
    ASSERT_EQ(e.size(), 257u);
    EXPECT_EQ(e[0], 6);
    EXPECT_EQ(static_cast<unsigned char>(e[1]), 255);
}

TEST(FormData, LongAsciiIsVaLString)
{
    const std::u16string line(256, u'y');
    const std::string e = Encoded(line);
    ASSERT_EQ(e.size(), 1u + 4u + 256u);
    // The length is four bytes with the lowest first, so 256 becomes 0, 1, 0, 0.
    EXPECT_EQ(e.substr(0, 5), Bytes({12, 0, 1, 0, 0}));
    EXPECT_EQ(e.substr(5), std::string(256, 'y'));
}

TEST(FormData, NonAsciiShorterInUtf8IsVaUTF8String)
{
    // "Größe": 5 code units, 7 UTF-8 bytes < 10.
    EXPECT_EQ(Encoded(u"Gr\u00F6\u00DFe"), Bytes({20, 7, 0, 0, 0, 'G', 'r', 0xC3, 0xB6, 0xC3, 0x9F, 'e'}));
}

// The number after the kind byte 18 counts UTF-16 units, not bytes: three characters are followed
// by six bytes. Each unit has its low byte first, so U+65E5 is E5 65.
TEST(FormData, TextLongerInUtf8IsVaWString)
{
    // Three CJK characters: 9 UTF-8 bytes, not shorter than 6.
    EXPECT_EQ(Encoded(u"\u65E5\u672C\u8A9E"), Bytes({18, 3, 0, 0, 0, 0xE5, 0x65, 0x2C, 0x67, 0x9E, 0x8A}));
    // The empty line is not shorter in UTF-8 either.
    EXPECT_EQ(Encoded(u""), Bytes({18, 0, 0, 0, 0}));
    // A lone surrogate would not survive UTF-8.
    EXPECT_EQ(Encoded(u"abc\xD800"), Bytes({18, 4, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0, 0x00, 0xD8}));
}

TEST(FormData, ListRoundTripAndMarkers)
{
    TStringList lines;
    // The lines are chosen to cover short ASCII, an empty line, text shorter in UTF-8, and a lone
    // surrogate that only the UTF-16 kind can carry.
    const std::u16string_view texts[] = {u"Button1\t120\tAdmin", std::u16string_view(), u"Gr\u00F6\u00DFe\t1\tSimpleUser",
                                         u"\u65E5\u672C\t2\tAdmin", u"lone\xDC00"};
    for (auto t : texts)
        lines.Add(std::u16string(t));
    // 300 characters exceed the one-byte length and bring in the long ASCII kind.
    lines.Add(std::u16string(300, u'z'));

    const std::string data = WriteDataValue(lines);
    EXPECT_EQ(data.front(), vaList);
    EXPECT_EQ(data.back(), vaNull);

    // The old entry shows that a successful read replaces the list instead of adding to it.
    std::vector<std::u16string> back{u"old"};
    std::size_t pos = 0;
    // The extra text proves that reading stops right behind the end marker and leaves pos there.
    ASSERT_TRUE(ReadDataValue(data + "tail", pos, back));
    EXPECT_EQ(pos, data.size());
    ASSERT_EQ(back.size(), static_cast<size_t>(lines.Count()));
    for (int i = 0; i < lines.Count(); ++i)
        EXPECT_EQ(back[static_cast<size_t>(i)], lines[i]) << i;

    std::vector<std::u16string> none{u"old"};
    pos = 0;
    // A list marker followed at once by the end marker is a valid empty list, and it clears the
    // target.
    ASSERT_TRUE(ReadDataValue(Bytes({1, 0}), pos, none));
    EXPECT_TRUE(none.empty());
}

TEST(FormData, ReadsEveryStringKind)
{
    // The bytes are written by hand, so the reader is tested apart from the writer: kinds 6, 12,
    // 20 and 18 in turn, then the end marker.
    const std::string data = Bytes({1, 6, 1, 'a', 12, 2, 0, 0, 0, 'b', 'c', 20, 2, 0, 0, 0, 0xC3, 0xA4, 18, 1, 0, 0, 0,
                                    0x3B, 0x04, 0});
    std::vector<std::u16string> lines;
    std::size_t pos = 0;
    ASSERT_TRUE(ReadDataValue(data, pos, lines));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"a", u"bc", u"\u00E4", u"\u043B"}));
}

TEST(FormData, MalformedDataChangesNothing)
{
    const std::string bad[] = {
        Bytes({}),                       // nothing
        Bytes({6, 1, 'a', 0}),           // no list marker
        Bytes({1, 6, 1, 'a'}),           // no end marker
        Bytes({1, 6, 5, 'a', 0}),        // length past the end
        Bytes({1, 2, 0}),                // not a string value
        Bytes({1, 18, 2, 0, 0, 0, 'a', 0, 0}),      // UTF-16 count past the end
        Bytes({1, 12, 0xFF, 0xFF, 0xFF, 0xFF, 0}),  // negative length
        Bytes({1, 20, 1, 0, 0}),         // truncated length
    };
    // Some cases, such as the missing end marker, fail after a good string has been read; the
    // untouched list and pos show that nothing is handed over before the whole value is accepted.
    for (const std::string& b : bad) {
        std::vector<std::u16string> lines{u"keep"};
        std::size_t pos = 0;
        EXPECT_FALSE(ReadDataValue(b, pos, lines)) << b.size();
        EXPECT_EQ(pos, 0u);
        EXPECT_EQ(lines, std::vector<std::u16string>{u"keep"});
    }
}

TEST(FormData, WrittenAgainstAncestorOnlyWhenALineDiffers)
{
    TStringList mine, ancestor, empty;
    mine.Add(u"Button1\t1\tAdmin");
    mine.Add(u"Label1\t2\tAdmin");
    ancestor.Add(u"BUTTON1\t1\tadmin");
    ancestor.Add(u"Label1\t2\tAdmin");

    EXPECT_FALSE(DataNeedsWriting(mine, &ancestor)); // equal ignoring case
    ancestor.Put(1, u"Label1\t3\tAdmin");
    EXPECT_TRUE(DataNeedsWriting(mine, &ancestor));
    ancestor.Delete(1);
    EXPECT_TRUE(DataNeedsWriting(mine, &ancestor)); // a different number of lines
    EXPECT_TRUE(DataNeedsWriting(mine, nullptr));
    EXPECT_FALSE(DataNeedsWriting(empty, nullptr));
    // The ancestor still has one line here, yet an empty list is not written against it.
    EXPECT_FALSE(DataNeedsWriting(empty, &ancestor));
    EXPECT_FALSE(DataNeedsWriting(empty, &empty));
}

} // namespace
} // namespace zw
