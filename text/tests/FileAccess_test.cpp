#include "text/FileAccess.h"
#include "text/TextFile.h"
#include "TestFiles.h"
#include "base/Exception.h"
#include "base/Strings.h"
#include "base/Unicode.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace zw {
namespace {

using test::ReadBytes;
using test::TTempDir;
using test::WriteBytes;

template <class E, class F>
std::u16string MessageOf(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    ADD_FAILURE() << "no error raised";
    return {};
}

bool StartsWith(const std::u16string& s, const std::u16string& prefix) { return s.rfind(prefix, 0) == 0; }

TEST(FileAccess, FileExistsOnlyForFiles)
{
    TTempDir dir;
    WriteBytes(dir.File(u"a.txt"), "x");
    EXPECT_TRUE(FileExists(dir.File(u"a.txt")));
    EXPECT_FALSE(FileExists(dir.File(u"missing.txt")));
    EXPECT_FALSE(FileExists(dir.Dir().u16string()));
    EXPECT_FALSE(FileExists(u""));
}

TEST(FileAccess, ReadsNamesOutsideAscii)
{
    TTempDir dir;
    const std::u16string name = dir.File(u"grüße \u4E2D.txt");
    WriteBytes(name, "one\ntwo");
    ASSERT_TRUE(FileExists(name));
    EXPECT_EQ(ReadBytes(name), ReadFileBytes(name));
    EXPECT_EQ(LoadTextFile(name).Lines, (std::vector<std::u16string>{u"one", u"two"}));
}

TEST(FileAccess, OpeningFailuresNameTheFileAndTheReason)
{
    TTempDir dir;
    const std::u16string missing = dir.File(u"missing.txt");
    const std::u16string text = MessageOf<EFOpenError>([&] { ReadFileBytes(missing); });
    const std::u16string head = u"Datei \"" + missing + u"\" kann nicht geöffnet werden. ";
    EXPECT_TRUE(StartsWith(text, head)) << Utf16ToUtf8(text);
    EXPECT_GT(text.size(), head.size()) << "the system's reason follows";

    const std::u16string folder = dir.Dir().u16string();
    EXPECT_TRUE(StartsWith(MessageOf<EFOpenError>([&] { ReadFileBytes(folder); }), u"Datei \"" + folder + u"\""));
}

TEST(FileAccess, LoadingFillsAListInOneUpdate)
{
    TTempDir dir;
    WriteBytes(dir.File(u"a.txt"), "\xEF\xBB\xBF" "1\r\n2\r\n3");
    TStringList list;
    list.Add(u"old");
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(LoadStringsFromFile(list, dir.File(u"a.txt")), TTextEncoding::Utf8);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[2], u"3");
}

TEST(FileAccess, SafeWriteCreatesAndReplacesLeavingNothingBehind)
{
    TTempDir dir;
    const std::u16string target = dir.File(u"out.txt");
    WriteFileSafely(target, "first");
    EXPECT_EQ(ReadBytes(target), "first");
    WriteFileSafely(target, "second, longer");
    EXPECT_EQ(ReadBytes(target), "second, longer");
    WriteFileSafely(target, "");
    EXPECT_EQ(ReadBytes(target), "");
    EXPECT_EQ(dir.EntryCount(), 1);
}

TEST(FileAccess, AFileThatCannotBeCreatedLeavesEverythingAsItWas)
{
    TTempDir dir;
    const std::u16string nowhere = dir.File(u"no such folder") + u"/out.txt";
    const std::u16string text = MessageOf<EFCreateError>([&] { WriteFileSafely(nowhere, "x"); });
    EXPECT_TRUE(StartsWith(text, u"Datei \"" + nowhere + u"\" kann nicht erstellt werden. ")) << Utf16ToUtf8(text);

    // A folder in the target's place stays a folder and holds nothing new.
    std::filesystem::create_directory(dir.Dir() / "taken");
    const std::u16string taken = dir.File(u"taken");
    MessageOf<EFCreateError>([&] { WriteFileSafely(taken, "x"); });
    EXPECT_TRUE(std::filesystem::is_directory(dir.Dir() / "taken"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Dir() / "taken"));
    EXPECT_EQ(dir.EntryCount(), 1);
}

#ifndef _WIN32
// The file size limit makes the write break off part-way, as a full disk does.
void WriteBeyondTheSizeLimit(const std::u16string& target)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
        WriteFileSafely(target, std::string(100000, 'n'));
    } catch (const EWriteError& e) {
        _exit(e.Message() == u"Stream-Schreibfehler" ? 0 : 3);
    }
    _exit(4);
}

TEST(FileAccessDeathTest, AWriteBreakingOffKeepsTheOldFile)
{
    TTempDir dir;
    const std::u16string target = dir.File(u"out.txt");
    WriteBytes(target, "old content");
    EXPECT_EXIT(WriteBeyondTheSizeLimit(target), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadBytes(target), "old content");
    EXPECT_EQ(dir.EntryCount(), 1);
}
#endif

} // namespace
} // namespace zw
