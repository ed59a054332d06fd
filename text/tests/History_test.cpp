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
    EXPECT_EQ(ReadBytes(file), std::string("\xFF\xFEz\0\r\0\n\0", 8));
    EXPECT_EQ(LoadHistory(file).Encoding, TTextEncoding::Utf16LE);
}

TEST(History, AnEmptyHistoryIsAnEmptyFile)
{
    TTempDir dir;
    const std::u16string file = dir.File(u"left.dat");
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
    SaveHistory(file, names, TTextEncoding::Ansi);
    const THistory back = LoadHistory(file);
    EXPECT_EQ(back.Entries, names);
    EXPECT_EQ(back.Encoding, TTextEncoding::Utf8);
}

TEST(History, AFileThatCannotBeWrittenIsReported)
{
    TTempDir dir;
    const std::u16string file = dir.File(u"gone") + u"/left.dat";
    try {
        SaveHistory(file, Lines{u"a"}, TTextEncoding::Ansi);
        ADD_FAILURE() << "no error raised";
    } catch (const EFCreateError& e) {
        EXPECT_NE(e.Message().find(u"\"" + file + u"\" kann nicht erstellt werden."), std::u16string::npos);
    }
}

} // namespace
} // namespace zw
