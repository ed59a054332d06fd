#pragma once
// Start and end of the localisation layer. The program block creates one
// TLocaleRuntime before anything else and destroys it last:
//   creation: the shared resource manager (which opens "lgeng.dll" beside
//   the program), then the shared language manager and user manager;
//   destruction in the reverse order, the current user's name and password
//   wiped, the resource library unloaded last.
// Only one may exist at a time.

#include <memory>

namespace zw {

class TResourceManager;
class TLanguageManager;
class TUserManager;

class TLocaleRuntime {
public:
    TLocaleRuntime();
    ~TLocaleRuntime();
    TLocaleRuntime(const TLocaleRuntime&) = delete;
    TLocaleRuntime& operator=(const TLocaleRuntime&) = delete;

private:
    std::unique_ptr<TResourceManager> FResourceManager;
    std::unique_ptr<TLanguageManager> FLanguageManager;
    std::unique_ptr<TUserManager> FUserManager;
};

} // namespace zw
