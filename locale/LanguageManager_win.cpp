#include "LanguageManager_win.h"

#include "locale/LocaleState_win.h"
#include "locale/ResourceManager_win.h"

namespace zw {

TLanguage TLanguageManager::Language() const { return detail::LocaleState().Language; }

void TLanguageManager::SetLanguage(TLanguage value)
{
    detail::TLocaleState& state = detail::LocaleState();
    if (value == state.Language)
        return;
    state.Language = value;
    if (state.ResourceManager)
        state.ResourceManager->OpenResourceDll(std::u16string(LanguageLibraryName(value)));
    if (OnChange)
        OnChange(this);
}

std::u16string TLanguageManager::GetResString(int ResID) const
{
    const TResourceManager* resources = detail::LocaleState().ResourceManager;
    return resources ? resources->GetResourceStr(ResID) : std::u16string();
}

std::u16string GetResStringDef(int ResID, std::u16string Default)
{
    const TResourceManager* resources = detail::LocaleState().ResourceManager;
    std::u16string text = resources ? resources->GetResourceStr(ResID) : std::u16string();
    return text.empty() ? Default : text;
}

TLanguageManager* SharedLanguageManager() { return detail::LocaleState().LanguageManager; }

} // namespace zw
