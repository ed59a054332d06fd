/*
 * Saves lists of names to a temporary file, loads them again, and compares the entries, the
 * reported encoding and often the exact bytes on disk. The encoding travels with the entries: what
 * a load reports is handed to the next save, which may pick another one when the entries would not
 * survive the trip. The next load then learns of that choice from the file alone. Each test has
 * its own directory, so the history is missing until the test writes it.
 */
#include "text/History.h"
#include "TestFiles.h"
#include "base/Exception.h"
#include "base/Strings.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

using Lines = std::vector<std::u16string>;
using test::ReadBytes;
using test::TTempDir;
using test::WriteBytes;

TEST(History, AMissingFileIsAnEmptyAnsiHistory)
{
    TTempDir dir;
    const THistory h = LoadHistory(dir.File(u"left.dat"));
    EXPECT_TRUE(h.Entries.empty());
    EXPECT_EQ(h.Encoding, TTextEncoding::Ansi);
}

TEST(History, EntriesComeBackAsTheyWereWithCrLfAfterEach)
{
    TTempDir dir;
    const std::u16string file = dir.File(u"left.dat");
    // One CR LF, a blank line, a bare LF and a last line without an end: four entries, with the
    // empty one and the repeated one kept in place. Saving ends all four with CR LF, so the file
    // need not come back byte for byte.
    WriteBytes(file, "C:\\a.txt\r\n\r\nC:\\a.txt\nrel\\b.txt");
    const THistory h = LoadHistory(file);
    EXPECT_EQ(h.Entries, (Lines{u"C:\\a.txt", u"", u"C:\\a.txt", u"rel\\b.txt"}));
    SaveHistory(file, h.Entries, h.Encoding);
    EXPECT_EQ(ReadBytes(file), "C:\\a.txt\r\n\r\nC:\\a.txt\r\nrel\\b.txt\r\n");
}

TEST(History, TheMarkItWasReadWithIsWrittenBack)
{
    TTempDir dir;
    const std::u16string file = dir.File(u"right.dat");
    WriteBytes(file, "\xEF\xBB\xBF" "x\xC3\xA4");
    THistory h = LoadHistory(file);
    EXPECT_EQ(h.Encoding, TTextEncoding::Utf8);
    TStringList list;
    for (auto& e : h.Entries)
        list.Add(e);
    list.Add(u"y");
    SaveHistory(file, list, h.Encoding);
    EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBF" "x\xC3\xA4\r\ny\r\n");

    SaveHistory(file, Lines{u"z"}, TTextEncoding::Utf16LE);
    // The explicit length 8 keeps the zero bytes that a plain literal would stop at: two for the
    // mark, then two each for z, CR and LF.
    EXPECT_EQ(ReadBytes(file), std::string("\xFF\xFEz\0\r\0\n\0", 8));
    EXPECT_EQ(LoadHistory(file).Encoding, TTextEncoding::Utf16LE);
}

TEST(History, AnEmptyHistoryIsAnEmptyFile)
{
    TTempDir dir;
    const std::u16string file = dir.File(u"left.dat");
    // Old content shows that saving no entries really empties the file. No mark is written either,
    // although UTF-8 is passed.
    WriteBytes(file, "old\r\n");
    SaveHistory(file, Lines{}, TTextEncoding::Utf8);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(file)));
    EXPECT_EQ(ReadBytes(file), "");
}

TEST(History, ANameTheAnsiCodePageCannotHoldIsKeptAsUtf8)
{
    TTempDir dir;
    const std::u16string file = dir.File(u"left.dat");
    SaveHistory(file, Lines{u"plain.txt"}, TTextEncoding::Ansi);
    EXPECT_EQ(ReadBytes(file), "plain.txt\r\n");

    const Lines names{u"plain.txt", u"C:\\\u4E2D\u6587\\\U0001F600.txt"};
    // ANSI is asked for, yet the load below reports UTF-8, so the save itself has to make the
    // switch.
    SaveHistory(file, names, TTextEncoding::Ansi);
    const THistory back = LoadHistory(file);
    EXPECT_EQ(back.Entries, names);
    EXPECT_EQ(back.Encoding, TTextEncoding::Utf8);
}

// Whatever the names and whatever encoding the file was read in, loading
// gives back what was saved; the encoding is the read one while it can
// promise that, else UTF-8 with its mark, else UTF-16 LE with its mark.
TEST(History, EveryNameComesBackExactly)
{
    using enum TTextEncoding;
    // ReadIn goes to the save, Written is what the following load must report. U+1F4A9, for
    // example, is the units D83D DCA9, and DCA9 alone would pass for an escaped byte, so the pair
    // has to be recognised first. A lone D800 has no valid UTF-8 form, which leaves UTF-16.
    const struct {
        const char* What;
        Lines Entries;
        TTextEncoding ReadIn, Written;
    } cases[] = {
        {"plain names stay ANSI", {u"C:\\a.txt", u"", u"rel\\b.txt"}, Ansi, Ansi},
        {"\"ÿþ\" first would read as a UTF-16 LE mark", {u"\u00FF\u00FEa.txt", u"b"}, Ansi, Utf8},
        {"\"þÿ\" first would read as a UTF-16 BE mark", {u"\u00FE\u00FFa.txt"}, Ansi, Utf8},
        {"\"ï»¿\" first would read as a UTF-8 mark", {u"\u00EF\u00BB\u00BF"}, Ansi, Utf8},
        {"mark-like bytes later on are harmless", {u"a", u"\u00FF\u00FE", u"\u00EF\u00BB\u00BFb"}, Ansi, Ansi},
        {"\"ÿ\" alone is no mark", {u"\u00FFa", u"\u00FE"}, Ansi, Ansi},
        {"a name starting with U+FEFF", {u"\uFEFFa.txt"}, Ansi, Utf8},
        {"a letter the code page would only approximate", {u"\u0101.txt"}, Ansi, Utf8},
        {"a pair of surrogates", {u"\U0001F600.txt"}, Ansi, Utf8},
        {"a pair whose second half looks like an escaped byte", {u"\U0001F4A9.txt", u"\U00010080"}, Ansi, Utf8},
        {"a lone high surrogate", {u"a\xD800.txt"}, Ansi, Utf16LE},
        {"a lone low surrogate last", {u"x", u"b\xDC00"}, Utf8, Utf16LE},
        {"surrogates the wrong way round", {u"\xDC00\xD800"}, Ansi, Utf16LE},
        {"a UTF-8 file stays UTF-8", {u"\u00FF\u00FEa"}, Utf8, Utf8},
        {"UTF-16 BE holds everything", {u"\xD800", u"\u00FF\u00FE"}, Utf16BE, Utf16BE},
        {"one empty entry", {u""}, Ansi, Ansi},
        {"an empty history", {}, Utf16LE, Ansi},  // no mark in an empty file
    };
    TTempDir dir;
    const std::u16string file = dir.File(u"left.dat");
    for (const auto& c : cases) {
        SaveHistory(file, c.Entries, c.ReadIn);
        // Taken before the second save overwrites the file, so the results of both kinds of list
        // can be compared.
        const std::string bytes = ReadBytes(file);
        const THistory back = LoadHistory(file);
        EXPECT_EQ(back.Entries, c.Entries) << c.What;
        EXPECT_EQ(back.Encoding, c.Written) << c.What;

        // The window saves its list: the same file.
        TStringList list;
        for (const std::u16string& entry : c.Entries)
            list.Add(entry);
        SaveHistory(file, list, c.ReadIn);
        EXPECT_EQ(ReadBytes(file), bytes) << c.What;
    }
}

TEST(History, AFileThatCannotBeWrittenIsReported)
{
    TTempDir dir;
    // The directory "gone" is never created, so the file has no parent to be created in.
    const std::u16string file = dir.File(u"gone") + u"/left.dat";
    try {
        SaveHistory(file, Lines{u"a"}, TTextEncoding::Ansi);
        ADD_FAILURE() << "no error raised";
    } catch (const EFCreateError& e) {
        // Only part of the message is searched for, so other text may surround it, but the quoted
        // full path and the German wording must match.
        EXPECT_NE(e.Message().find(u"\"" + file + u"\" kann nicht erstellt werden."), std::u16string::npos);
    }
}

} // namespace
} // namespace zw
