// The named commands bound to the window: what each does and when it is
// enabled, the lists' menu made of the table, and the keys looked up in it.

#include "app/MainForm_win.h"

#include "app/Commands.h"
#include "app/FolderView_win.h"
#include "base/Decimal.h"
#include "compare/Comparison.h"
#include "compare/EditSession.h"
#include "ui/ComCtrls_win.h"
#include "ui/Menus_win.h"
#include "view/ListPair_win.h"
#include "view/ScrollControl_win.h"

namespace zw {

// Ties each command of the table to window code. BindCommands fills FCommands, indexed by command
// id, with functions that run a command and tell whether it is enabled and checked. Menu clicks
// and keys both end in RunCommand, which tests CommandEnabled itself, and that test first asks
// whether the active tab takes the command. The lists' menu is built from the same table, and its
// items are brought up to date as it opens. The assertion holds the table's key constants to
// Windows' virtual key codes, because RunCommandKey looks up a key without translating it.
static_assert(keys::Tab == VK_TAB && keys::Return == VK_RETURN && keys::Escape == VK_ESCAPE &&
              keys::PageUp == VK_PRIOR && keys::PageDown == VK_NEXT && keys::Left == VK_LEFT && keys::Up == VK_UP &&
              keys::Right == VK_RIGHT && keys::Down == VK_DOWN && keys::Delete == VK_DELETE && keys::F(7) == VK_F7 &&
              keys::NumPlus == VK_ADD && keys::NumMinus == VK_SUBTRACT && keys::Plus == VK_OEM_PLUS &&
              keys::Minus == VK_OEM_MINUS);

// The functions stored here read FShown, FActive and the options when called, so switching tabs
// needs no new binding. Binding an id twice would leave only the later binding.
void TMainForm::BindCommands()
{
    using enum TCommandId;
    // An empty enabled function means the command can run wherever its tab kind allows it; an
    // empty checked function means it never shows a check mark.
    const auto bind = [this](TCommandId id, std::function<void()> run, std::function<bool()> enabled = {},
                             std::function<bool()> checked = {}) {
        FCommands[static_cast<size_t>(id)] = TCommandBinding{std::move(run), std::move(enabled), std::move(checked)};
    };
    // Steps on the files need an edit session and nothing running.
    const auto canEdit = [this] { return FShown->Document->CanStep(); };
    // canEdit is captured by copy, as are these helpers in the bindings below, because the bound
    // functions outlive this method's locals. One nonzero count is enough: 0, 0 and 3 enable the
    // command.
    const auto anyDifference = [this, canEdit] { return canEdit() && (FShown->LAdd > 0 || FShown->RAdd > 0 || FShown->LChange > 0); };
    // Row 0 is a valid difference, so only a negative result means there is none.
    const auto onDifference = [this, canEdit] { return canEdit() && CurrentDifferenceRow() >= 0; };
    // Makes a checked function for one rule. The three whitespace commands compare the same option
    // with different rules, so at most one of them is checked.
    const auto whitespace = [this](TWhitespaceRule rule) {
        return [this, rule] { return Options().Whitespace == rule; };
    };
    bind(Export, [this] { Export1Click(this); });
    bind(SaveAsPatch, [this] { SaveAsPatch1Click(this); }, [this] { return CanSavePatch(); });
    bind(NextDifference, [this] { NextDifference1Click(this); });
    bind(PreviousDifference, [this] { PreviousDifference1Click(this); });
    bind(IgnoreTrailingSpace, [this] { ToggleOption(IgnoreTrailingSpace); }, {},
         whitespace(TWhitespaceRule::IgnoreTrailing));
    bind(IgnoreSpaceChange, [this] { ToggleOption(IgnoreSpaceChange); }, {}, whitespace(TWhitespaceRule::IgnoreChange));
    bind(IgnoreAllSpace, [this] { ToggleOption(IgnoreAllSpace); }, {}, whitespace(TWhitespaceRule::IgnoreAll));
    bind(IgnoreCase, [this] { ToggleOption(IgnoreCase); }, {}, [this] { return Options().IgnoreCase; });
    bind(IgnoreBlankLines, [this] { ToggleOption(IgnoreBlankLines); }, {},
         [this] { return Options().IgnoreBlankLines; });
    bind(PlaceAsGit, [this] { ToggleOption(PlaceAsGit); }, {},
         [this] { return Options().Placement == TPlacement::Readable; });
    // No run function: RunCommand does nothing for this id, and the width is set by the submenu
    // items that BuildListsMenu adds.
    bind(TabWidth, {});
    // Changes one field of a copy of the current layout, so the tab width stays as it was.
    bind(ShowWhitespace,
         [this] {
             TTextLayout layout = TextLayout();
             layout.ShowWhitespace = !layout.ShowWhitespace;
             SetTextLayout(layout);
         },
         {}, [this] { return TextLayout().ShowWhitespace; });
    bind(ShowMoves, [this] { SetShowMoves(!FShowMoves); }, {}, [this] { return FShowMoves; });
    bind(OtherEnd, [this] { GoToOtherEnd(FocusedSide()); }, [this] { return FShown->Moves != nullptr; });
    // Only the side copied to has to be writable; a read-only left file can still be copied to the
    // right.
    bind(CopyToRight, [this] { CopyDifference(TSide::Right); },
         [=, this] { return onDifference() && !ReadOnly(TSide::Right); });
    bind(CopyToLeft, [this] { CopyDifference(TSide::Left); },
         [=, this] { return onDifference() && !ReadOnly(TSide::Left); });
    bind(CopyAllToRight, [this] { CopyAllDifferences(TSide::Right); },
         [=, this] { return anyDifference() && !ReadOnly(TSide::Right); });
    bind(CopyAllToLeft, [this] { CopyAllDifferences(TSide::Left); },
         [=, this] { return anyDifference() && !ReadOnly(TSide::Left); });
    // Inside this method the bare name Undo is the enumerator, which hides the method, hence
    // this->. canEdit comes first because Edits() is used only once a step is known to be
    // possible.
    bind(Undo, [this] { this->Undo(); }, [=, this] { return canEdit() && FShown->Document->Edits()->CanUndo(); });
    bind(Redo, [this] { this->Redo(); }, [=, this] { return canEdit() && FShown->Document->Edits()->CanRedo(); });
    bind(Save, [this] { SaveChanges(); },
         [=, this] { return canEdit() && (Modified(TSide::Left) || Modified(TSide::Right)); });
    bind(SaveLeftAs, [this] { FShown->Document->SaveSideAsAsked(TSide::Left); }, canEdit);
    bind(SaveRightAs, [this] { FShown->Document->SaveSideAsAsked(TSide::Right); }, canEdit);
    bind(ReopenAs, [this] { AskReopenAs(); }, [this] { return FShown->Document->Comparison() && !Comparing(); });
    bind(Find, [this] { ShowFind(); });
    bind(FindNext, [this] { this->FindNext(true); });
    bind(FindPrevious, [this] { this->FindNext(false); });
    bind(GoToLine, [this] { AskGoToLine(); });
    bind(Compare, [this] { this->Compare(); });
    bind(CancelComparison, [this] { this->CancelComparison(); }, [this] { return Comparing(); });
    bind(CopyLines, [this] { CopySelection(FocusedSide()); });
    bind(SelectAll, [this] { FLists->SelectAll(); });
    bind(EditLine, [this] { StartEdit(FocusedSide()); });
    bind(InsertLine, [this] { InsertLineAfter(FocusedSide()); });
    bind(DeleteLine, [this] { this->DeleteLine(FocusedSide()); });
    bind(About, [this] { Ask(u"Zwilix 1.0", MB_OK | MB_ICONINFORMATION); });
    bind(NewComparison, [this] { this->NewComparison(); });
    bind(CloseTab, [this] { this->CloseTab(FActive); });
    bind(NextTab, [this] { StepTab(1); }, [this] { return FTabs.size() > 1; });
    bind(PreviousTab, [this] { StepTab(-1); }, [this] { return FTabs.size() > 1; });
    bind(AlwaysShowTabs, [this] { SetAlwaysShowTabs(!FAlwaysShowTabs); }, {}, [this] { return FAlwaysShowTabs; });
    // A folder comparison's commands are its view's.
    for (const TCommandInfo& command : Commands()) {
        if (command.Tabs != TCommandTabs::Folder)
            continue;
        const TCommandId id = command.Id;
        // Run and Enabled use ActiveFolder() without a null test because CommandEnabled checks the
        // tab kind before either is called. CommandChecked makes no such check and is asked for
        // every menu item, so that function tests for null itself.
        bind(id, [this, id] { ActiveFolder()->Run(id); }, [this, id] { return ActiveFolder()->Enabled(id); },
             [this, id] { return ActiveFolder() && ActiveFolder()->Checked(id); });
    }
}

// Null when no view is active or the active one is not a folder view.
TFolderView* TMainForm::ActiveFolder() const { return dynamic_cast<TFolderView*>(ActiveView()); }

// Having no active view counts as a file comparison, so that case must be tested before the folder
// cast, which gives null for it too.
TCommandTabs TMainForm::ActiveTabs() const
{
    if (!ActiveView())
        return TCommandTabs::Comparison;
    return ActiveFolder() ? TCommandTabs::Folder : TCommandTabs::Other;
}

bool TMainForm::CommandEnabled(TCommandId id) const
{
    // A tab takes only the commands for its kind.
    if (!CommandInfo(id).ForTab(ActiveTabs()))
        return false;
    const TCommandBinding& command = FCommands[static_cast<size_t>(id)];
    return !command.Enabled || command.Enabled();
}

bool TMainForm::CommandChecked(TCommandId id) const
{
    const TCommandBinding& command = FCommands[static_cast<size_t>(id)];
    return command.Checked && command.Checked();
}

// Does nothing for a command without a run function or one not enabled now, so a menu item whose
// state has gone out of date has no effect.
void TMainForm::RunCommand(TCommandId id)
{
    const TCommandBinding& command = FCommands[static_cast<size_t>(id)];
    if (command.Run && CommandEnabled(id))
        command.Run();
}

// The result tells whether the key was used up; false lets it go on to whatever has the focus.
bool TMainForm::RunCommandKey(WORD key, TShiftState shift, TCommandScope scope, bool inNameBox,
                              std::optional<TSide> list)
{
    // Translates the form's shift flags into the table's own bits, so Ctrl+Shift becomes kCtrl |
    // kShift.
    const std::uint8_t mods = static_cast<std::uint8_t>((shift & ssCtrl ? kCtrl : 0) | (shift & ssShift ? kShift : 0) |
                                                        (shift & ssAlt ? kAlt : 0));
    const TCommandInfo* command = CommandForKey(key, mods, scope, inNameBox, ActiveTabs());
    if (!command)
        return false;
    // A disabled command still uses up its key, unless the table says that the key passes on.
    if (!CommandEnabled(command->Id))
        return !command->KeyPassesWhenDisabled;
    // Lets FocusedSide answer with the list the key was meant for while the command runs.
    FKeyList = list;
    FAltChordTaken = (mods & kAlt) != 0;
    RunCommand(command->Id);
    FKeyList.reset();
    return true;
}

// The list given with a key wins over the focus. Otherwise every focus except the right list's
// means left, including focus in a name box.
TSide TMainForm::FocusedSide() const
{
    if (FKeyList)
        return *FKeyList;
    return ListBox2->Focused() ? TSide::Right : TSide::Left;
}

namespace {

// The "Tab width" submenu's entries.
constexpr int kTabWidthChoices[] = {1, 2, 3, 4, 6, 8};

} // namespace

// Table order is menu order. The named members can be set only after the items exist, and the
// width entries only after TabWidth1 is set.
void TMainForm::BuildListsMenu()
{
    for (const TCommandInfo& command : Commands()) {
        if (!command.InListsMenu)
            continue;
        if (command.SeparatorBefore) {
            auto* line = TComponent::Create<TMenuItem>(this);
            line->SetCaption(u"-");
            PopupMenu1->Items().Add(line);
        }
        auto* item = TComponent::Create<TMenuItem>(this);
        item->SetName(std::u16string(command.Name));
        item->SetCaption(MenuCaption(command));
        PopupMenu1->Items().Add(item);
        const TCommandId id = command.Id;
        // A submenu entry gets no click handler, as it only opens its children. The id is captured
        // by copy because the loop variable is gone by the time of the click.
        if (command.Kind != TCommandKind::Submenu)
            item->OnClick = [this, id](TObject*) { RunHandler([this, id] { RunCommand(id); }); };
        FCommandItems[static_cast<size_t>(id)] = item;
    }
    using enum TCommandId;
    // Pairs ids with the form's item members, so that other code can reach an item by name. A
    // command left out of the lists' menu would give its member whatever its slot held before.
    const std::pair<TCommandId, TMenuItem* TMainForm::*> named[] = {
        {Export, &TMainForm::Export1},
        {SaveAsPatch, &TMainForm::SaveAsPatch1},
        {NextDifference, &TMainForm::NextDifference1},
        {PreviousDifference, &TMainForm::PreviousDifference1},
        {IgnoreTrailingSpace, &TMainForm::IgnoreTrailingSpace1},
        {IgnoreSpaceChange, &TMainForm::IgnoreSpaceChange1},
        {IgnoreAllSpace, &TMainForm::IgnoreAllSpace1},
        {IgnoreCase, &TMainForm::IgnoreCase1},
        {IgnoreBlankLines, &TMainForm::IgnoreBlankLines1},
        {PlaceAsGit, &TMainForm::PlaceAsGit1},
        {TabWidth, &TMainForm::TabWidth1},
        {ShowWhitespace, &TMainForm::ShowWhitespace1},
        {ShowMoves, &TMainForm::ShowMoves1},
        {OtherEnd, &TMainForm::OtherEnd1},
        {CopyToRight, &TMainForm::CopyToRight1},
        {CopyToLeft, &TMainForm::CopyToLeft1},
        {CopyAllToRight, &TMainForm::CopyAllToRight1},
        {CopyAllToLeft, &TMainForm::CopyAllToLeft1},
        {Undo, &TMainForm::Undo1},
        {Redo, &TMainForm::Redo1},
        {Save, &TMainForm::Save1},
        {SaveLeftAs, &TMainForm::SaveLeftAs1},
        {SaveRightAs, &TMainForm::SaveRightAs1},
    };
    for (const auto& [id, member] : named)
        this->*member = FCommandItems[static_cast<size_t>(id)];
    // Each width is both the caption and the tag; UpdateCommandItems finds the one to check by the
    // tag.
    for (int width : kTabWidthChoices) {
        auto* item = TComponent::Create<TMenuItem>(this);
        item->SetCaption(Decimal(width));
        item->SetTag(width);
        item->OnClick = [this, width](TObject*) {
            TTextLayout layout = TextLayout();
            layout.TabWidth = width;
            SetTextLayout(layout);
        };
        TabWidth1->Add(item);
        TabWidths.push_back(item);
    }
    // Whether each item can be chosen is asked as the menu opens.
    PopupMenu1->OnPopup = [this](TObject*) { UpdateCommandItems(); };
}

void TMainForm::UpdateCommandItems()
{
    // Slots stay null for commands that are not in the menu, so they are skipped.
    for (size_t i = 0; i < kCommandCount; ++i) {
        TMenuItem* item = FCommandItems[i];
        if (!item)
            continue;
        item->SetEnabled(CommandEnabled(static_cast<TCommandId>(i)));
        item->SetChecked(CommandChecked(static_cast<TCommandId>(i)));
    }
    // A width outside the choices, such as 5, leaves every entry unchecked.
    for (TMenuItem* item : TabWidths)
        item->SetChecked(item->Tag() == TextLayout().TabWidth);
    // The name panels' mark of changes not saved may have come or gone.
    StatusBar1->PanelNameChanged(0);
    StatusBar1->PanelNameChanged(6);
}

} // namespace zw
