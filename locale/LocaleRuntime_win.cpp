/*
 * Builds and tears down the shared managers and publishes them through one process-wide state
 * object. The resource manager comes first because the managers created after it serve texts and
 * users on top of that state. On the way down each pointer is cleared before its object is
 * destroyed, so the shared accessors never hand out a dying manager.
 */
#include "LocaleRuntime_win.h"

#include "locale/LanguageManager_win.h"
#include "locale/LocaleState_win.h"
#include "locale/ResourceManager_win.h"
#include "locale/UserManager_win.h"

#include <stdexcept>

namespace zw {

namespace detail {

TLocaleState& LocaleState()
{
    // Created on first use and outlives the runtime, so the accessors can still be called
    // afterwards and return null.
    static TLocaleState state;
    return state;
}

} // namespace detail

namespace {

void ResetUser(TUser& user)
{
    WipeString(user.Name);
    WipeString(user.Password);
    user.Level = ulAdmin;
}

} // namespace

TLocaleRuntime::TLocaleRuntime()
{
    detail::TLocaleState& state = detail::LocaleState();
    // A published resource manager is the mark that a runtime is alive.
    if (state.ResourceManager)
        throw std::logic_error("the locale runtime exists already");
    state.Language = lgEnglish;
    ResetUser(state.User);

    FResourceManager = std::make_unique<TResourceManager>();
    state.ResourceManager = FResourceManager.get();
    FResourceManager->OpenResourceDll(std::u16string(LanguageLibraryName(state.Language)));

    FLanguageManager = std::make_unique<TLanguageManager>();
    state.LanguageManager = FLanguageManager.get();
    FUserManager = std::make_unique<TUserManager>();
    state.UserManager = FUserManager.get();
}

TLocaleRuntime::~TLocaleRuntime()
{
    detail::TLocaleState& state = detail::LocaleState();
    state.UserManager = nullptr;
    FUserManager.reset();
    ResetUser(state.User);
    state.LanguageManager = nullptr;
    FLanguageManager.reset();
    state.Language = lgEnglish;
    state.ResourceManager = nullptr;
    FResourceManager.reset();
}

} // namespace zw
