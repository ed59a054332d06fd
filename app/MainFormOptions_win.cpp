// How lines match: the switches on the lists' menu, kept in the registry
// under the form manager's Options key, and the caption that shows them.

#include "MainForm_win.h"

#include "formmanager/FormManager_win.h"
#include "ui/Menus_win.h"

#include <algorithm>

namespace zw {

namespace {

// Registry values below Options.
constexpr std::u16string_view kWhitespaceValue = u"Whitespace";  // 0 compare, 1 trailing, 2 changes, 3 all
constexpr std::u16string_view kCaseValue = u"IgnoreCase";
constexpr std::u16string_view kBlankLinesValue = u"IgnoreBlankLines";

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

void TMainForm::ReadOptions()
{
    const std::int32_t whitespace = FormManager1->ReadOption(kWhitespaceValue, std::int32_t(0));
    FOptions.Whitespace = static_cast<TWhitespaceRule>(std::clamp(whitespace, 0, 3));
    FOptions.IgnoreCase = FormManager1->ReadOption(kCaseValue, false);
    FOptions.IgnoreBlankLines = FormManager1->ReadOption(kBlankLinesValue, false);
}

void TMainForm::WriteOptions() const
{
    FormManager1->WriteOption(kWhitespaceValue, static_cast<std::int32_t>(FOptions.Whitespace));
    FormManager1->WriteOption(kCaseValue, FOptions.IgnoreCase);
    FormManager1->WriteOption(kBlankLinesValue, FOptions.IgnoreBlankLines);
}

void TMainForm::UpdateOptionItems()
{
    IgnoreTrailingSpace1->SetChecked(FOptions.Whitespace == TWhitespaceRule::IgnoreTrailing);
    IgnoreSpaceChange1->SetChecked(FOptions.Whitespace == TWhitespaceRule::IgnoreChange);
    IgnoreAllSpace1->SetChecked(FOptions.Whitespace == TWhitespaceRule::IgnoreAll);
    IgnoreCase1->SetChecked(FOptions.IgnoreCase);
    IgnoreBlankLines1->SetChecked(FOptions.IgnoreBlankLines);
}

void TMainForm::ToggleOption(TMenuItem* item)
{
    TMatchOptions o = FOptions;
    // The three whitespace rules exclude each other: choosing the one in
    // force turns whitespace back into ordinary characters.
    const auto whitespace = [&o](TWhitespaceRule rule) {
        o.Whitespace = o.Whitespace == rule ? TWhitespaceRule::Compare : rule;
    };
    if (item == IgnoreTrailingSpace1)
        whitespace(TWhitespaceRule::IgnoreTrailing);
    else if (item == IgnoreSpaceChange1)
        whitespace(TWhitespaceRule::IgnoreChange);
    else if (item == IgnoreAllSpace1)
        whitespace(TWhitespaceRule::IgnoreAll);
    else if (item == IgnoreCase1)
        o.IgnoreCase = !o.IgnoreCase;
    else if (item == IgnoreBlankLines1)
        o.IgnoreBlankLines = !o.IgnoreBlankLines;
    SetOptions(o);
}

void TMainForm::SetOptions(const TMatchOptions& options)
{
    const bool changed = !(options == FOptions);
    FOptions = options;
    WriteOptions();
    UpdateOptionItems();
    UpdateCaption();
    if (changed && FComparison)
        Compare();
}

void TMainForm::UpdateCaption()
{
    std::u16string caption = u"Zwilix 1.0";
    const std::u16string summary = OptionsSummary(FOptions);
    if (!summary.empty())
        caption += u" - " + summary;
    if (!FProgressText.empty())
        caption += u" - " + FProgressText;
    if (caption != Caption())
        SetCaption(caption);
}

} // namespace zw
