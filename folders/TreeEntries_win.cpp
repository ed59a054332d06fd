/*
 * Answers the tree comparison's questions about folders, links and files through Win32 calls. An
 * open folder here is no more than its path: entries found within it are turned back into full
 * paths, and the calls that take an entry's place hand over to those that take a path. Listings
 * also carry each entry's size and time, so a walk need not ask for them again. Reading a file
 * goes through a real handle, which must be opened successfully before it is read or rewound.
 * Failures come back as false or -1 with the system's reason.
 */
#include "TreeEntries.h"

#include "base/WinString_win.h"
#include "text/SystemReason_win.h"

#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace zw {

namespace {

struct THandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using THandle = std::unique_ptr<void, THandleCloser>;

// CreateFileW reports failure as INVALID_HANDLE_VALUE, which a unique_ptr would take for a handle
// to close. Mapped to null, it makes the plain test for an empty pointer work.
THandle Own(HANDLE h) { return THandle(h == INVALID_HANDLE_VALUE ? nullptr : h); }

// Search handles must be closed by FindClose, not CloseHandle, so they cannot share THandle.
class TFind {
public:
    explicit TFind(HANDLE h) : FHandle(h) {}
    ~TFind()
    {
        if (FHandle != INVALID_HANDLE_VALUE)
            FindClose(FHandle);
    }
    TFind(const TFind&) = delete;
    TFind& operator=(const TFind&) = delete;
    HANDLE Get() const { return FHandle; }

private:
    HANDLE FHandle;
};

// Reparse points with other tags don't count as links: they are classed as the plain file or
// folder their attributes tell.
bool IsLinkTag(DWORD tag) { return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT; }

TEntryKind KindOf(DWORD attributes, DWORD reparseTag)
{
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsLinkTag(reparseTag))
        return TEntryKind::Link;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? TEntryKind::Folder : TEntryKind::File;
}

// The file system pairs names without regard to letter case: the name in
// upper case, each unit as two bytes high first, so that bytes order as units do.
std::string FoldedKey(const std::u16string& name)
{
    std::u16string upper = name;
    // The upper-casing works in place, unit by unit, so the length never changes.
    if (!upper.empty())
        CharUpperBuffW(reinterpret_cast<wchar_t*>(upper.data()), static_cast<DWORD>(upper.size()));
    std::string key;
    key.reserve(upper.size() * 2);
    // The units U+0041 and U+0100 become the bytes 00 41 and 01 00, which sort in that order; low
    // byte first they would be 41 00 and 00 01, and sort the wrong way round.
    for (const char16_t c : upper) {
        key.push_back(static_cast<char>(c >> 8));
        key.push_back(static_cast<char>(c & 0xFF));
    }
    return key;
}

std::int64_t UnixSeconds(const FILETIME& t, std::uint32_t& nanoseconds)
{
    const std::uint64_t ticks = (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    constexpr std::uint64_t kEpoch = 116444736000000000ULL;  // 1970-01-01 in 100 ns since 1601
    // For times before 1970 the unsigned subtraction wraps, and the cast turns the result into a
    // negative count.
    const std::int64_t since = static_cast<std::int64_t>(ticks - kEpoch);
    std::int64_t seconds = since / 10000000;
    std::int64_t rest = since % 10000000;
    // Division rounds towards zero, but the nanoseconds must not be negative. One tick before 1970
    // gives seconds 0 and rest -1, which become -1 and 9999999, that is 999999900 ns.
    if (rest < 0) {
        rest += 10000000;
        --seconds;
    }
    nanoseconds = static_cast<std::uint32_t>(rest * 100);
    return seconds;
}

// The layout of a symbolic link's or junction's reparse data.
struct TReparseData {
    DWORD Tag;
    WORD DataLength;
    WORD Reserved;
    // Offsets and lengths are in bytes, the offsets counted from where the names start, not from
    // the start of the data.
    WORD SubstituteOffset;
    WORD SubstituteLength;
    WORD PrintOffset;
    WORD PrintLength;
};

} // namespace

std::string NameKey(const std::u16string& name) { return FoldedKey(name); }

bool ListFolder(const std::u16string& folder, std::vector<TFolderEntry>& entries, std::u16string& reason)
{
    entries.clear();
    std::u16string pattern = folder;
    if (!pattern.empty() && pattern.back() != u'\\' && pattern.back() != u'/')
        pattern += u'\\';
    pattern += u'*';
    WIN32_FIND_DATAW data{};
    TFind find(FindFirstFileExW(W(pattern), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                FIND_FIRST_EX_LARGE_FETCH));
    if (find.Get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return true;  // a drive's root with nothing in it
        reason = SystemReason(error);
        return false;
    }
    do {
        const std::u16string name(reinterpret_cast<const char16_t*>(data.cFileName));
        if (name == u"." || name == u"..")
            continue;
        TFolderEntry& e = entries.emplace_back();
        e.Name = name;
        e.Key = FoldedKey(name);
        // dwReserved0 holds the reparse tag, but only when the reparse attribute is set; KindOf
        // checks that first.
        e.Kind = KindOf(data.dwFileAttributes, data.dwReserved0);
        e.Stated = true;
        e.Size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        e.Time.Seconds = UnixSeconds(data.ftLastWriteTime, e.Time.Nanoseconds);
    } while (FindNextFileW(find.Get(), &data));
    // FindNextFileW returns false both at the end and on failure, so only the last error tells
    // them apart. It must be read before any other call can change it. On failure the entries
    // listed so far stay in the vector.
    if (const DWORD error = GetLastError(); error != ERROR_NO_MORE_FILES) {
        reason = SystemReason(error);
        return false;
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Key < b.Key; });
    return true;
}

void TOpenFolder::Close() { FOpen = false; }

// Names are reached by their paths here: the folder is its path.
bool TOpenFolder::Open(const std::u16string& path, const TOpenFolder*, const TFolderEntry*, std::u16string&)
{
    // Nothing is asked of the system, so a missing folder shows only when it is listed.
    FPath = path;
    FOpen = true;
    return true;
}

bool TOpenFolder::OpenAgain(const TOpenFolder& folder, std::u16string& reason)
{
    return Open(folder.FPath, nullptr, nullptr, reason);
}

bool TOpenFolder::List(std::vector<TFolderEntry>& entries, std::u16string& reason)
{
    return ListFolder(FPath, entries, reason);
}

namespace {

std::u16string PathAt(const TEntryAt& at)
{
    if (!at.Folder)
        return at.Path;
    std::u16string path = at.Folder->Path();
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/')
        path += u'/';
    // The name as listed is joined, not Key, which is folded bytes and no usable name. Folder "a"
    // or "a/" with entry "x" gives "a/x".
    return path + at.Entry->Name;
}

} // namespace

bool EntryInfo(const TEntryAt& at, TEntryInfo& info, std::u16string& reason)
{
    return EntryInfo(PathAt(at), info, reason);
}

bool LinkTarget(const TEntryAt& at, std::u16string& target, std::u16string& reason)
{
    return LinkTarget(PathAt(at), target, reason);
}

bool EntryInfo(const std::u16string& path, TEntryInfo& info, std::u16string& reason)
{
    info = {};
    WIN32_FIND_DATAW data{};
    // Searching for the exact name reads what the parent folder records of it, so a link is
    // described itself and not its target.
    TFind find(FindFirstFileExW(W(path), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
    if (find.Get() == INVALID_HANDLE_VALUE) {
        reason = SystemReason(GetLastError());
        return false;
    }
    info.Kind = KindOf(data.dwFileAttributes, data.dwReserved0);
    info.Size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    info.Time.Seconds = UnixSeconds(data.ftLastWriteTime, info.Time.Nanoseconds);
    return true;
}

bool LinkTarget(const std::u16string& path, std::u16string& target, std::u16string& reason)
{
    // No access rights are needed to query reparse data. The flags open the link instead of its
    // target, and allow folders to be opened, which junctions are.
    THandle h = Own(CreateFileW(W(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) {
        reason = SystemReason(GetLastError());
        return false;
    }
    std::vector<char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD got = 0;
    if (!DeviceIoControl(h.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                         static_cast<DWORD>(buffer.size()), &got, nullptr)) {
        reason = SystemReason(GetLastError());
        return false;
    }
    TReparseData head{};
    if (got < sizeof head) {
        reason = SystemReason(ERROR_INVALID_REPARSE_DATA);
        return false;
    }
    std::memcpy(&head, buffer.data(), sizeof head);
    // A symbolic link's names start after a flags word that a junction has not.
    const size_t names = sizeof head + (head.Tag == IO_REPARSE_TAG_SYMLINK ? sizeof(ULONG) : 0);
    // With PrintOffset 0 the name starts at byte 20 in a symbolic link (16 of header, 4 of flags)
    // and at byte 16 in a junction.
    const size_t from = names + head.PrintOffset;
    const size_t size = head.PrintLength;
    // The lengths come from the data itself, so they are checked against the bytes received before
    // anything is copied.
    if (!IsLinkTag(head.Tag) || from + size > got) {
        reason = SystemReason(ERROR_INVALID_REPARSE_DATA);
        return false;
    }
    // The length is in bytes, two to a unit: 12 bytes make 6 units.
    target.resize(size / 2);
    std::memcpy(target.data(), buffer.data() + from, target.size() * 2);
    return true;
}

void TEntryReader::Close()
{
    if (FHandle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(FHandle));
    FHandle = -1;
}

bool TEntryReader::Open(const TEntryAt& at, std::u16string& reason)
{
    Close();
    // Sharing everything lets other programs go on writing, renaming or deleting the file
    // meanwhile. A link put in its place is opened itself, not followed.
    THandle h = Own(CreateFileW(W(PathAt(at)), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!h) {
        reason = SystemReason(GetLastError());
        return false;
    }
    LARGE_INTEGER size{};
    if (GetFileType(h.get()) != FILE_TYPE_DISK || !GetFileSizeEx(h.get(), &size)) {
        reason = SystemReason(GetLastError());
        return false;
    }
    FSize = size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
    FSized = true;
    // The listing tells the time here; asking again would cost a call a file.
    FTimed = false;
    // Ownership passes to the reader only here; on the earlier returns h closes the handle.
    FHandle = reinterpret_cast<std::intptr_t>(h.release());
    return true;
}

bool TEntryReader::Stat(std::u16string&) { return true; }  // opening told the size

bool TEntryReader::Rewind(std::u16string& reason)
{
    LARGE_INTEGER start{};
    if (SetFilePointerEx(reinterpret_cast<HANDLE>(FHandle), start, nullptr, FILE_BEGIN))
        return true;
    reason = SystemReason(GetLastError());
    return false;
}

std::int64_t TEntryReader::Read(char* buffer, std::size_t size, std::u16string& reason)
{
    DWORD got = 0;
    // ReadFile counts in 32 bits: a request of 4 GiB would be cut to 0 and look like the end of
    // the file. Capped at 1 GiB, a larger request just returns fewer bytes.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!ReadFile(reinterpret_cast<HANDLE>(FHandle), buffer, want, &got, nullptr)) {
        reason = SystemReason(GetLastError());
        return -1;
    }
    return got;
}

// Handles belong to the process here.
bool OwnFileTable() { return false; }

unsigned UsableProcessors()
{
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        unsigned n = 0;
        // Each step clears the lowest set bit, so the passes count the processors: 1011, 1010,
        // 1000, 0 makes 3.
        for (; process; process &= process - 1)
            ++n;
        return n;
    }
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

} // namespace zw
