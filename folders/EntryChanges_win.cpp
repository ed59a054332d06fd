#include "EntryChanges.h"

#include "base/WinString_win.h"
#include "text/SystemReason_win.h"

#include <windows.h>
#include <shellapi.h>

namespace zw {

namespace {

std::u16string Backslashed(std::u16string path)
{
    for (char16_t& c : path)
        if (c == u'/')
            c = u'\\';
    return path;
}

bool Failed(std::u16string& reason)
{
    reason = SystemReason(GetLastError());
    return false;
}

} // namespace

bool MakeFolders(const std::u16string& folder, std::u16string& reason)
{
    const std::u16string path = Backslashed(folder);
    const DWORD attributes = GetFileAttributesW(W(path));
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return true;
        reason = SystemReason(ERROR_DIRECTORY);
        return false;
    }
    const size_t slash = path.find_last_of(u'\\', path.size() > 1 ? path.size() - 2 : 0);
    // "C:\" and "\\server\share\" exist or fail to be made; nothing above them is.
    if (slash != std::u16string::npos && slash > 2 && !MakeFolders(path.substr(0, slash), reason))
        return false;
    if (CreateDirectoryW(W(path), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        return true;
    return Failed(reason);
}

bool MakeLink(const std::u16string& path, const std::u16string& target, std::u16string& reason)
{
    // Without the right to make links (not an administrator, no developer
    // mode) the system refuses, and says so.
    if (CreateSymbolicLinkW(W(Backslashed(path)), W(target), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        return true;
    return Failed(reason);
}

bool RemoveEntry(const std::u16string& path, std::u16string& reason)
{
    // The Recycle Bin takes only full names, in a list ended by two nulls.
    const std::u16string given = Backslashed(path);
    const DWORD need = GetFullPathNameW(W(given), 0, nullptr, nullptr);
    if (need == 0)
        return Failed(reason);
    std::u16string full(need + 1, u'\0');
    const DWORD got = GetFullPathNameW(W(given), need, reinterpret_cast<wchar_t*>(full.data()), nullptr);
    if (got == 0 || got >= need)
        return Failed(reason);
    full.resize(got + 2, u'\0');
    if (GetFileAttributesW(W(full.substr(0, got))) == INVALID_FILE_ATTRIBUTES)
        return Failed(reason);
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = W(full);
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    const int result = SHFileOperationW(&op);
    if (result == 0 && !op.fAnyOperationsAborted)
        return true;
    reason = result ? SystemReason(static_cast<unsigned long>(result)) : u"Cancelled";
    return false;
}

} // namespace zw
