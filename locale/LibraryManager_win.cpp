/*
 * Turns a library name into a full path, loads that file and looks up its exports. Setting a name
 * drops the old module before the new one is loaded, so at most one is held at a time. Each load
 * and lookup reports to the same error object, so the number tells only how the latest step ended.
 */
#include "LibraryManager_win.h"

#include <vector>

namespace zw {

namespace {

// Directory of the running executable with its trailing separator, so a file name can be appended
// directly; empty when the path cannot be read.
std::wstring ProgramDirectory()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        // A result equal to the buffer size means the path was cut, so the buffer doubles (260,
        // 520, ...) until the path fits.
        if (n < buffer.size()) {
            std::wstring path(buffer.data(), n);
            const size_t slash = path.find_last_of(L"\\/");
            return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

// True for two leading separators or a drive with a separator: "C:\a.dll" counts, while "C:a.dll"
// and "\a.dll" do not.
bool IsAbsolute(std::u16string_view name)
{
    if (name.size() >= 2 && (name[0] == u'\\' || name[0] == u'/') && (name[1] == u'\\' || name[1] == u'/'))
        return true;
    return name.size() >= 3 && name[1] == u':' && (name[2] == u'\\' || name[2] == u'/');
}

} // namespace

std::wstring LibraryPathFor(std::u16string_view name)
{
    std::wstring wname(reinterpret_cast<const wchar_t*>(name.data()), name.size());
    if (IsAbsolute(name))
        return wname;
    return ProgramDirectory() + wname;
}

TLibraryManager::TLibraryManager(std::u16string DllName)
    : FError(std::make_unique<TLibraryError>()), FDllName(std::move(DllName))
{
    if (!FDllName.empty())
        LoadLib();
}

TLibraryManager::~TLibraryManager()
{
    FDLLHandle.reset();
}

void TLibraryManager::SetDllName(std::u16string name)
{
    if (name == FDllName)
        return;
    // The name is stored before loading, so a name that failed is remembered too and setting it
    // again is no retry.
    FDllName = std::move(name);
    if (FDllName.empty())
        FDLLHandle.reset();
    else
        LoadLib();
}

void TLibraryManager::LoadLib()
{
    // Unloading first means a failed load leaves no library at all, not the previous one.
    FDLLHandle.reset();
    const std::wstring path = LibraryPathFor(FDllName);
    // The full path keeps the search to the program's directory; the altered
    // search path lets the library's own imports come from there as well.
    FDLLHandle.reset(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    FError->MakeError(!FDLLHandle, 2);
}

bool TLibraryManager::GetProcAddr(std::u16string_view ProcName, FARPROC& ProcAddr)
{
    ProcAddr = nullptr;
    if (!FDLLHandle) {
        FError->MakeError(true, 1);
        return false;
    }
    std::string ansi;
    if (!ProcName.empty()) {
        const auto* wide = reinterpret_cast<const wchar_t*>(ProcName.data());
        // The first call only measures. The length is passed explicitly, so no terminator is
        // counted; c_str() supplies it for GetProcAddress.
        const int n = WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(ProcName.size()), nullptr, 0, nullptr, nullptr);
        ansi.resize(static_cast<size_t>(n));
        WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(ProcName.size()), ansi.data(), n, nullptr, nullptr);
    }
    ProcAddr = GetProcAddress(FDLLHandle.get(), ansi.c_str());
    FError->MakeError(!ProcAddr, 3);
    return ProcAddr != nullptr;
}

} // namespace zw
