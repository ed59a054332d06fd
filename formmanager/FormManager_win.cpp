#include "FormManager_win.h"

#include "formmanager/FormData.h"
#include "formmanager/RegistryLines.h"
#include "locale/LanguageManager_win.h"
#include "locale/LocaleState_win.h"
#include "locale/UserManager_win.h"
#include "ui/Dialogs_win.h"
#include "ui/Forms_win.h"
#include "ui/Menus_win.h"
#include "ui/StdCtrls_win.h"

#include <limits>

namespace zw {

namespace {

// The chain's head as a function-local static, so it is ready on first use even if a manager is
// created during static initialization. There is no lock around the chain.
TFormManager*& Head()
{
    static TFormManager* head = nullptr;
    return head;
}

// Takes 64 bits so that a caller can add an item index to a 32-bit number without overflow; a sum
// beyond the 32-bit range gives an empty text.
std::u16string TextFor(std::int64_t resId)
{
    if (resId <= 0 || resId > std::numeric_limits<std::int32_t>::max())
        return {};
    return GetResStringDef(static_cast<int>(resId), std::u16string());
}

} // namespace

TFormManager::TFormManager(TComponent* AOwner) : TComponent(AOwner)
{
    // The handler captures this, so it is valid only while the manager lives at this address.
    // Replacing OnChange cuts the manager off from Change unless the new handler takes over its
    // work.
    OnChange = [this](TObject*, std::int32_t ChangeID) { Change(ChangeID); };
    // Walks the links rather than the managers: at the end, link points at the null to fill, be it
    // the head or the last FNext. An empty chain needs no case of its own.
    TFormManager** link = &Head();
    while (*link)
        link = &(*link)->FNext;
    *link = this;
}

TFormManager::~TFormManager()
{
    // The same walk over links lets the first manager be unhooked like the others. Without this,
    // NotifyAll would later step onto a destroyed object.
    for (TFormManager** link = &Head(); *link; link = &(*link)->FNext)
        if (*link == this) {
            *link = FNext;
            break;
        }
    FNext = nullptr;
}

TFormManager* TFormManager::ChainHead() { return Head(); }

void TFormManager::NotifyAll(std::int32_t ChangeID)
{
    // FNext is read after the handler returns, so a handler must not destroy the manager it is
    // called for. A manager created meanwhile joins the end and is still reached.
    for (TFormManager* fm = Head(); fm; fm = fm->FNext)
        if (fm->OnChange)
            fm->OnChange(fm, ChangeID);
}

void TFormManager::Change(std::int32_t ChangeID)
{
    if (Designing())
        return;
    if (ChangeID == fmLanguageChanged) {
        // Texts are set before the event fires, so an OnLanguageChange handler sees the new ones
        // and can override them. Levels and OnUserChange below follow the same order.
        if (FAutoRes)
            SetStringResources();
        if (OnLanguageChange)
            OnLanguageChange(this);
    } else if (ChangeID == fmUserChanged) {
        if (FAutoLevel)
            SetCtrlLevels();
        if (OnUserChange)
            OnUserChange(this);
    }
}

void TFormManager::SetStrings(const TStrings& lines)
{
    if (Designing())
        FStrings.Assign(lines);
}

const std::u16string& TFormManager::RegistryKey() { return regstore::Key(); }

void TFormManager::SetRegistryKey(std::u16string key)
{
    // Setting the same key again notifies nobody, unlike SetLanguage and SetUser, which notify
    // each time.
    if (key == regstore::Key())
        return;
    regstore::SetKey(std::move(key));
    NotifyAll(fmRegistryKeyChanged);
}

TLanguage TFormManager::Language() { return detail::LocaleState().Language; }

void TFormManager::SetLanguage(TLanguage language)
{
    if (TLanguageManager* shared = SharedLanguageManager()) {
        shared->SetLanguage(language);
    } else {
        // Without a shared manager a temporary one makes the change. It is gone before NotifyAll
        // runs, and Language() reads the process-wide locale state, so the setting does not depend
        // on it.
        TLanguageManager standIn;
        standIn.SetLanguage(language);
    }
    NotifyAll(fmLanguageChanged);
}

TUser TFormManager::User() { return detail::LocaleState().User; }

void TFormManager::SetUser(const TUser& user)
{
    if (TUserManager* shared = SharedUserManager()) {
        shared->SetUser(user);
    } else {
        // A temporary manager as in SetLanguage; User() likewise reads the locale state.
        TUserManager standIn;
        standIn.SetUser(user);
    }
    NotifyAll(fmUserChanged);
}

void TFormManager::AddCtrl(std::u16string AName, std::int32_t AResID, TUserLevel AUserLevel)
{
    if (Designing())
        return;
    // The list takes ownership of the new TFormItem. The calls below go over all the owner's
    // components, not just the added one, so each AddCtrl costs a full pass while FAutoRes or
    // FAutoLevel is on.
    FStrings.AddObject(std::move(AName), std::make_unique<TFormItem>(AResID, LevelToNumber(AUserLevel)));
    if (FAutoRes)
        SetStringResources();
    if (FAutoLevel)
        SetCtrlLevels();
}

void TFormManager::DelCtrl(std::u16string_view AName)
{
    if (Designing())
        return;
    // If the name was registered twice, the second entry answers from now on. Texts and enabled
    // states already applied stay until the next pass.
    const int index = IndexOfRegistered(AName);
    if (index >= 0)
        FStrings.Delete(index);
}

int TFormManager::IndexOfRegistered(std::u16string_view name) const
{
    for (int i = 0; i < FStrings.Count(); ++i)
        if (FStrings.Objects(i) && SameText(FStrings[i], name))
            return i;
    return -1;
}

const TFormItem* TFormManager::Find(std::u16string_view name) const
{
    const int index = IndexOfRegistered(name);
    // The cast relies on the objects in FStrings being TFormItem, the type that AddCtrl, Loaded
    // and the copying Assign attach. The list owns the item, so the pointer must not be kept
    // across a change to the registry.
    return index < 0 ? nullptr : static_cast<const TFormItem*>(FStrings.Objects(index));
}

std::int32_t TFormManager::GetCtrlResID(std::u16string_view AName) const
{
    if (Designing())
        return 0;
    const TFormItem* item = Find(AName);
    return item ? item->ResID : -1;
}

TUserLevel TFormManager::GetCtrlUserLevel(std::u16string_view AName) const
{
    if (Designing())
        return ulAdmin;
    const TFormItem* item = Find(AName);
    return item ? LevelFromNumber(item->LevelID) : ulAdmin;
}

bool TFormManager::IsCtrlEnabled(std::u16string_view AName) const
{
    if (Designing())
        return false;
    const TFormItem* item = Find(AName);
    // An unregistered name gives false here, yet SetCtrlLevels leaves such a control as it is.
    return item && LevelAllows(item->LevelID, detail::LocaleState().User.Level);
}

void TFormManager::SetStringResources()
{
    TComponent* owner = Owner();
    if (!owner)
        return;
    // The form is not among its own components, so its caption is looked up apart, under the
    // form's own name.
    if (auto* form = dynamic_cast<TForm*>(owner)) {
        const TFormItem* item = Find(form->Name());
        if (item && item->ResID > 0) {
            std::u16string text = TextFor(item->ResID);
            if (!text.empty())
                form->SetCaption(std::move(text));
        }
    }
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* component = owner->Components(i);
        const TFormItem* item = Find(component->Name());
        if (!item || item->ResID <= 0)
            continue;
        // An empty text skips the component, which keeps what it shows now.
        const std::u16string text = TextFor(item->ResID);
        if (text.empty())
            continue;
        if (auto* button = dynamic_cast<TButton*>(component))
            button->SetCaption(text);
        if (auto* speed = dynamic_cast<TSpeedButton*>(component)) {
            // One text can hold both parts: "Open|Open a file" gives the caption "Open" and the
            // hint "Open a file". With no bar, substr takes the whole text, and the caption serves
            // as hint too, as it does when nothing follows the bar.
            const size_t bar = text.find(u'|');
            std::u16string caption = text.substr(0, bar);
            std::u16string hint = bar == std::u16string::npos ? std::u16string() : text.substr(bar + 1);
            if (hint.empty())
                hint = caption;
            speed->SetCaption(std::move(caption));
            speed->SetHint(std::move(hint));
        }
        if (auto* label = dynamic_cast<TLabel*>(component))
            label->SetCaption(text);
        if (auto* menuItem = dynamic_cast<TMenuItem*>(component))
            menuItem->SetCaption(text);
        // A save dialog is an open dialog too.
        if (auto* dialog = dynamic_cast<TOpenDialog*>(component))
            dialog->SetTitle(text);
        // Items use consecutive numbers from ResID: three items at 100 take texts 100, 101 and
        // 102. The number of items stays as it is; only their texts are replaced.
        if (auto* combo = dynamic_cast<TComboBox*>(component)) {
            // Remembered and set again below, so that replacing the items does not cost the user's
            // selection.
            const int selected = combo->ItemIndex();
            TStrings& items = combo->Items();
            items.BeginUpdate();
            for (int k = 0; k < items.Count(); ++k)
                items.Put(k, k == 0 ? text : TextFor(std::int64_t{item->ResID} + k));
            items.EndUpdate();
            combo->SetItemIndex(selected);
        }
    }
}

void TFormManager::SetCtrlLevels()
{
    TComponent* owner = Owner();
    if (!owner)
        return;
    const TUserLevel current = detail::LocaleState().User.Level;
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        // Only controls can be enabled, so other components, such as dialogs, are passed over.
        auto* control = dynamic_cast<TControl*>(owner->Components(i));
        if (!control)
            continue;
        const TFormItem* item = Find(control->Name());
        if (!item)
            continue;
        const bool enabled = LevelAllows(item->LevelID, current);
        // An assigned handler replaces the default: SetEnabled is then not called here, and acting
        // on the result is up to the handler.
        if (OnLevelChange)
            OnLevelChange(this, control, enabled);
        else
            control->SetEnabled(enabled);
    }
}

void TFormManager::Assign(const TStrings& Source)
{
    if (&Source == &FStrings)
        return;
    FStrings.Assign(Source);
}

void TFormManager::Assign(const TFormManager& Source)
{
    // Needed because Clear below would otherwise empty the source before it is copied.
    if (&Source == this)
        return;
    FStrings.BeginUpdate();
    FStrings.Clear();
    for (int i = 0; i < Source.FStrings.Count(); ++i) {
        const auto* item = static_cast<const TFormItem*>(Source.FStrings.Objects(i));
        // Each list owns its objects, so items are created anew rather than shared. Lines without
        // numbers are copied bare and stay unregistered.
        if (item)
            FStrings.AddObject(Source.FStrings[i], std::make_unique<TFormItem>(item->ResID, item->LevelID));
        else
            FStrings.Add(Source.FStrings[i]);
    }
    FStrings.EndUpdate();
}

void TFormManager::AssignTo(TStrings& Dest) const
{
    Dest.BeginUpdate();
    Dest.Clear();
    for (int i = 0; i < FStrings.Count(); ++i)
        Dest.Add(FStrings[i]);
    Dest.EndUpdate();
}

void TFormManager::Loaded()
{
    // The base class goes first, in design mode and on repeated calls too; only the parsing and
    // applying below are skipped then.
    TComponent::Loaded();
    if (Designing() || FLoaded)
        return;
    // After the first pass the lines are bare names; a second pass would hand those to
    // ParseRegistryLine as if they were full lines.
    FLoaded = true;
    for (int i = 0; i < FStrings.Count();) {
        std::optional<TRegistryEntry> entry = ParseRegistryLine(FStrings[i]);
        if (!entry) {
            // The next line moves down to index i, so i is advanced only when a line is kept.
            FStrings.Delete(i);
            continue;
        }
        FStrings.Put(i, std::move(entry->Name));
        FStrings.SetObject(i, std::make_unique<TFormItem>(entry->ResID, entry->LevelID));
        ++i;
    }
    if (FAutoRes)
        SetStringResources();
    if (FAutoLevel)
        SetCtrlLevels();
}

bool TFormManager::DataStored(const TFormManager* Ancestor) const
{
    return DataNeedsWriting(FStrings, Ancestor ? &Ancestor->FStrings : nullptr);
}

// Writes the line texts only. Once Loaded has run these are bare names, and the numbers held in
// the TFormItem objects are not part of the value.
std::string TFormManager::WriteData() const { return WriteDataValue(FStrings); }

bool TFormManager::ReadData(std::string_view data, std::size_t& pos)
{
    std::vector<std::u16string> lines;
    if (!ReadDataValue(data, pos, lines))
        return false;
    // The new lines carry no TFormItem, so earlier registrations are gone. Loaded parses only
    // once, so lines meant for registration must be read before it runs.
    ReplaceLines(lines);
    return true;
}

bool TFormManager::ReadData(std::string_view data)
{
    std::size_t pos = 0;
    // Bytes after the value are ignored, as the end position is dropped here.
    return ReadData(data, pos);
}

void TFormManager::ReplaceLines(const std::vector<std::u16string>& lines)
{
    FStrings.BeginUpdate();
    FStrings.Clear();
    for (const std::u16string& line : lines)
        FStrings.Add(line);
    FStrings.EndUpdate();
}

void TFormManager::ReadPlacement(TForm& Form) const
{
    // With no registry key set, placement is neither read nor written; the other three placement
    // methods keep the same rule.
    if (!regstore::Key().empty())
        regstore::ReadPlacement(Form.Handle());
}

void TFormManager::WritePlacement(TForm& Form) const
{
    if (!regstore::Key().empty())
        regstore::WritePlacement(Form.Handle());
}

void TFormManager::ReadPlacementEx(std::u16string_view Key, TForm& Form) const
{
    if (!regstore::Key().empty())
        regstore::ReadPlacementEx(Key, Form.Handle());
}

void TFormManager::WritePlacementEx(std::u16string_view Key, TForm& Form) const
{
    if (!regstore::Key().empty())
        regstore::WritePlacementEx(Key, Form.Handle());
}

bool TFormManager::ReadOption(std::u16string_view Valuename, bool Default) const
{
    return regstore::ReadOptionEx(HKEY_CURRENT_USER, Valuename, Default);
}
std::int32_t TFormManager::ReadOption(std::u16string_view Valuename, std::int32_t Default) const
{
    return regstore::ReadOptionEx(HKEY_CURRENT_USER, Valuename, Default);
}
std::int32_t TFormManager::ReadOption(std::u16string_view Valuename, std::int32_t Default, std::int32_t Least,
                                      std::int32_t Most) const
{
    return regstore::ReadOptionEx(HKEY_CURRENT_USER, Valuename, Default, Least, Most);
}
double TFormManager::ReadOption(std::u16string_view Valuename, double Default) const
{
    return regstore::ReadOptionEx(HKEY_CURRENT_USER, Valuename, Default);
}
std::u16string TFormManager::ReadOption(std::u16string_view Valuename, const std::u16string& Default) const
{
    return regstore::ReadOptionEx(HKEY_CURRENT_USER, Valuename, Default);
}
std::u16string TFormManager::ReadOption(std::u16string_view Valuename, const char16_t* Default) const
{
    return regstore::ReadOptionEx(HKEY_CURRENT_USER, Valuename, std::u16string(Default ? Default : u""));
}
bool TFormManager::ReadOptionEx(HKEY Key, std::u16string_view Valuename, bool Default) const
{
    return regstore::ReadOptionEx(Key, Valuename, Default);
}
std::int32_t TFormManager::ReadOptionEx(HKEY Key, std::u16string_view Valuename, std::int32_t Default) const
{
    return regstore::ReadOptionEx(Key, Valuename, Default);
}
double TFormManager::ReadOptionEx(HKEY Key, std::u16string_view Valuename, double Default) const
{
    return regstore::ReadOptionEx(Key, Valuename, Default);
}
std::u16string TFormManager::ReadOptionEx(HKEY Key, std::u16string_view Valuename,
                                          const std::u16string& Default) const
{
    return regstore::ReadOptionEx(Key, Valuename, Default);
}
std::u16string TFormManager::ReadOptionEx(HKEY Key, std::u16string_view Valuename, const char16_t* Default) const
{
    return regstore::ReadOptionEx(Key, Valuename, std::u16string(Default ? Default : u""));
}
void TFormManager::WriteOption(std::u16string_view Valuename, bool Value) const
{
    regstore::WriteOptionEx(HKEY_CURRENT_USER, Valuename, Value);
}
void TFormManager::WriteOption(std::u16string_view Valuename, std::int32_t Value) const
{
    regstore::WriteOptionEx(HKEY_CURRENT_USER, Valuename, Value);
}
void TFormManager::WriteOption(std::u16string_view Valuename, double Value) const
{
    regstore::WriteOptionEx(HKEY_CURRENT_USER, Valuename, Value);
}
void TFormManager::WriteOption(std::u16string_view Valuename, std::u16string_view Value) const
{
    regstore::WriteOptionEx(HKEY_CURRENT_USER, Valuename, Value);
}
void TFormManager::WriteOption(std::u16string_view Valuename, const char16_t* Value) const
{
    regstore::WriteOptionEx(HKEY_CURRENT_USER, Valuename, std::u16string_view(Value ? Value : u""));
}
void TFormManager::WriteOptionEx(HKEY Key, std::u16string_view Valuename, bool Value) const
{
    regstore::WriteOptionEx(Key, Valuename, Value);
}
void TFormManager::WriteOptionEx(HKEY Key, std::u16string_view Valuename, std::int32_t Value) const
{
    regstore::WriteOptionEx(Key, Valuename, Value);
}
void TFormManager::WriteOptionEx(HKEY Key, std::u16string_view Valuename, double Value) const
{
    regstore::WriteOptionEx(Key, Valuename, Value);
}
void TFormManager::WriteOptionEx(HKEY Key, std::u16string_view Valuename, std::u16string_view Value) const
{
    regstore::WriteOptionEx(Key, Valuename, Value);
}
void TFormManager::WriteOptionEx(HKEY Key, std::u16string_view Valuename, const char16_t* Value) const
{
    regstore::WriteOptionEx(Key, Valuename, std::u16string_view(Value ? Value : u""));
}

} // namespace zw
