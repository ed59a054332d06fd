#pragma once
// TFormManager: the non-visual component a form carries. It stores the
// form's placement, the language and options in the registry, keeps a
// registry of the form's controls (text number and required user level per
// control name), puts the current language's texts into them, enables them
// for the current user, and keeps every form manager of the process
// informed when the language, the user or the registry key changes.

#include "formmanager/Registry_win.h"
#include "locale/Languages.h"
#include "locale/UserLevels.h"
#include "base/Component.h"
#include "base/Strings.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

class TControl;
class TForm;

// The numbers registered for one control name.
class TFormItem : public TObject {
public:
    TFormItem() = default;
    TFormItem(std::int32_t resId, std::int32_t levelId) : ResID(resId), LevelID(levelId) {}

    // Text number in the language library; 0 or less: no text.
    std::int32_t ResID = 0;
    // Level number of the user level required to use the control.
    std::int32_t LevelID = 0;
};

// Change identifiers passed to OnChange.
inline constexpr std::int32_t fmRegistryKeyChanged = 0;
inline constexpr std::int32_t fmLanguageChanged = 1;
inline constexpr std::int32_t fmUserChanged = 2;

using TFormNotifyEvent = std::function<void(TObject* Sender, std::int32_t ChangeID)>;
using TFormLevelEvent = std::function<void(TObject* Sender, TControl* Control, bool Enabled)>;

class TFormManager : public TComponent {
public:
    // The owner is the form whose controls are managed. The new manager
    // joins the end of the process-wide chain.
    explicit TFormManager(TComponent* AOwner);
    ~TFormManager() override;

    bool AutoRes() const { return FAutoRes; }
    void SetAutoRes(bool v) { FAutoRes = v; }
    bool AutoLevel() const { return FAutoLevel; }
    void SetAutoLevel(bool v) { FAutoLevel = v; }

    // The control registry: "name<TAB>number<TAB>level" lines until Loaded,
    // then bare names carrying a TFormItem. Writing copies the lines in
    // design mode only.
    const TStrings& Strings() const { return FStrings; }
    void SetStrings(const TStrings& lines);

    // Process-wide settings; writing notifies every form manager in
    // creation order: RegistryKey with 0 (only when it changes), Language
    // with 1 and User with 2 (always).
    static const std::u16string& RegistryKey();
    static void SetRegistryKey(std::u16string key);
    static TLanguage Language();
    static void SetLanguage(TLanguage language);
    static TUser User();
    static void SetUser(const TUser& user);

    // Registration at run time. AddCtrl appends (an earlier line of the same
    // name keeps answering) and re-applies texts and levels as enabled;
    // DelCtrl removes the first line of that name.
    void AddCtrl(std::u16string AName, std::int32_t AResID, TUserLevel AUserLevel);
    void DelCtrl(std::u16string_view AName);

    // Answers from the first registered line of that name (letter case
    // ignored). Not registered: -1, ulAdmin, false. In design mode: 0,
    // ulAdmin, false. Lines without numbers count as not registered.
    std::int32_t GetCtrlResID(std::u16string_view AName) const;
    TUserLevel GetCtrlUserLevel(std::u16string_view AName) const;
    bool IsCtrlEnabled(std::u16string_view AName) const;

    // Texts of the current language into the registered components and the
    // form's caption; missing texts change nothing.
    void SetStringResources();
    // Enables registered controls by the current user's level, or hands
    // each to OnLevelChange when that is assigned.
    void SetCtrlLevels();

    void Assign(const TStrings& Source);
    void Assign(const TFormManager& Source);
    void AssignTo(TStrings& Dest) const;

    // Parses the registry lines once (dropping malformed lines, and lines
    // whose number does not fit 32 bits), then applies texts and levels.
    void Loaded() override;

    // The "Data" value of a form description (vaList, string values, vaNull).
    bool DataStored(const TFormManager* Ancestor) const;
    std::string WriteData() const;
    // Replaces the registry lines; false (nothing changed) for malformed data.
    bool ReadData(std::string_view data, std::size_t& pos);
    bool ReadData(std::string_view data);

    // Registry settings store (below RegistryKey).
    TLanguage ReadLanguage() const { return regstore::ReadLanguage(); }
    void WriteLanguage(TLanguage ALanguage) const { regstore::WriteLanguage(ALanguage); }
    void ReadPlacement(TForm& Form) const;
    void WritePlacement(TForm& Form) const;
    void ReadPlacementEx(std::u16string_view Key, TForm& Form) const;
    void WritePlacementEx(std::u16string_view Key, TForm& Form) const;

    bool ReadOption(std::u16string_view Valuename, bool Default) const;
    std::int32_t ReadOption(std::u16string_view Valuename, std::int32_t Default) const;
    // Default also for a value outside [Least, Most].
    std::int32_t ReadOption(std::u16string_view Valuename, std::int32_t Default, std::int32_t Least,
                            std::int32_t Most) const;
    double ReadOption(std::u16string_view Valuename, double Default) const;
    std::u16string ReadOption(std::u16string_view Valuename, const std::u16string& Default) const;
    std::u16string ReadOption(std::u16string_view Valuename, const char16_t* Default) const;
    bool ReadOptionEx(HKEY Key, std::u16string_view Valuename, bool Default) const;
    std::int32_t ReadOptionEx(HKEY Key, std::u16string_view Valuename, std::int32_t Default) const;
    double ReadOptionEx(HKEY Key, std::u16string_view Valuename, double Default) const;
    std::u16string ReadOptionEx(HKEY Key, std::u16string_view Valuename, const std::u16string& Default) const;
    std::u16string ReadOptionEx(HKEY Key, std::u16string_view Valuename, const char16_t* Default) const;
    void WriteOption(std::u16string_view Valuename, bool Value) const;
    void WriteOption(std::u16string_view Valuename, std::int32_t Value) const;
    void WriteOption(std::u16string_view Valuename, double Value) const;
    void WriteOption(std::u16string_view Valuename, std::u16string_view Value) const;
    void WriteOption(std::u16string_view Valuename, const char16_t* Value) const;
    void WriteOptionEx(HKEY Key, std::u16string_view Valuename, bool Value) const;
    void WriteOptionEx(HKEY Key, std::u16string_view Valuename, std::int32_t Value) const;
    void WriteOptionEx(HKEY Key, std::u16string_view Valuename, double Value) const;
    void WriteOptionEx(HKEY Key, std::u16string_view Valuename, std::u16string_view Value) const;
    void WriteOptionEx(HKEY Key, std::u16string_view Valuename, const char16_t* Value) const;

    // The process-wide chain, in creation order.
    static TFormManager* ChainHead();
    TFormManager* Next() const { return FNext; }
    // Calls OnChange of every form manager in the chain with ChangeID.
    static void NotifyAll(std::int32_t ChangeID);

    // Set to the manager's own handler by the constructor: 1 re-applies
    // texts (if AutoRes) and fires OnLanguageChange, 2 re-applies levels
    // (if AutoLevel) and fires OnUserChange.
    TFormNotifyEvent OnChange;
    TFormLevelEvent OnLevelChange;
    TNotifyEvent OnLanguageChange;
    TNotifyEvent OnUserChange;

private:
    void Change(std::int32_t ChangeID);
    // The first line of that name that carries numbers, or null.
    const TFormItem* Find(std::u16string_view name) const;
    int IndexOfRegistered(std::u16string_view name) const;
    void ReplaceLines(const std::vector<std::u16string>& lines);

    TFormManager* FNext = nullptr;
    bool FAutoRes = true;
    bool FAutoLevel = true;
    TStringList FStrings;
    bool FLoaded = false;
};

} // namespace zw
