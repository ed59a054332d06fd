#pragma once
// The current user of the whole process (name, level, password) and the
// level rule applied to a form's controls by their Tag.

#include "locale/UserLevels.h"
#include "base/Object.h"

#include <string>

namespace zw {

class TForm;

class TUserManager : public TObject {
public:
    TUserManager() = default;

    // Process-wide, shared by every user manager; at start no name, ulAdmin,
    // no password. Each write that changes something fires OnChange.
    TUser User() const;
    void SetUser(const TUser& value);
    const std::u16string& UserName() const;
    void SetUserName(const std::u16string& value);
    TUserLevel UserLevel() const;
    void SetUserLevel(TUserLevel value);
    // Kept in memory only; a replaced password is wiped.
    const std::u16string& UserPassword() const;
    void SetUserPassword(const std::u16string& value);

    // Every control owned by Form is enabled exactly when its Tag (clamped
    // to 0..4) is at least the current user's level number.
    void SetCtrlLevels(TForm& Form) const;

    TNotifyEvent OnChange;

private:
    void Changed();
};

// The user manager shared by the whole process, while the locale runtime
// lives (null before and after).
TUserManager* SharedUserManager();

} // namespace zw
