/*
 * Makes folders and links and removes entries through the POSIX calls. MakeFolders calls itself
 * upwards until it meets a folder that exists, RemoveEntry downwards through what a folder holds.
 * Both stop at the first failure and leave what they have done so far.
 */
#include "EntryChanges.h"

#include "TreeEntries.h"
#include "base/Unicode.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zw {

namespace {

std::u16string Reason(int error) { return Utf8ToUtf16(std::strerror(error)); }

} // namespace

bool MakeFolders(const std::u16string& folder, std::u16string& reason)
{
    const std::string path = FileNameBytes(folder);
    struct stat st {};
    // stat follows links, so a link to a folder counts as a folder.
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        reason = Reason(ENOTDIR);
        return false;
    }
    // The search starts before the last character, so that a slash at the end is passed over:
    // "a/b/" gives the parent "a".
    const size_t slash = folder.find_last_of(u'/', folder.size() > 1 ? folder.size() - 2 : 0);
    if (slash != std::u16string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash), reason))
        return false;
    // The folder may have been made by someone else since the stat.
    if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST)
        return true;
    reason = Reason(errno);
    return false;
}

bool MakeLink(const std::u16string& path, const std::u16string& target, std::u16string& reason)
{
    if (::symlink(FileNameBytes(target).c_str(), FileNameBytes(path).c_str()) == 0)
        return true;
    reason = Reason(errno);
    return false;
}

bool RemoveEntry(const std::u16string& path, std::u16string& reason)
{
    const std::string name = FileNameBytes(path);
    struct stat st {};
    // lstat looks at the link itself, so a link to a folder is unlinked and not emptied.
    if (::lstat(name.c_str(), &st) != 0) {
        reason = Reason(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        std::vector<TFolderEntry> entries;
        if (!ListFolder(path, entries, reason))
            return false;
        for (const TFolderEntry& e : entries)
            if (!RemoveEntry(path + u'/' + e.Name, reason))
                return false;
        if (::rmdir(name.c_str()) == 0)
            return true;
    } else if (::unlink(name.c_str()) == 0) {
        return true;
    }
    reason = Reason(errno);
    return false;
}

} // namespace zw
