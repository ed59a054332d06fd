// How lines match and how matching lines are paired: the switches on the
// lists' menu, kept in the registry under the form manager's Options key,
// and the caption that shows the match switches.

#include "MainForm_win.h"

#include "app/Commands.h"

#include "compare/Comparison.h"
#include "compare/EditSession.h"
#include "formmanager/FormManager_win.h"
#include "ui/Menus_win.h"
#include "view/RowPainter_win.h"
#include "view/ScrollControl_win.h"

#include <algorithm>

namespace zw {

namespace {

// Registry values below Options.
constexpr std::u16string_view kWhitespaceValue = u"Whitespace";  // 0 compare, 1 trailing, 2 changes, 3 all
constexpr std::u16string_view kCaseValue = u"IgnoreCase";
constexpr std::u16string_view kBlankLinesValue = u"IgnoreBlankLines";
constexpr std::u16string_view kPlaceAsGitValue = u"PlaceAsGit";  // the readable placement
constexpr std::u16string_view kTabWidthValue = u"TabWidth";  // 1 to 16
constexpr std::u16string_view kShowWhitespaceValue = u"ShowWhitespace";
// Bounds both ways: the value read from the registry and the one SetTextLayout writes there.
constexpr std::int32_t kMaxTabWidth = 16;

// Joins the switches in force into one phrase: all whitespace with case gives "ignoring all
// whitespace, case". Plain comparison gives an empty text, which UpdateCaption leaves out. The
// placement is not named, as it ignores nothing.
std::u16string OptionsSummary(const TMatchOptions& o)
{
    std::u16string text;
    const auto add = [&text](std::u16string_view part) {
        text += text.empty() ? u"ignoring " : u", ";
        text += part;
    };
    switch (o.Whitespace) {
    case TWhitespaceRule::IgnoreTrailing: add(u"trailing whitespace"); break;
    case TWhitespaceRule::IgnoreChange: add(u"changes in whitespace"); break;
    case TWhitespaceRule::IgnoreAll: add(u"all whitespace"); break;
    case TWhitespaceRule::Compare: break;
    }
    if (o.IgnoreCase)
        add(u"case");
    if (o.IgnoreBlankLines)
        add(u"blank lines");
    return text;
}

} // namespace

// Hands the options straight to the document rather than through SetOptions, so reading them
// neither writes them back nor starts a comparison.
void TMainForm::ReadOptions()
{
    // A value outside its range is the default: never the loosest match.
    TMatchOptions o;
    // The rule is stored as its enumerator's number, so reordering TWhitespaceRule would change
    // what values already in the registry mean.
    o.Whitespace = static_cast<TWhitespaceRule>(FormManager1->ReadOption(
        kWhitespaceValue, std::int32_t(TWhitespaceRule::Compare), 0, std::int32_t(TWhitespaceRule::IgnoreAll)));
    o.IgnoreCase = FormManager1->ReadOption(kCaseValue, false);
    o.IgnoreBlankLines = FormManager1->ReadOption(kBlankLinesValue, false);
    // Placement is kept as a yes or no; a third placement would be written as no and come back as
    // Documented.
    o.Placement = FormManager1->ReadOption(kPlaceAsGitValue, false) ? TPlacement::Readable : TPlacement::Documented;
    FShown->Document->SetOptions(o);
}

void TMainForm::ReadTextLayout()
{
    TTextLayout layout;
    layout.TabWidth = FormManager1->ReadOption(kTabWidthValue, std::int32_t(kDefaultTabWidth), 1, kMaxTabWidth);
    layout.ShowWhitespace = FormManager1->ReadOption(kShowWhitespaceValue, false);
    FRowPainter->SetLayout(layout);
}

// Writes all four match options whichever one changed. The tab width and the whitespace marks are
// written by SetTextLayout.
void TMainForm::WriteOptions() const
{
    const TMatchOptions& o = Options();
    FormManager1->WriteOption(kWhitespaceValue, static_cast<std::int32_t>(o.Whitespace));
    FormManager1->WriteOption(kCaseValue, o.IgnoreCase);
    FormManager1->WriteOption(kBlankLinesValue, o.IgnoreBlankLines);
    FormManager1->WriteOption(kPlaceAsGitValue, o.Placement == TPlacement::Readable);
}

// The painter holds the layout in force; the form keeps no copy that could drift from it.
const TTextLayout& TMainForm::TextLayout() const { return FRowPainter->Layout(); }

std::uint64_t TMainForm::RowsPainted() const { return FRowPainter->RowsPainted(); }

void TMainForm::SetTextLayout(const TTextLayout& layout)
{
    // Clamped before it is stored or compared: a width of 40 becomes 16, and with 16 already in
    // force that counts as no change.
    TTextLayout stored = layout;
    stored.TabWidth = std::clamp(stored.TabWidth, 1, static_cast<int>(kMaxTabWidth));
    FormManager1->WriteOption(kTabWidthValue, static_cast<std::int32_t>(stored.TabWidth));
    FormManager1->WriteOption(kShowWhitespaceValue, stored.ShowWhitespace);
    if (stored == TextLayout())
        return UpdateCommandItems();
    // The painter takes the layout before the menu items and widths are updated, because
    // TextLayout() reads it back from there.
    FRowPainter->SetLayout(stored);
    UpdateCommandItems();
    // Other tab stops make rows wider or narrower.
    UpdateContentWidths();
    ListBox1->Invalidate();
    ListBox2->Invalidate();
}

// Changes a copy of the options and passes it to SetOptions, which alone stores and applies it.
void TMainForm::ToggleOption(TCommandId id)
{
    TMatchOptions o = Options();
    // The three whitespace rules exclude each other: choosing the one in
    // force turns whitespace back into ordinary characters.
    const auto whitespace = [&o](TWhitespaceRule rule) {
        // With IgnoreAll in force, choosing it again gives Compare, while choosing IgnoreTrailing
        // replaces it.
        o.Whitespace = o.Whitespace == rule ? TWhitespaceRule::Compare : rule;
    };
    switch (id) {
    case TCommandId::IgnoreTrailingSpace: whitespace(TWhitespaceRule::IgnoreTrailing); break;
    case TCommandId::IgnoreSpaceChange: whitespace(TWhitespaceRule::IgnoreChange); break;
    case TCommandId::IgnoreAllSpace: whitespace(TWhitespaceRule::IgnoreAll); break;
    case TCommandId::IgnoreCase: o.IgnoreCase = !o.IgnoreCase; break;
    case TCommandId::IgnoreBlankLines: o.IgnoreBlankLines = !o.IgnoreBlankLines; break;
    case TCommandId::PlaceAsGit:
        o.Placement = o.Placement == TPlacement::Readable ? TPlacement::Documented : TPlacement::Readable;
        break;
    // A command that is no match option leaves before SetOptions, so nothing is written or
    // compared.
    default: return;
    }
    SetOptions(o);
}

void TMainForm::SetOptions(const TMatchOptions& options)
{
    // Asked before the document takes the new options; afterwards they would be compared with
    // themselves and no change would be seen.
    const bool changed = !(options == Options());
    // Changes not yet saved are matched again as they stand (the document
    // shows them); otherwise the files the boxes name are read again.
    const bool realigned = FShown->Document->SetOptions(options);
    // WriteOptions stores what Options() returns, so it has to follow the document's SetOptions.
    WriteOptions();
    UpdateCommandItems();
    UpdateCaption();
    if (changed && !realigned && FShown->Comparison)
        Compare();
}

// Builds the whole caption anew from the current state, so callers change that state first and
// then call this. An active view shows only its own text; the match switches, note and progress
// are left out until it is gone.
void TMainForm::UpdateCaption()
{
    std::u16string caption = u"Zwilix 1.0";
    if (const TDocumentView* view = ActiveView()) {
        const std::u16string says = view->Caption();
        caption += says.empty() ? u"" : u" - " + says;
        if (caption != Caption())
            SetCaption(caption);
        return;
    }
    const std::u16string summary = OptionsSummary(Options());
    if (!summary.empty())
        caption += u" - " + summary;
    if (FShown->Comparison && FShown->Comparison->Binary()) {
        const bool left = FShown->Comparison->File(TSide::Left).Binary, right = FShown->Comparison->File(TSide::Right).Binary;
        // The last case is reached without testing the right file: Binary() is taken to mean that
        // at least one side is binary.
        caption += left && right ? u" - binary files" : left ? u" - binary file on the left" : u" - binary file on the right";
        caption += FShown->Comparison->SameBytes() ? u", identical" : u", different";
    }
    const bool left = Modified(TSide::Left), right = Modified(TSide::Right);
    if (left || right)
        caption += left && right ? u" - both files changed" : left ? u" - left file changed" : u" - right file changed";
    if (!FShown->NoteText.empty())
        caption += u" - " + FShown->NoteText;
    if (!FShown->ProgressText.empty())
        caption += u" - " + FShown->ProgressText;
    if (caption != Caption())
        SetCaption(caption);
}

// The note belongs to the shown comparison and stays until replaced; an empty text removes it, as
// GoToLine does. Set while a view is active, it is kept but not shown.
void TMainForm::SetNote(std::u16string text)
{
    FShown->NoteText = std::move(text);
    UpdateCaption();
}

} // namespace zw
