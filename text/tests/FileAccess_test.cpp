#include "text/FileAccess.h"
#include "text/TextFile.h"
#include "TestFiles.h"
#include "base/Exception.h"
#include "base/Strings.h"
#include "base/Unicode.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <functional>
#include <regex>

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
    for (const char16_t* device : {u"nul.txt", u"COM1", u"CONOUT$", u"NUL:"})
        cases.push_back({device, TFileKind::Device});
    for (const char16_t* device : {u"NUL", u"nul.txt", u"COM1"})
        cases.push_back({dir.File(device), TFileKind::Device});
#else
    cases.push_back({MakeFifo(dir, u"pipe"), TFileKind::Device});
    cases.push_back({MakeSocket(dir, u"socket"), TFileKind::Device});
    cases.push_back({u"/dev/zero", TFileKind::Device});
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
    const std::u16string devices[] = {dir.File(u"NUL"), dir.File(u"nul.txt"), u"COM1"};
#else
    const std::u16string devices[] = {MakeFifo(dir, u"pipe"), u"/dev/zero", MakeSocket(dir, u"socket")};
#endif
    for (const std::u16string& device : devices) {
        const std::u16string text = MessageOf<EFOpenError>([&] { LoadTextFile(device); });
        EXPECT_TRUE(StartsWith(text, u"Datei \"" + device + u"\" kann nicht geöffnet werden. ")) << Utf16ToUtf8(text);
        EXPECT_TRUE(Contains(text, u"keine gewöhnliche Datei")) << Utf16ToUtf8(text);
    }
}

// Scripts name the null device for "no file": it reads as an empty file and
// takes a write without keeping anything. Only its usual names do.
TEST(FileAccess, TheNullDeviceStandsInForAnEmptyFile)
{
#ifdef _WIN32
    const std::u16string standIns[] = {u"NUL", u"nul", u"\\\\.\\NUL", u"\\\\.\\nul", u"/dev/null", u"/DEV/Null"};
    const std::u16string others[] = {u"NUL:", u"nul.txt", u"C:\\NUL", u"\\\\.\\COM1", u"CON", u"/dev/zero"};
#else
    const std::u16string standIns[] = {u"/dev/null", u"NUL", u"nul", u"Nul"};
    const std::u16string others[] = {u"/DEV/NULL", u"./NUL", u"/dev/null/", u"nul.txt", u"\\\\.\\NUL", u"/dev/zero"};
#endif
    TTempDir dir;
    const auto home = std::filesystem::current_path();
    std::filesystem::current_path(dir.Dir());
    for (const std::u16string& name : standIns) {
        const std::string shown = Utf16ToUtf8(name);
        EXPECT_TRUE(IsEmptyStandIn(name)) << shown;
        EXPECT_EQ(FileKind(name), TFileKind::File) << shown;
        EXPECT_TRUE(FileExists(name)) << shown;
        EXPECT_EQ(ReadFileBytes(name), "") << shown;
        EXPECT_TRUE(LoadTextLines(name).Lines.Empty()) << shown;
        EXPECT_TRUE(LoadTextFile(name).Lines.empty()) << shown;
        EXPECT_NO_THROW(CheckWriteTarget(name, {name})) << shown;
        EXPECT_NO_THROW(WriteFileSafely(name, "gone")) << shown;
    }
    for (const std::u16string& name : others) {
        EXPECT_FALSE(IsEmptyStandIn(name)) << Utf16ToUtf8(name);
        EXPECT_NE(FileKind(name), TFileKind::File) << Utf16ToUtf8(name);
    }
    EXPECT_EQ(dir.EntryCount(), 0) << "a write to the null device made a file";
    std::filesystem::current_path(home);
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

void MakeReadOnly(const std::u16string& path, bool readOnly)
{
#ifdef _WIN32
    ASSERT_TRUE(SetFileAttributesW(reinterpret_cast<const wchar_t*>(path.c_str()),
                                   readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL));
#else
    ASSERT_EQ(::chmod(Utf16ToUtf8(path).c_str(), readOnly ? 0444 : 0644), 0);
#endif
}

bool IsReadOnlyNow(const std::u16string& path)
{
#ifdef _WIN32
    return GetFileAttributesW(reinterpret_cast<const wchar_t*>(path.c_str())) & FILE_ATTRIBUTE_READONLY;
#else
    struct stat st {};
    return ::stat(Utf16ToUtf8(path).c_str(), &st) == 0 && (st.st_mode & 0777) == 0444;
#endif
}

// Makes a read-only file and a writable one in dir, then writes both ways
// to the read-only one (and to a link to it, where there are links) and
// once to the writable one. Returns the faults, empty when there are none.
std::string ReadOnlyFaults(const TTempDir& dir)
{
    const std::u16string locked = dir.File(u"locked.txt"), writable = dir.File(u"writable.txt");
    WriteBytes(locked, "old");
    WriteBytes(writable, "old");
    MakeReadOnly(locked, true);
    std::vector<std::u16string> names{locked};
#ifndef _WIN32
    std::filesystem::create_symlink("locked.txt", dir.Dir() / "link");
    names.push_back(dir.File(u"link"));
#endif
    std::string faults;
    auto expectRefusal = [&](const std::u16string& name, const std::function<void()>& write) {
        const std::u16string expected =
            u"Datei \"" + name + u"\" kann nicht erstellt werden. Die Datei ist schreibgeschützt";
        try {
            write();
            faults += Utf16ToUtf8(name) + ": written\n";
        } catch (const EFCreateError& e) {
            if (e.Message() != expected)
                faults += e.what() + std::string("\n");
        }
    };
    for (const std::u16string& name : names) {
        expectRefusal(name, [&] { CheckWriteTarget(name, {}); });
        expectRefusal(name, [&] { WriteFileSafely(name, "new"); });
    }
    try {
        WriteFileSafely(writable, "new");
    } catch (const std::exception& e) {
        faults += e.what() + std::string("\n");
    }
    return faults;
}

void ExpectReadOnlyKept(const TTempDir& dir)
{
    const std::u16string locked = dir.File(u"locked.txt");
    EXPECT_EQ(ReadBytes(locked), "old");
    EXPECT_TRUE(IsReadOnlyNow(locked));
    EXPECT_EQ(ReadBytes(dir.File(u"writable.txt")), "new");
    EXPECT_FALSE(IsReadOnlyNow(dir.File(u"writable.txt")));
#ifdef _WIN32
    EXPECT_EQ(dir.EntryCount(), 2);
    MakeReadOnly(locked, false);  // so that the folder can be removed
#else
    EXPECT_EQ(dir.EntryCount(), 3);
#endif
}

#ifdef _WIN32
TEST(FileAccess, AReadOnlyTargetIsRefusedAndKept)
{
    TTempDir dir;
    const std::string faults = ReadOnlyFaults(dir);
    EXPECT_EQ(faults, "");
    ExpectReadOnlyKept(dir);
}
#else
// The superuser may write any file, so a test run as root (as in CI) makes
// its files and writes them as the unprivileged user "nobody", which then
// owns the folder.
[[noreturn]] void ReportReadOnlyFaults(const TTempDir& dir)
{
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 && (::chown(dir.Dir().c_str(), kNobody, kNobody) != 0 || ::setgroups(0, nullptr) != 0 ||
                             ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        std::fputs("cannot become the user nobody\n", stderr);
        _exit(2);
    }
    const std::string faults = ReadOnlyFaults(dir);
    std::fputs(faults.c_str(), stderr);
    _exit(faults.empty() ? 0 : 1);
}

TEST(FileAccessDeathTest, AReadOnlyTargetIsRefusedAndKept)
{
    TTempDir dir;
    EXPECT_EXIT(ReportReadOnlyFaults(dir), ::testing::ExitedWithCode(0), "");
    ExpectReadOnlyKept(dir);
}
#endif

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

// The time a file was written, as the system's clock read then; none for a
// name that is no file to ask.
TEST(FileAccess, ModificationTimeIsTheWritingMoment)
{
    TTempDir dir;
    const std::u16string file = dir.File(u"written.txt");
    const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
    WriteFileSafely(file, "x");
    const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr));
    TFileTime t;
    ASSERT_TRUE(FileModifiedTime(file, t));
    // File systems may round a time down to their own steps (2 s on FAT).
    EXPECT_GE(t.Seconds, before - 2);
    EXPECT_LE(t.Seconds, after);
    EXPECT_LT(t.Nanoseconds, 1'000'000'000u);
    TFileTime none{7, 7};
    EXPECT_FALSE(FileModifiedTime(dir.File(u"missing.txt"), none));
    EXPECT_FALSE(FileModifiedTime(u"NUL", none));
    EXPECT_EQ(none, (TFileTime{7, 7}));
}

// A stamp tells a file rewritten from the one read: by its size, or by its
// time when the size stayed; none for a folder, a missing name, the null device.
TEST(FileAccess, StampChangesWhenTheFileIsWrittenAgain)
{
    TTempDir dir;
    const std::u16string file = dir.File(u"stamped.txt");
    WriteFileSafely(file, "abc");
    const TFileStamp first = FileStamp(file);
    EXPECT_TRUE(first.Exists);
    EXPECT_EQ(first.Size, 3u);
    TFileTime written;
    ASSERT_TRUE(FileModifiedTime(file, written));
    EXPECT_EQ(first.Written, written);
    EXPECT_EQ(FileStamp(file), first) << "asked again, unchanged";
    WriteFileSafely(file, "abcd");
    EXPECT_EQ(FileStamp(file).Size, 4u);
    EXPECT_NE(FileStamp(file), first);
    for (const std::u16string& none : {dir.File(u"missing.txt"), dir.Dir().u16string(), std::u16string(u"NUL")})
        EXPECT_EQ(FileStamp(none), TFileStamp{}) << std::string(none.begin(), none.end());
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

// The id of a process that has ended.
unsigned long EndedProcess()
{
#ifdef _WIN32
    STARTUPINFOW start{sizeof start};
    PROCESS_INFORMATION process{};
    wchar_t command[] = L"cmd.exe /c exit";
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &start,
                        &process))
        return 0;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);  // the last handle: the id is free again
    return process.dwProcessId;
#else
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return static_cast<unsigned long>(child);
#endif
}

unsigned long ThisProcess()
{
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

// Only temporaries of writes to the same target whose process has ended and
// which no one holds open go; a write still running elsewhere keeps its own.
TEST(FileAccess, AWriteRemovesOnlyTheLeftoversOfEndedWritesToItsTarget)
{
    TTempDir dir;
    const std::u16string target = dir.File(u"out.txt");
    WriteBytes(target, "old");
    const unsigned long ended = EndedProcess();
    ASSERT_NE(ended, 0u);
    auto partial = [&](std::u16string_view of, unsigned long owner, std::u16string_view count) {
        const std::string id = std::to_string(owner);
        return u"." + std::u16string(of) + u".zwilix-partial-" + std::u16string(id.begin(), id.end()) + u"-" +
               std::u16string(count);
    };
    const std::u16string gone[] = {partial(u"out.txt", ended, u"0"), partial(u"out.txt", ended, u"12")};
    const std::u16string kept[] = {
        partial(u"out.txt", ended, u"7"),        // held open below
        partial(u"out.txt", ThisProcess(), u"3"),  // its writer still runs
        partial(u"other.txt", ended, u"0"),      // another target's
        u".out.txt.zwilix-partial-notes",        // not named as a temporary is
        u"out.txt.zwilix-partial-1-0",
    };
    for (const auto& name : gone)
        WriteBytes(dir.File(name), "partial");
    for (const auto& name : kept)
        WriteBytes(dir.File(name), "partial");
#ifdef _WIN32
    const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t*>(dir.File(kept[0]).c_str()), GENERIC_READ, 0,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
#else
    const int held = ::open(Utf16ToUtf8(dir.File(kept[0])).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
#endif

    WriteFileSafely(target, "new");
#ifdef _WIN32
    CloseHandle(held);
#else
    ::close(held);
#endif
    EXPECT_EQ(ReadBytes(target), "new");
    for (const auto& name : gone)
        EXPECT_FALSE(std::filesystem::exists(dir.Dir() / std::filesystem::path(name))) << Utf16ToUtf8(name);
    for (const auto& name : kept)
        EXPECT_EQ(ReadBytes(dir.File(name)), "partial") << Utf16ToUtf8(name);
    EXPECT_EQ(dir.EntryCount(), 1 + static_cast<int>(std::size(kept)));
}

#ifdef _WIN32
// A console event arrives as the system delivers it: a thread started at
// CtrlRoutine, which calls the handlers in turn, the system's last (which
// ends the process). It comes once a few pieces are on the disk.
[[noreturn]] void ConsoleEventWhileWriting(const std::u16string& target, DWORD event)
{
    using TRoutine = DWORD(WINAPI*)(void*);
    const auto routine =
        reinterpret_cast<TRoutine>(GetProcAddress(GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine"));
    if (!routine)
        _exit(3);
    int pieces = 0;
    WriteFileSafely(target, [&](std::string& piece) {
        if (++pieces == 4) {
            const HANDLE thread = CreateThread(nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(routine),
                                               reinterpret_cast<void*>(static_cast<ULONG_PTR>(event)), 0, nullptr);
            WaitForSingleObject(thread, 10000);
            _exit(4);  // the event did not end the process
        }
        piece.assign(1 << 16, 'x');
        return true;
    });
    _exit(5);
}

// Death tests on Windows run the test again in a new process up to the
// statement: the folder has a fixed name, so that both see the same one.
TEST(FileAccessDeathTest, AWriteEndedByAConsoleEventRemovesItsTemporary)
{
    namespace fs = std::filesystem;
    for (const DWORD event : {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT}) {
        const fs::path folder = fs::temp_directory_path() / ("zwtest-console-event-" + std::to_string(event));
        fs::remove_all(folder);
        fs::create_directory(folder);
        const std::u16string target = (folder / "out.txt").u16string();
        WriteBytes(target, "old");
        EXPECT_EXIT(ConsoleEventWhileWriting(target, event), [](int code) { return code < 3 || code > 5; }, "")
            << "event " << event;
        EXPECT_EQ(ReadBytes(target), "old") << "event " << event;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "event " << event;
        fs::remove_all(folder);
    }
}
#endif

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

// The file size limit makes the write break off part-way, as a full disk
// does. The signal the limit raises is left at its default, which would end
// the process: the writer itself must turn it into a failed write.
[[noreturn]] void WriteBeyondTheSizeLimit(const std::u16string& target)
{
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
        WriteFileSafely(target, std::string(100000, 'n'));
    } catch (const EWriteError& e) {
        _exit(e.Message() == u"Datei \"" + target + u"\" kann nicht geschrieben werden. File too large" ? 0 : 3);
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

// A write that never ends by itself, and a signal arriving once a few of its
// pieces are on the disk.
[[noreturn]] void SignalledWhileWriting(const std::u16string& target, int signal)
{
    std::signal(signal, SIG_DFL);
    int pieces = 0;
    WriteFileSafely(target, [&](std::string& piece) {
        if (++pieces == 4)
            ::raise(signal);
        piece.assign(1 << 16, 'x');
        return true;
    });
    _exit(5);
}

TEST(FileAccessDeathTest, AWriteEndedByASignalRemovesItsTemporary)
{
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
        TTempDir dir;
        const std::u16string target = dir.File(u"out.txt");
        WriteBytes(target, "old");
        EXPECT_EXIT(SignalledWhileWriting(target, s), ::testing::KilledBySignal(s), "") << strsignal(s);
        EXPECT_EQ(ReadBytes(target), "old") << strsignal(s);
        EXPECT_EQ(dir.EntryCount(), 1) << strsignal(s);
    }
}

// Killed outright, a write leaves its temporary, named for its target; the
// next write to that target removes it.
TEST(FileAccessDeathTest, AKilledWriteLeavesANamedTemporaryTheNextWriteRemoves)
{
    TTempDir dir;
    const std::u16string target = dir.File(u"out.txt");
    WriteBytes(target, "old");
    EXPECT_EXIT(SignalledWhileWriting(target, SIGKILL), ::testing::KilledBySignal(SIGKILL), "");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Dir()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(\.out\.txt\.zwilix-partial-[0-9]+-[0-9]+)"))) << names[0];
    EXPECT_EQ(names[1], "out.txt");

    WriteFileSafely(target, "new");
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(dir.EntryCount(), 1);
}
#endif

} // namespace
} // namespace zw
