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
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

bool Contains(const std::u16string& s, std::u16string_view part) { return s.find(part) != std::u16string::npos; }

#ifndef _WIN32
std::u16string MakeFifo(const TTempDir& dir, std::u16string_view name)
{
    const std::u16string path = dir.File(name);
    EXPECT_EQ(::mkfifo(Utf16ToUtf8(path).c_str(), 0600), 0);
    return path;
}

// A Unix socket bound to a name, which stays in the folder after the
// descriptor closes.
std::u16string MakeSocket(const TTempDir& dir, std::u16string_view name)
{
    const std::u16string path = dir.File(name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string bytes = Utf16ToUtf8(path);
    EXPECT_LT(bytes.size(), sizeof address.sun_path);
    bytes.copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    return path;
}
#endif

// A device is not an existing file: "Compare" does nothing for it, as for a
// missing name.
TEST(FileAccess, OnlyRegularFilesCountAsFiles)
{
    TTempDir dir;
    WriteBytes(dir.File(u"a.txt"), "x");
    std::filesystem::create_directory(dir.Dir() / "folder");
    struct Case {
        std::u16string Name;
        TFileKind Kind;
    };
    std::vector<Case> cases{
        {dir.File(u"a.txt"), TFileKind::File},
        {dir.File(u"missing.txt"), TFileKind::Missing},
        {dir.File(u"folder"), TFileKind::Directory},
        {u"", TFileKind::Missing},
    };
#ifdef _WIN32
    for (const char16_t* device : {u"NUL", u"nul.txt", u"COM1", u"CONOUT$"}) {
        cases.push_back({device, TFileKind::Device});
        cases.push_back({dir.File(device), TFileKind::Device});
    }
#else
    cases.push_back({MakeFifo(dir, u"pipe"), TFileKind::Device});
    cases.push_back({MakeSocket(dir, u"socket"), TFileKind::Device});
    cases.push_back({u"/dev/null", TFileKind::Device});
    cases.push_back({dir.File(u"nul.txt"), TFileKind::Missing});  // only a name here
    std::filesystem::create_symlink("a.txt", dir.Dir() / "link");
    std::filesystem::create_symlink("gone.txt", dir.Dir() / "dangling");
    cases.push_back({dir.File(u"link"), TFileKind::File});
    cases.push_back({dir.File(u"dangling"), TFileKind::Missing});
#endif
    for (const Case& c : cases) {
        EXPECT_EQ(FileKind(c.Name), c.Kind) << Utf16ToUtf8(c.Name);
        EXPECT_EQ(FileExists(c.Name), c.Kind == TFileKind::File) << Utf16ToUtf8(c.Name);
    }
}

TEST(FileAccess, WindowsDeviceNamesWhateverTheFolderAndExtension)
{
    const struct {
        std::u16string_view Name;
        bool Device;
    } cases[] = {
        // Devices, in any letter case, with any extension, after any folder.
        {u"NUL", true}, {u"nul", true}, {u"nul.txt", true}, {u"Nul.tar.gz", true}, {u"prn.", true},
        {u"aux", true}, {u"CONIN$", true}, {u"conout$.x", true}, {u"COM1", true}, {u"com9.log", true},
        {u"COM\u00B9", true}, {u"LPT1", true}, {u"lpt0", true}, {u"dir/CON", true}, {u"C:\\data\\nul.txt", true},
        {u"C:nul", true}, {u"nul .txt", true}, {u"NUL:", true}, {u"\\\\.\\nul", true},
        // Names that only look alike, a device name as a folder, and the
        // prefix that turns the interpretation off.
        {u"nully.txt", false}, {u"anul", false}, {u"my nul.txt", false}, {u"COM", false}, {u"COM10", false},
        {u"LPTX", false}, {u"CONIN", false}, {u"con\\file.txt", false}, {u"\\\\?\\C:\\dir\\nul", false},
        {u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWindowsDeviceName(c.Name), c.Device) << Utf16ToUtf8(c.Name);
}

// Refused by what the name denotes, before a byte is read: without that a
// pipe with no writer blocks for ever and /dev/zero fills the memory.
TEST(FileAccess, ReadingRefusesWhatIsNoRegularFile)
{
    TTempDir dir;
    std::filesystem::create_directory(dir.Dir() / "folder");
    const std::u16string folder = dir.File(u"folder");
    EXPECT_EQ(MessageOf<EFOpenError>([&] { ReadFileBytes(folder); }),
              u"Datei \"" + folder + u"\" kann nicht geöffnet werden. Das ist ein Verzeichnis");
#ifdef _WIN32
    const std::u16string devices[] = {u"NUL", dir.File(u"nul.txt"), u"COM1"};
#else
    const std::u16string devices[] = {MakeFifo(dir, u"pipe"), u"/dev/zero", MakeSocket(dir, u"socket")};
#endif
    for (const std::u16string& device : devices) {
        const std::u16string text = MessageOf<EFOpenError>([&] { LoadTextFile(device); });
        EXPECT_TRUE(StartsWith(text, u"Datei \"" + device + u"\" kann nicht geöffnet werden. ")) << Utf16ToUtf8(text);
        EXPECT_TRUE(Contains(text, u"keine gewöhnliche Datei")) << Utf16ToUtf8(text);
    }
}

TEST(FileAccess, SameFileGoesByIdentityNotByName)
{
    TTempDir dir;
    const std::u16string a = dir.File(u"a.txt"), b = dir.File(u"b.txt");
    WriteBytes(a, "same");
    WriteBytes(b, "same");
    std::filesystem::create_hard_link(dir.Dir() / "a.txt", dir.Dir() / "hard.txt");
    std::filesystem::create_directory(dir.Dir() / "sub");
#ifndef _WIN32
    std::filesystem::create_symlink("a.txt", dir.Dir() / "link");
#endif
    const auto home = std::filesystem::current_path();
    std::filesystem::current_path(dir.Dir());
    const struct {
        std::u16string Other;
        bool Same;
    } cases[] = {
        {a, true},
        {u"a.txt", true},  // relative to the working folder
        {dir.File(u"sub") + u"/../a.txt", true},
        {dir.File(u"hard.txt"), true},
#ifdef _WIN32
        {dir.File(u"A.TXT"), true},
#else
        {dir.File(u"link"), true},
#endif
        {b, false},  // the same bytes do not make the same file
        {dir.File(u"missing.txt"), false},
        {dir.Dir().u16string(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameFile(a, c.Other), c.Same) << Utf16ToUtf8(c.Other);
    EXPECT_FALSE(SameFile(dir.File(u"missing.txt"), dir.File(u"missing.txt")));
    std::filesystem::current_path(home);
}

TEST(FileAccess, AWriteTargetMayBeNoInputNoDirectoryAndNoDevice)
{
    TTempDir dir;
    const std::u16string a = dir.File(u"a.txt"), b = dir.File(u"b.txt");
    WriteBytes(a, "a");
    WriteBytes(b, "b");
    WriteBytes(dir.File(u"other.txt"), "o");
    std::filesystem::create_hard_link(dir.Dir() / "b.txt", dir.Dir() / "hard.txt");
    std::filesystem::create_directory(dir.Dir() / "folder");
    const std::vector<std::u16string> inputs{a, b};

    CheckWriteTarget(dir.File(u"new.txt"), inputs);
    CheckWriteTarget(dir.File(u"other.txt"), inputs);

    const std::u16string hard = dir.File(u"hard.txt");
    EXPECT_EQ(MessageOf<EFCreateError>([&] { CheckWriteTarget(hard, inputs); }),
              u"Datei \"" + hard + u"\" kann nicht erstellt werden. Das ist dieselbe Datei wie die Eingabe \"" + b +
                  u"\"");
    EXPECT_TRUE(Contains(MessageOf<EFCreateError>([&] { CheckWriteTarget(a, inputs); }), u"Eingabe \"" + a));
    EXPECT_TRUE(Contains(MessageOf<EFCreateError>([&] { CheckWriteTarget(dir.File(u"folder"), inputs); }),
                         u"kann nicht erstellt werden. Das ist ein Verzeichnis"));
#ifdef _WIN32
    const std::u16string device = dir.File(u"nul.txt");
#else
    const std::u16string device = MakeFifo(dir, u"pipe");
#endif
    EXPECT_TRUE(Contains(MessageOf<EFCreateError>([&] { CheckWriteTarget(device, inputs); }),
                         u"kann nicht erstellt werden. Das ist keine gewöhnliche Datei"));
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

// Renaming over a device or pipe would put a plain file in its place.
TEST(FileAccess, ADeviceIsNotReplaced)
{
    TTempDir dir;
#ifdef _WIN32
    const std::u16string device = dir.File(u"nul.txt");
#else
    const std::u16string device = MakeFifo(dir, u"pipe");
#endif
    const std::u16string text = MessageOf<EFCreateError>([&] { WriteFileSafely(device, "x"); });
    EXPECT_TRUE(StartsWith(text, u"Datei \"" + device + u"\" kann nicht erstellt werden. ")) << Utf16ToUtf8(text);
    EXPECT_EQ(FileKind(device), TFileKind::Device);
#ifdef _WIN32
    EXPECT_EQ(dir.EntryCount(), 0);
#else
    EXPECT_EQ(dir.EntryCount(), 1);  // the pipe alone
#endif
}

#ifndef _WIN32
TEST(FileAccess, WritingThroughALinkReplacesTheFileItPointsTo)
{
    TTempDir dir;
    namespace fs = std::filesystem;
    fs::create_directory(dir.Dir() / "real");
    fs::create_directory(dir.Dir() / "links");
    const std::u16string real = dir.File(u"real/target.txt");
    WriteBytes(real, "old");
    fs::permissions(fs::path(real), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Relative targets, resolved from the link's own folder; a chain of two.
    fs::create_symlink("../real/target.txt", dir.Dir() / "links/first");
    fs::create_symlink("first", dir.Dir() / "links/second");
    fs::create_symlink("../real/new.txt", dir.Dir() / "links/dangling");

    WriteFileSafely(dir.File(u"links/second"), "new");
    EXPECT_EQ(ReadBytes(real), "new");
    EXPECT_EQ(fs::read_symlink(dir.Dir() / "links/second"), "first");
    EXPECT_EQ(fs::read_symlink(dir.Dir() / "links/first"), "../real/target.txt");
    EXPECT_EQ(fs::status(fs::path(real)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A link to a file not made yet makes it.
    WriteFileSafely(dir.File(u"links/dangling"), "made");
    EXPECT_EQ(ReadBytes(dir.File(u"real/new.txt")), "made");
    EXPECT_TRUE(fs::is_symlink(dir.Dir() / "links/dangling"));

    // Links round in a circle are refused as the system refuses them.
    fs::create_symlink("ring2", dir.Dir() / "links/ring1");
    fs::create_symlink("ring1", dir.Dir() / "links/ring2");
    const std::u16string ring = dir.File(u"links/ring1");
    EXPECT_TRUE(StartsWith(MessageOf<EFCreateError>([&] { WriteFileSafely(ring, "x"); }),
                           u"Datei \"" + ring + u"\" kann nicht erstellt werden. "));

    // No temporary left anywhere, no link replaced.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Dir() / "real"), {}), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Dir() / "links"), {}), 5);
    for (const auto& entry : fs::directory_iterator(dir.Dir() / "links"))
        EXPECT_TRUE(entry.is_symlink()) << entry.path();
}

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
