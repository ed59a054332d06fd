/*
 * Keeps a function pointer into the open language library and uses it to fetch texts by number.
 * The pointer is valid only while that library stays loaded, so opening and closing always update
 * both together.
 */
#include "ResourceManager_win.h"

#include "locale/LocaleState_win.h"

#include <algorithm>
#include <vector>

namespace zw {

TResourceManager::TResourceManager() : FLibraryManager(std::make_unique<TLibraryManager>()) {}

TResourceManager::~TResourceManager()
{
    FGetResStr = nullptr;
}

void TResourceManager::OpenResourceDll(std::u16string fn)
{
    FLibraryManager->SetDllName(std::move(fn));
    FARPROC proc = nullptr;
    // The result is ignored because a failed lookup leaves proc null. After a failed load, this
    // lookup also replaces error number 2 with 1.
    FLibraryManager->GetProcAddr(u"GetResStr", proc);
    FGetResStr = reinterpret_cast<TGetResStr>(reinterpret_cast<void*>(proc));
}

void TResourceManager::CloseResourceDll()
{
    // Cleared before the unload, so the pointer never refers to code that is gone.
    FGetResStr = nullptr;
    FLibraryManager->SetDllName(std::u16string());
}

std::u16string TResourceManager::GetResourceStr(int ResID) const
{
    if (!FGetResStr)
        return {};
    std::vector<wchar_t> buffer(ResourceBufferSize);
    const int n = FGetResStr(ResID, buffer.data(), ResourceBufferSize);
    if (n <= 0)
        return {};
    // A library that claims more than the buffer holds is not believed.
    const size_t count = static_cast<size_t>(std::min(n, ResourceBufferSize));
    return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), count);
}

TResourceManager* SharedResourceManager() { return detail::LocaleState().ResourceManager; }

} // namespace zw
