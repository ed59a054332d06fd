#pragma once
// The current language of the whole process: writing it switches the
// shared resource library. Texts by number, and texts put into a form's
// components chosen by their Tag.

#include "locale/Languages.h"
#include "base/Object.h"

#include <string>

namespace zw {

class TForm;

class TLanguageManager : public TObject {
public:
    TLanguageManager() = default;

    // Process-wide, shared by every language manager; lgEnglish at start.
    TLanguage Language() const;
    // A different language opens its library in the shared resource manager
    // (unloading the previous one first), then OnChange fires; the same
    // language does nothing.
    void SetLanguage(TLanguage value);

    std::u16string GetResString(int ResID) const;

    // Texts by Tag: a Tag > 0 names the text of the form's caption and of
    // each owned button, speed button, label, menu item, dialog title and
    // combo box (items Tag, Tag+1, ...). Missing texts change nothing.
    void SetStringResources(TForm& Form) const;

    TNotifyEvent OnChange;
};

// The shared resource manager's text, or Default when it is empty.
std::u16string GetResStringDef(int ResID, std::u16string Default);

// The language manager shared by the whole process, while the locale
// runtime lives (null before and after).
TLanguageManager* SharedLanguageManager();

} // namespace zw
