#pragma once
// Texts by number from the language resource library that is open: the
// library's export "GetResStr" copies a text into the caller's buffer.

#include "locale/LibraryManager_win.h"

#include <memory>
#include <string>

namespace zw {

// Returns the number of characters written; 0 or less: no such text.
using TGetResStr = int(__stdcall*)(int ResID, wchar_t* Buffer, int BufSize);

inline constexpr int ResourceBufferSize = 4096;

class TResourceManager : public TObject {
public:
    TResourceManager();
    ~TResourceManager() override;

    // Opens the library file fn (only when the name differs from the current
    // one) and binds its "GetResStr", which stays null when missing.
    void OpenResourceDll(std::u16string fn);
    void CloseResourceDll();
    // The text, or empty when there is none (no library, no export, no text).
    std::u16string GetResourceStr(int ResID) const;

    TLibraryManager& LibraryManager() { return *FLibraryManager; }
    const TLibraryManager& LibraryManager() const { return *FLibraryManager; }
    bool Bound() const { return FGetResStr != nullptr; }

private:
    std::unique_ptr<TLibraryManager> FLibraryManager;
    TGetResStr FGetResStr = nullptr;
};

// The resource manager shared by the whole process, while the locale
// runtime lives (null before and after).
TResourceManager* SharedResourceManager();

} // namespace zw
