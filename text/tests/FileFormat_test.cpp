// A file read into lines keeps its format and each line its own end: written
// back unchanged it is the very bytes it was read from, in memory, in pieces
// and on disk; lines from elsewhere take the file's ways; and what the
// encoding cannot hold is reported, never written as a stand-in.
#include "text/FileEncoder.h"
#include "text/TextFile.h"
#include "text/tests/TestFiles.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zw {
namespace {

using namespace std::string_literals;

bool AnsiIsWestern()
{
#ifdef _WIN32
    return GetACP() == 1252;
#else
    return true;
#endif
}

constexpr auto kAnsi = TTextEncoding::Ansi;
constexpr auto kUtf8 = TTextEncoding::Utf8;
constexpr auto kLE = TTextEncoding::Utf16LE;
constexpr auto kBE = TTextEncoding::Utf16BE;
constexpr auto kCrLf = TLineEnd::CrLf;
constexpr auto kLf = TLineEnd::Lf;
constexpr auto kCr = TLineEnd::Cr;

struct TFileCase {
    const char* Name;
    std::string Bytes;
    TTextFormat Format;
    size_t Lines;
};

// {encoding, mark, most common end, final line end, odd last byte}
const TFileCase kFiles[] = {
    {"empty", "", {kAnsi, false, kCrLf, false, false}, 0},
    {"ANSI above 127", "gr\xFC\xDF" "e \x80\r\n\x81\x8D\xFF\r\n", {kAnsi, false, kCrLf, true, false}, 2},
    {"UTF-8 with mark", "\xEF\xBB\xBF" "a\r\n\xE2\x82\xAC\r\n", {kUtf8, true, kCrLf, true, false}, 2},
    {"UTF-8 without mark", "gr\xC3\xBC\xC3\x9F" "e\n\xF0\x9F\x98\x80\n", {kUtf8, false, kLf, true, false}, 2},
    {"mark only", "\xEF\xBB\xBF", {kUtf8, true, kCrLf, false, false}, 0},
    {"UTF-16 LE", "\xFF\xFE" "a\0\r\0\n\0\xAC\x20\x3D\xD8\x00\xDE\r\0\n\0"s, {kLE, true, kCrLf, true, false}, 2},
    {"UTF-16 BE", "\xFE\xFF\0a\0\n\x20\xAC"s, {kBE, true, kLf, false, false}, 2},
    {"CR", "a\rb\r\rc", {kAnsi, false, kCr, false, false}, 4},
    {"LF", "a\nb\n", {kAnsi, false, kLf, true, false}, 2},
    {"CR LF without final end", "a\r\nb", {kAnsi, false, kCrLf, false, false}, 2},
    {"mixed", "a\r\nb\nc\rd\n\r\ne\n", {kAnsi, false, kLf, true, false}, 6},
    {"ties go to CR LF", "a\nb\r\nc\r", {kAnsi, false, kCrLf, true, false}, 3},
    {"only line ends", "\r\n\n\r\r\n\n\r", {kAnsi, false, kCrLf, true, false}, 6},
    {"CR LF reversed, ties go to LF before CR", "\n\r", {kAnsi, false, kLf, true, false}, 2},
    {"invalid bytes after a UTF-8 mark",
     "\xEF\xBB\xBF" "Ren\xE9\r\n\xC3\x28 \xED\xA0\x80 \xF4\x90\x80\x80 \xC0\xAF\r\n\xE2\x82",
     {kUtf8, true, kCrLf, false, false},
     3},
    {"UTF-16 odd last byte", "\xFF\xFE" "a\0\n\0b\0\x41"s, {kLE, true, kLf, false, true}, 2},
    {"UTF-16 odd byte after a CR", "\xFE\xFF\0a\0\r\x0A"s, {kBE, true, kCr, false, true}, 2},
    {"UTF-16 odd byte alone", "\xFF\xFE\x0A"s, {kLE, true, kCrLf, false, true}, 1},
    {"UTF-16 lone surrogates", "\xFF\xFE\x41\xDC" "a\0\x00\xD8\n\0\xFF\xDC"s, {kLE, true, kLf, false, false}, 2},
};

void ExpectSameBytes(const std::string& got, const std::string& expected, const char* name, const char* how)
{
    EXPECT_TRUE(got == expected) << name << ": " << how;
}

TEST(FileFormat, EveryFileIsWrittenBackByteForByte)
{
    test::TTempDir dir;
    for (const TFileCase& c : kFiles) {
        if (c.Format.Encoding == kAnsi && !AnsiIsWestern() && c.Bytes.find('\xFC') != std::string::npos)
            continue;
        const std::u16string path = dir.File(u"in.txt");
        test::WriteBytes(path, c.Bytes);
        const TDecodedLines file = LoadTextLines(path);
        const TDecodedLines memory = DecodeLines(c.Bytes);
        EXPECT_EQ(file.Format, c.Format) << c.Name;
        EXPECT_EQ(memory.Format, c.Format) << c.Name;
        EXPECT_EQ(file.Lines.Count(), c.Lines) << c.Name;

        const std::optional<std::string> bytes = EncodeFile(file.Lines, file.Format);
        ASSERT_TRUE(bytes) << c.Name;
        ExpectSameBytes(*bytes, c.Bytes, c.Name, "encoded");
        ExpectSameBytes(*EncodeFile(memory.Lines, memory.Format), c.Bytes, c.Name, "encoded from memory");

        std::string lines(file.Format.Mark ? ByteOrderMark(file.Format.Encoding) : "");
        for (size_t i = 0; i < file.Lines.Count(); ++i)
            lines += LineBytes(file.Lines, i, file.Format);
        ExpectSameBytes(lines, c.Bytes, c.Name, "line by line");

        const std::u16string out = dir.File(u"out.txt");
        SaveTextLines(out, file.Lines, file.Format);
        ExpectSameBytes(test::ReadBytes(out), c.Bytes, c.Name, "saved");
    }
}

// Pieces are cut between lines; a file of many of them joins back whole.
TEST(FileFormat, LargeFilesAreWrittenInPieces)
{
    std::string bytes = "\xEF\xBB\xBF";
    for (int i = 0; bytes.size() < 3000000; ++i)
        bytes += "line " + std::to_string(i) + (i % 5 ? "\r\n" : i % 3 ? "\xE9\n" : "\r");
    const TDecodedLines file = DecodeLines(bytes);
    TFileEncoder encoder(file.Lines, file.Format);
    std::string joined, piece;
    int pieces = 0;
    while (encoder.Next(piece)) {
        joined += piece;
        ++pieces;
    }
    EXPECT_GT(pieces, 2);
    EXPECT_TRUE(joined == bytes);
    EXPECT_FALSE(encoder.Next(piece));
}

// Bytes that are not valid in the encoding keep files apart that the
// replacement character made equal.
TEST(FileFormat, InvalidBytesStayDistinct)
{
    const TDecodedLines rene = DecodeLines("\xEF\xBB\xBF" "Ren\xE9");
    const TDecodedLines renee = DecodeLines("\xEF\xBB\xBF" "Ren\xE8");
    EXPECT_EQ(rene.Lines[0], u"Ren\xDCE9");
    EXPECT_NE(rene.Lines[0], renee.Lines[0]);

    const TDecodedLines even = DecodeLines("\xFF\xFE" "a\0"s);
    const TDecodedLines odd = DecodeLines("\xFF\xFE" "a\0\x62"s);
    const TDecodedLines other = DecodeLines("\xFF\xFE" "a\0\x63"s);
    EXPECT_EQ(odd.Lines[0], u"a\xDC62");
    EXPECT_NE(even.Lines[0], odd.Lines[0]);
    EXPECT_NE(odd.Lines[0], other.Lines[0]);
}

// Lines in a store or a list, with their own ends or none, and in any order.
struct TEditedLines {
    std::vector<std::pair<std::u16string, TLineEnd>> Lines;
    size_t Count() const { return Lines.size(); }
    TLineText operator[](size_t i) const { return Lines[i].first; }
    TLineEnd End(size_t i) const { return Lines[i].second; }
};

TEST(FileFormat, NewLinesTakeTheMostCommonEnd)
{
    const TDecodedLines file = DecodeLines("a\r\nb\nc\n");
    ASSERT_EQ(file.Format.MostCommon, kLf);
    const TEditedLines edited{{{u"a", kCrLf}, {u"new", TLineEnd::None}, {u"c", kLf}, {u"b", kLf}}};
    EXPECT_EQ(EncodeFile(edited, file.Format), "a\r\nnew\nc\nb\n");

    // The last line keeps having an end or not, whichever line it now is.
    const TDecodedLines open = DecodeLines("a\r\nb\r\nc");
    const TEditedLines swapped{{{u"c", TLineEnd::None}, {u"b", kCrLf}, {u"new", TLineEnd::None}}};
    EXPECT_EQ(EncodeFile(swapped, open.Format), "c\r\nb\r\nnew");

    const std::vector<std::u16string> list{u"x", u"\u20AC"};
    const TTextFormat utf16{kBE, true, kCr, true, false};
    EXPECT_EQ(EncodeFile(list, utf16), "\xFE\xFF\0x\0\r\x20\xAC\0\r"s);
    EXPECT_EQ(LineBytes(list, 1, utf16), "\x20\xAC\0\r"s);
}

TEST(FileFormat, CharactersTheEncodingCannotHoldAreReportedNotReplaced)
{
    const std::vector<std::u16string> lines{u"fine", u"a\u4E2D", u"\U0001F600b\xD800"};
    const TTextFormat ansi{kAnsi, false, kCrLf, true, false};
    std::vector<TUnencodable> found;
    if (AnsiIsWestern()) {
        EXPECT_FALSE(EncodeFile(lines, ansi, &found));
        const std::vector<TUnencodable> expected{{1, 1, 0x4E2D}, {2, 0, 0x1F600}, {2, 3, 0xD800}};
        EXPECT_EQ(found, expected);
        EXPECT_EQ(FindUnencodable(lines, kAnsi), expected);
        EXPECT_EQ(FindUnencodable(lines, kAnsi, 2).size(), 2u);
    }
    // UTF-8 lacks only the lone surrogate; an escaped byte is the byte.
    const TTextFormat utf8{kUtf8, false, kLf, false, false};
    EXPECT_FALSE(EncodeFile(lines, utf8, &found));
    EXPECT_EQ(found, (std::vector<TUnencodable>{{2, 3, 0xD800}}));
    EXPECT_EQ(EncodeFile(std::vector<std::u16string>{u"Ren\xDCE9"}, utf8), "Ren\xE9");
    // UTF-16 holds every unit.
    EXPECT_TRUE(FindUnencodable(lines, kLE).empty());
    EXPECT_TRUE(EncodeFile(lines, TTextFormat{kLE, true, kCrLf, true, false}));

    // Writing refuses the line and leaves the file as it was.
    test::TTempDir dir;
    const std::u16string path = dir.File(u"kept.txt");
    test::WriteBytes(path, "old");
    try {
        SaveTextLines(path, lines, utf8);
        ADD_FAILURE() << "written";
    } catch (const EUnencodable& e) {
        EXPECT_EQ(e.Characters(), (std::vector<TUnencodable>{{2, 3, 0xD800}}));
        EXPECT_EQ(e.Message(), u"Die Kodierung UTF-8 kann nicht alle Zeichen aufnehmen: U+D800 in Zeile 3, Spalte 4.");
    }
    EXPECT_EQ(test::ReadBytes(path), "old");
    EXPECT_EQ(dir.EntryCount(), 1);
}

} // namespace
} // namespace zw
