/*
 * Reads and writes the one user kept in the locale state, so every manager object sees the same
 * user. Each setter compares first, then stores, then fires the event of the manager it was called
 * on; handlers on other managers are not told. Changing the level does not touch any form until
 * SetCtrlLevels is called for it.
 */
#include "UserManager_win.h"

#include "locale/LocaleState_win.h"
#include "ui/Forms_win.h"

namespace zw {

namespace {

TUser& Current() { return detail::LocaleState().User; }

// Replaces a secret so that the old characters do not stay in the buffer.
void ReplaceSecret(std::u16string& target, const std::u16string& value)
{
    // Assignment alone could leave the tail of a longer old value behind, or free the old buffer
    // unwiped when it has to grow.
    WipeString(target);
    target = value;
}

} // namespace

TUser TUserManager::User() const { return Current(); }

void TUserManager::SetUser(const TUser& value)
{
    TUser& user = Current();
    // Compares name, level and password together, so a write that differs in several fields still
    // fires OnChange once.
    if (user == value)
        return;
    user.Name = value.Name;
    user.Level = value.Level;
    ReplaceSecret(user.Password, value.Password);
    Changed();
}

const std::u16string& TUserManager::UserName() const { return Current().Name; }

void TUserManager::SetUserName(const std::u16string& value)
{
    if (Current().Name == value)
        return;
    Current().Name = value;
    Changed();
}

TUserLevel TUserManager::UserLevel() const { return Current().Level; }

void TUserManager::SetUserLevel(TUserLevel value)
{
    if (Current().Level == value)
        return;
    Current().Level = value;
    Changed();
}

const std::u16string& TUserManager::UserPassword() const { return Current().Password; }

void TUserManager::SetUserPassword(const std::u16string& value)
{
    if (Current().Password == value)
        return;
    ReplaceSecret(Current().Password, value);
    Changed();
}

void TUserManager::SetCtrlLevels(TForm& Form) const
{
    const TUserLevel current = Current().Level;
    // Components that are not controls, such as menu items, fail the cast and are left alone. A
    // tag of 9 counts as 4, so every level may use that control.
    for (int i = 0; i < Form.ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(Form.Components(i)))
            control->SetEnabled(LevelAllows(LevelNumberFromTag(control->Tag()), current));
}

void TUserManager::Changed()
{
    if (OnChange)
        OnChange(this);
}

TUserManager* SharedUserManager() { return detail::LocaleState().UserManager; }

} // namespace zw
