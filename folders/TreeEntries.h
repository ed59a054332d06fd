#pragma once
// What the tree comparison asks the system about the entries of a folder:
// their names and kinds, a file's size and time, a link's target, and a
// file's bytes. Links are never followed: a symbolic link or a junction is
// an entry of its own kind. Failures come back as the system's reason
// ("Permission denied"), for messages in diff's form "NAME: REASON".

#include "text/FileAccess.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

enum class TEntryKind : std::uint8_t { Missing, File, Folder, Link, Other };

struct TFolderEntry {
    std::u16string Name;
    // Orders the names of one folder and pairs them with the other's as the
    // file system tells names apart: the name's bytes on Linux, the name with
    // its letter case folded on Windows.
    std::string Key;
    TEntryKind Kind = TEntryKind::Other;
    // Where the listing tells them without another call (Windows): the
    // entry's size and time, which the window shows.
    bool Stated = false;
    std::uint64_t Size = 0;
    TFileTime Time;
};

// The Key of a name, as a folder's listing gives it.
std::string NameKey(const std::u16string& name);

// The entries of a folder but "." and "..", ordered by Key; false with the
// reason when the folder cannot be listed.
bool ListFolder(const std::u16string& folder, std::vector<TFolderEntry>& entries, std::u16string& reason);

// A folder held open while its entries are looked at, so that each of them
// is reached by its name in it instead of by a path the system walks again
// from the top (and a folder put in its place meanwhile is not the one read).
class TOpenFolder {
public:
    TOpenFolder() = default;
    ~TOpenFolder() { Close(); }
    TOpenFolder(const TOpenFolder&) = delete;
    TOpenFolder& operator=(const TOpenFolder&) = delete;

    // The folder at path, reached as the entry within parent where parent
    // is open (never through a link); false with the reason.
    bool Open(const std::u16string& path, const TOpenFolder* parent, const TFolderEntry* entry,
              std::u16string& reason);
    // Lists it as ListFolder does (once: a handle reads its listing once).
    bool List(std::vector<TFolderEntry>& entries, std::u16string& reason);
    // The same folder opened again by its path, on the same terms (for a
    // thread that cannot reach the other's handle); false with the reason.
    bool OpenAgain(const TOpenFolder& folder, std::u16string& reason);
    bool IsOpen() const { return FOpen; }
    void Close();
    // The system's handle of it, where names are reached through one (-1
    // where they are not), and the path it was opened by.
    std::intptr_t Handle() const { return FHandle; }
    const std::u16string& Path() const { return FPath; }

private:
#ifndef _WIN32
    // Holds fd as the folder's handle, or gives the reason it could not be opened.
    bool Took(int fd, std::u16string& reason);
#endif
    bool FOpen = false;
    bool FEntry = false;  // an entry of a walk, never reached through a link
    std::intptr_t FHandle = -1;
    std::u16string FPath;
};

// Where an entry is found: by its name as listed within its open folder, or
// else by its path.
struct TEntryAt {
    const TOpenFolder* Folder = nullptr;
    const TFolderEntry* Entry = nullptr;  // with Folder
    std::u16string Path;                  // without
};

struct TEntryInfo {
    TEntryKind Kind = TEntryKind::Missing;
    std::uint64_t Size = 0;
    TFileTime Time;
};

// The entry itself, not what a link points to; false with the reason.
bool EntryInfo(const TEntryAt& at, TEntryInfo& info, std::u16string& reason);
bool EntryInfo(const std::u16string& path, TEntryInfo& info, std::u16string& reason);

// The name a link holds, as it holds it; false with the reason.
bool LinkTarget(const TEntryAt& at, std::u16string& target, std::u16string& reason);
bool LinkTarget(const std::u16string& path, std::u16string& target, std::u16string& reason);

// A file opened for reading its bytes front to back.
class TEntryReader {
public:
    TEntryReader() = default;
    ~TEntryReader() { Close(); }
    TEntryReader(const TEntryReader&) = delete;
    TEntryReader& operator=(const TEntryReader&) = delete;

    // Where the system tells a file's size only when asked (Linux), opening
    // does not ask: Stat does, for those who need it.
    bool Open(const TEntryAt& at, std::u16string& reason);
    bool Open(const std::u16string& path, std::u16string& reason) { return Open(TEntryAt{nullptr, nullptr, path}, reason); }
    void Close();
    // The size (and time, where it comes with it) asked of the open file
    // unless opening told it; false with the reason, also when it is not a
    // regular file (a link or a folder put in its place since it was listed).
    bool Stat(std::u16string& reason);
    bool Sized() const { return FSized; }
    std::uint64_t Size() const { return FSize; }
    // The modification time, where opening or Stat told it.
    bool Time(TFileTime& time) const
    {
        time = FTime;
        return FTimed;
    }
    // Up to size bytes, 0 at the end; -1 with the reason when reading fails.
    std::int64_t Read(char* buffer, std::size_t size, std::u16string& reason);
    // Back to the first byte; false with the reason.
    bool Rewind(std::u16string& reason);

private:
    std::intptr_t FHandle = -1;
    std::uint64_t FSize = 0;
    TFileTime FTime;
    bool FSized = false, FTimed = false;
};

// Gives the calling thread a table of open files of its own, where the
// system shares one among a process's threads at a cost to each opening and
// closing (Linux: they queue on its lock); true when it did (or, under
// ThreadSanitizer, which cannot tell tables apart, that the caller is to go
// on as if it had: the table stays shared). The thread then
// reaches no handle that another thread opens after the call, and holds its
// copies of those open before the call until it ends: for threads that only
// open, read and close files of their own for a while.
bool OwnFileTable();

// How many processors this process may run on (at least 1).
unsigned UsableProcessors();

} // namespace zw
