/*
 * Switches the program's language and fills forms with texts from the resource manager. Language
 * and manager live in the shared LocaleState, so switching through one TLanguageManager changes
 * what the others report, while OnChange is called only on the one asked. SetLanguage refills no
 * form itself; SetStringResources does that, taking each component's Tag as its text number.
 */
#include "LanguageManager_win.h"

#include "locale/LocaleState_win.h"
#include "locale/ResourceManager_win.h"
#include "ui/Dialogs_win.h"
#include "ui/Forms_win.h"
#include "ui/Menus_win.h"
#include "ui/StdCtrls_win.h"

#include <cstdint>
#include <limits>

namespace zw {

TLanguage TLanguageManager::Language() const { return detail::LocaleState().Language; }

void TLanguageManager::SetLanguage(TLanguage value)
{
    detail::TLocaleState& state = detail::LocaleState();
    if (value == state.Language)
        return;
    // Stored before OnChange runs, so a handler reads the new value, and setting that value again
    // there returns at once.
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

void TLanguageManager::SetStringResources(TForm& Form) const
{
    // Tags are 64 bits wide; one outside 1 to 2147483647 yields an empty text instead of being cut
    // down to another number.
    auto textFor = [this](std::int64_t id) {
        return (id > 0 && id <= std::numeric_limits<std::int32_t>::max()) ? GetResString(static_cast<int>(id))
                                                                            : std::u16string();
    };
    if (std::u16string caption = textFor(Form.Tag()); !caption.empty())
        Form.SetCaption(std::move(caption));
    for (int i = 0; i < Form.ComponentCount(); ++i) {
        TComponent* component = Form.Components(i);
        const std::int64_t tag = component->Tag();
        const std::u16string text = textFor(tag);
        // Without a text the old caption stays; a combo box then keeps its whole list.
        if (text.empty())
            continue;
        if (auto* button = dynamic_cast<TButton*>(component))
            button->SetCaption(text);
        else if (auto* speed = dynamic_cast<TSpeedButton*>(component))
            speed->SetCaption(text);
        else if (auto* label = dynamic_cast<TLabel*>(component))
            label->SetCaption(text);
        else if (auto* menuItem = dynamic_cast<TMenuItem*>(component))
            menuItem->SetCaption(text);
        else if (auto* dialog = dynamic_cast<TOpenDialog*>(component))
            dialog->SetTitle(text);
        else if (auto* combo = dynamic_cast<TComboBox*>(component)) {
            TStrings& items = combo->Items();
            items.BeginUpdate();
            // Item k takes text tag + k: Tag 30 with three items uses 30, 31 and 32. A missing
            // later text blanks its item.
            for (int k = 0; k < items.Count(); ++k)
                items.Put(k, k == 0 ? text : textFor(tag + k));
            items.EndUpdate();
        }
    }
}

std::u16string GetResStringDef(int ResID, std::u16string Default)
{
    const TResourceManager* resources = detail::LocaleState().ResourceManager;
    std::u16string text = resources ? resources->GetResourceStr(ResID) : std::u16string();
    return text.empty() ? Default : text;
}

TLanguageManager* SharedLanguageManager() { return detail::LocaleState().LanguageManager; }

} // namespace zw
