/*
 * Drives a real main form in this process by forwarding to its methods, controls and commands. The
 * constructor creates the form and waits for its comparison, so rows can be read at once.
 * ToggleSwitch, CompareAgain and OpenPair wait in the same way, while the edit steps, NextTab and
 * OpenView return without that wait.
 */
#include "WindowProbe_win.h"

#include "MainForm_win.h"
#include "overview/PaintTable_win.h"
#include "view/ScrollControl_win.h"

#include <iterator>

namespace zw {

TMainWindowProbe::TMainWindowProbe(const std::vector<std::u16string>& args, const std::u16string& iniName)
    : FForm(std::make_unique<TMainForm>(nullptr, args, iniName))
{
    FForm->DoCreate();
    FForm->WaitForComparison();
}

// Defined here because the header only declares TMainForm, and unique_ptr needs the complete type
// to delete it.
TMainWindowProbe::~TMainWindowProbe() = default;

void TMainWindowProbe::Show()
{
    FForm->Show();
}

HWND TMainWindowProbe::Form() const
{
    return FForm->Handle();
}

HWND TMainWindowProbe::LeftList() const
{
    return FForm->ListBox1->Handle();
}

HWND TMainWindowProbe::Overview() const
{
    return FForm->PaintTable1->Handle();
}

int TMainWindowProbe::Rows() const
{
    return FForm->ListBox1->Items().Count();
}

int TMainWindowProbe::ListHeight() const
{
    return FForm->ListBox1->ClientHeight();
}

int TMainWindowProbe::RowHeight() const
{
    return FForm->ListBox1->ItemHeight();
}

int TMainWindowProbe::OverviewHeight() const
{
    return FForm->PaintTable1->ClientHeight();
}

// A running total: to count the rows one step made, subtract the value read before it from the
// value after.
std::uint64_t TMainWindowProbe::RowsMade() const
{
    // The painter reads its rows from the comparison, not through the lists.
    return FForm->ListBox1->Items().Made() + FForm->ListBox2->Items().Made() + FForm->RowsPainted();
}

void TMainWindowProbe::CopyToRight() { FForm->CopyDifference(TSide::Right); }

void TMainWindowProbe::Undo() { FForm->Undo(); }

void TMainWindowProbe::Redo() { FForm->Redo(); }

namespace {

// The position is the number ToggleSwitch takes: 0 is IgnoreCase, 5 is PlaceAsGit. Reordering
// changes what callers' numbers mean.
constexpr TCommandId kSwitches[] = {TCommandId::IgnoreCase,          TCommandId::IgnoreBlankLines,
                                    TCommandId::IgnoreTrailingSpace, TCommandId::IgnoreSpaceChange,
                                    TCommandId::IgnoreAllSpace,      TCommandId::PlaceAsGit};

} // namespace

int TMainWindowProbe::Switches() { return static_cast<int>(std::size(kSwitches)); }

// The index is used unchecked, so it must lie between 0 and Switches() - 1.
void TMainWindowProbe::ToggleSwitch(int which)
{
    FForm->RunCommand(kSwitches[which]);
    FForm->WaitForComparison();
}

void TMainWindowProbe::CompareAgain()
{
    FForm->RunCommand(TCommandId::Compare);
    FForm->WaitForComparison();
}

void TMainWindowProbe::OpenPair(const std::u16string& left, const std::u16string& right)
{
    FForm->OpenPair(left, right, {}, {});
    FForm->WaitForComparison();
}

void TMainWindowProbe::NextTab() { FForm->RunCommand(TCommandId::NextTab); }

size_t TMainWindowProbe::Tabs() const { return FForm->TabCount(); }

std::uint64_t TMainWindowProbe::RowsPainted() const { return FForm->RowsPainted(); }

// The form itself, still owned by the probe; the reference must not outlive it.
TDocumentHost& TMainWindowProbe::Host() { return *FForm; }

void TMainWindowProbe::OpenView(std::unique_ptr<TDocumentView> view) { FForm->OpenView(std::move(view)); }

} // namespace zw
