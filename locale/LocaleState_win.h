#pragma once
// The process-wide state of the localisation layer: the shared managers
// (set by TLocaleRuntime), the current language and the current user.
// Internal to locale/ and the form manager.

#include "locale/Languages.h"
#include "locale/UserLevels.h"

namespace zw {

class TResourceManager;
class TLanguageManager;
class TUserManager;

namespace detail {

struct TLocaleState {
    TResourceManager* ResourceManager = nullptr;
    TLanguageManager* LanguageManager = nullptr;
    TUserManager* UserManager = nullptr;
    TLanguage Language = lgEnglish;
    TUser User;
};

TLocaleState& LocaleState();

} // namespace detail
} // namespace zw
