/*
 * Builds the table of commands once and answers every lookup from it: by identifier, by key press,
 * and for the text a menu shows. MakeCommands writes the rows, then derives the menu, the tabs and
 * the key-passing flag from each identifier, so those depend on the order of TCommandId.
 * Commands() owns the finished table, and what CommandInfo and CommandForKey hand out points into
 * it. A key press is matched by scope, active tab and exact chord, and the first row that fits
 * wins.
 */
#include "app/Commands.h"

#include "base/Decimal.h"

#include <stdexcept>

namespace zw {

namespace {

using enum TCommandId;
// A row's {} for scope or kind gives the enumerator of value 0, Window and Action, so only the
// other values have a short name here.
constexpr auto Lists = TCommandScope::Lists;
constexpr auto Switch = TCommandKind::Switch;
constexpr auto Submenu = TCommandKind::Submenu;

// Where each command stands on the menu bar: the files, changing them and
// finding, what is shown and how lines match, and the program itself.
TMenuBarMenu MenuOf(TCommandId id)
{
    switch (id) {
    case NewComparison: case CloseTab:
    case Compare: case CancelComparison: case Save: case SaveLeftAs: case SaveRightAs: case ReopenAs: case Export: case SaveAsPatch:
        return TMenuBarMenu::File;
    case Undo: case Redo: case CopyToRight: case CopyToLeft: case CopyAllToRight: case CopyAllToLeft: case CopyLines:
    case SelectAll: case EditLine: case InsertLine: case DeleteLine: case Find: case FindNext: case FindPrevious:
    case GoToLine:
        return TMenuBarMenu::Edit;
    case About:
        return TMenuBarMenu::Help;
    default:
        // Relies on the folder commands standing last in TCommandId: from FolderOpen on they go to
        // Folders, and what has no case above, such as NextTab or TabWidth, goes to View. A new
        // command placed before FolderOpen lands in View unless it gets a case.
        return id >= FolderOpen ? TMenuBarMenu::Folders : TMenuBarMenu::View;
    }
}

// A chord may stand in two rows as long as their scopes or tabs keep them apart: F7 is
// NextDifference in a comparison and FolderNextDifferent in a folder comparison. Two rows with the
// same chord, scope and tabs would leave the later one without its key.
std::vector<TCommandInfo> MakeCommands()
{
    // Id, name, caption, keys, scope, kind, on the lists' menu, line above.
    std::vector<TCommandInfo> c = {
        {Export, u"Export1", u"Export...", {}, {}, {}, true},
        {SaveAsPatch, u"SaveAsPatch1", u"Save as patch...", {}, {}, {}, true},
        {NextDifference, u"NextDifference1", u"Next difference",
         {{keys::F(7), 0}, {keys::Down, kAlt, true}}, {}, {}, true},
        {PreviousDifference, u"PreviousDifference1", u"Previous difference",
         {{keys::F(7), kShift}, {keys::Up, kAlt, true}}, {}, {}, true},
        {IgnoreTrailingSpace, u"IgnoreTrailingSpace1", u"Ignore trailing whitespace", {}, {}, Switch, true, true},
        {IgnoreSpaceChange, u"IgnoreSpaceChange1", u"Ignore changes in whitespace", {}, {}, Switch, true},
        {IgnoreAllSpace, u"IgnoreAllSpace1", u"Ignore all whitespace", {}, {}, Switch, true},
        {IgnoreCase, u"IgnoreCase1", u"Ignore case", {}, {}, Switch, true},
        {IgnoreBlankLines, u"IgnoreBlankLines1", u"Ignore blank lines", {}, {}, Switch, true},
        {PlaceAsGit, u"PlaceAsGit1", u"Place blocks as git does", {}, {}, Switch, true},
        {TabWidth, u"TabWidth1", u"Tab width", {}, {}, Submenu, true, true},
        {ShowWhitespace, u"ShowWhitespace1", u"Show whitespace", {}, {}, Switch, true},
        {ShowMoves, u"ShowMoves1", u"Show moved blocks", {}, {}, Switch, true},
        {OtherEnd, u"OtherEnd1", u"Other end of the move", {{'M', kCtrl | kShift}}, {}, {}, true},
        {CopyToRight, u"CopyToRight1", u"Copy to right", {{keys::Right, kAlt}}, {}, {}, true, true},
        {CopyToLeft, u"CopyToLeft1", u"Copy to left", {{keys::Left, kAlt}}, {}, {}, true},
        {CopyAllToRight, u"CopyAllToRight1", u"Copy all differences to the right", {}, {}, {}, true},
        {CopyAllToLeft, u"CopyAllToLeft1", u"Copy all differences to the left", {}, {}, {}, true},
        {Undo, u"Undo1", u"Undo", {{'Z', kCtrl}}, {}, {}, true},
        {Redo, u"Redo1", u"Redo", {{'Y', kCtrl}, {'Z', kCtrl | kShift}}, {}, {}, true},
        {Save, u"Save1", u"Save", {{'S', kCtrl}}, {}, {}, true},
        {SaveLeftAs, u"SaveLeftAs1", u"Save left as...", {}, {}, {}, true},
        {SaveRightAs, u"SaveRightAs1", u"Save right as...", {}, {}, {}, true},
        {ReopenAs, u"ReopenAs1", u"Reopen as...", {}, {}, {}, true},
        {Find, u"Find1", u"Find...", {{'F', kCtrl}}},
        {FindNext, u"FindNext1", u"Find next", {{keys::F(3), 0}}},
        {FindPrevious, u"FindPrevious1", u"Find previous", {{keys::F(3), kShift}}},
        {GoToLine, u"GoToLine1", u"Go to line...", {{'G', kCtrl}}},
        {Compare, u"Compare1", u"Compare", {{keys::F(5), 0}}},
        {CancelComparison, u"CancelComparison1", u"Cancel the comparison", {{keys::Escape, 0}}},
        {CopyLines, u"Copy1", u"Copy", {{'C', kCtrl}}, Lists},
        {SelectAll, u"SelectAll1", u"Select all", {{'A', kCtrl}}, Lists},
        {EditLine, u"EditLine1", u"Edit line", {{keys::F(2), 0}, {keys::Return, 0}}, Lists},
        {InsertLine, u"InsertLine1", u"Insert line", {{keys::Return, kCtrl}}, Lists},
        {DeleteLine, u"DeleteLine1", u"Delete line", {{keys::Delete, 0}}, Lists},
        {About, u"About1", u"About Zwilix"},
        {NewComparison, u"NewComparison1", u"New comparison", {{'T', kCtrl}}},
        {CloseTab, u"CloseTab1", u"Close tab", {{'W', kCtrl}}},
        {NextTab, u"NextTab1", u"Next tab", {{keys::Tab, kCtrl}, {keys::PageDown, kCtrl}}},
        {PreviousTab, u"PreviousTab1", u"Previous tab", {{keys::Tab, kCtrl | kShift}, {keys::PageUp, kCtrl}}},
        {AlwaysShowTabs, u"AlwaysShowTabs1", u"Always show tabs", {}, {}, Switch},
        {FolderOpen, u"FolderOpen1", u"Open the pair", {{keys::Return, 0}}, Lists},
        {FolderNextDifferent, u"FolderNextDifferent1", u"Next different pair", {{keys::F(7), 0}}},
        {FolderPreviousDifferent, u"FolderPreviousDifferent1", u"Previous different pair", {{keys::F(7), kShift}}},
        {FolderUnfold, u"FolderUnfold1", u"Unfold", {{keys::Right, 0}, {keys::NumPlus, 0}, {keys::Plus, 0}}, Lists},
        {FolderFold, u"FolderFold1", u"Fold", {{keys::Left, 0}, {keys::NumMinus, 0}, {keys::Minus, 0}}, Lists},
        {FolderCopyToRight, u"FolderCopyToRight1", u"Copy the pair to the right", {{keys::Right, kAlt}}, Lists},
        {FolderCopyToLeft, u"FolderCopyToLeft1", u"Copy the pair to the left", {{keys::Left, kAlt}}, Lists},
        {FolderRemoveLeft, u"FolderRemoveLeft1", u"Move the left side to the Recycle Bin", {{keys::Delete, 0}}, Lists},
        {FolderRemoveRight, u"FolderRemoveRight1", u"Move the right side to the Recycle Bin",
         {{keys::Delete, kShift}}, Lists},
        {FolderRefresh, u"FolderRefresh1", u"Compare the folders again", {{keys::F(5), 0}}},
        {FolderStop, u"FolderStop1", u"Stop the walk", {{keys::Escape, 0}}},
        {FolderHideIdentical, u"FolderHideIdentical1", u"Hide identical pairs", {}, {}, Switch},
        {FolderGitIgnore, u"FolderGitIgnore1", u"Use .gitignore", {}, {}, Switch},
        {FolderFilters, u"FolderFilters1", u"Edit the filters"},
    };
    // These fields follow from the identifier and are set here for every row, so a value written
    // for them in the table above would be overwritten.
    for (TCommandInfo& command : c) {
        command.KeyPassesWhenDisabled = command.Id == CancelComparison || command.Id == FolderStop;
        command.Menu = MenuOf(command.Id);
        // The order of the tests matters: folder identifiers are also above NewComparison, so they
        // have to be taken out first. NewComparison to AlwaysShowTabs then count as for every tab,
        // and About, which stands just before that range, is named on its own.
        command.Tabs = command.Id >= FolderOpen                                   ? TCommandTabs::Folder
                       : command.Id >= NewComparison || command.Id == About ? TCommandTabs::Every
                                                                             : TCommandTabs::Comparison;
    }
    return c;
}

} // namespace

const std::vector<TCommandInfo>& Commands()
{
    // Built on the first call and constant from then on; the language makes that first
    // initialization happen once even if threads race for it. References and pointers to the rows
    // therefore stay good while the program runs.
    static const std::vector<TCommandInfo> commands = MakeCommands();
    return commands;
}

const TCommandInfo& CommandInfo(TCommandId id)
{
    for (const TCommandInfo& command : Commands())
        if (command.Id == id)
            return command;
    // Reached by an identifier without a row, such as Count. An enumerator added without a row in
    // MakeCommands shows up here on its first lookup.
    throw std::logic_error("a command without an entry in the table");
}

std::u16string KeyText(const TKeyChord& chord)
{
    // The modifiers come in the fixed order Ctrl, Shift, Alt, whatever order the table combined
    // them in: 'Z' with kShift | kCtrl reads "Ctrl+Shift+Z".
    std::u16string text;
    if (chord.Mods & kCtrl)
        text += u"Ctrl+";
    if (chord.Mods & kShift)
        text += u"Shift+";
    if (chord.Mods & kAlt)
        text += u"Alt+";
    const std::uint16_t k = chord.Key;
    // The function keys are 24 consecutive codes from F1 at 0x70, so 0x76 gives 0x76 - 0x70 + 1 =
    // 7 and the text "F7".
    if (k >= keys::F1 && k < keys::F1 + 24)
        return text + u"F" + Decimal(k - keys::F1 + 1);
    // The code of a letter or digit key is its own character, so the cast is the name.
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9'))
        return text + static_cast<char16_t>(k);
    switch (k) {
    case keys::Tab: return text + u"Tab";
    case keys::Return: return text + u"Enter";
    case keys::Escape: return text + u"Esc";
    case keys::PageUp: return text + u"PgUp";
    case keys::PageDown: return text + u"PgDn";
    case keys::Left: return text + u"Left";
    case keys::Up: return text + u"Up";
    case keys::Right: return text + u"Right";
    case keys::Down: return text + u"Down";
    case keys::Delete: return text + u"Del";
    case keys::NumPlus: return text + u"Num +";
    case keys::NumMinus: return text + u"Num -";
    case keys::Plus: return text + u"+";
    case keys::Minus: return text + u"-";
    }
    // A key added to the table needs a case above if it is to be shown; otherwise the caption of
    // its command throws as soon as a menu is built.
    throw std::logic_error("a command key without a name");
}

std::u16string MenuCaption(const TCommandInfo& command)
{
    // Redo gives "Redo", a tab and "Ctrl+Y"; its second chord, Ctrl+Shift+Z, works but is not
    // shown. A command without keys gets no tab at all.
    std::u16string caption(command.Caption);
    if (!command.Keys.empty())
        caption += u"\t" + KeyText(command.Keys.front());
    return caption;
}

const TCommandInfo* CommandForKey(std::uint16_t key, std::uint8_t mods, TCommandScope scope, bool inNameBox,
                                  TCommandTabs active)
{
    // Whether the command is enabled is not looked at here: the caller has to check that, and
    // KeyPassesWhenDisabled, before it acts.
    for (const TCommandInfo& command : Commands()) {
        // Only one scope is searched per call, so a caller that accepts both asks twice, as
        // TFolderView::Key does.
        if (command.Scope != scope || !command.ForTab(active))
            continue;
        // The modifiers must be equal, not merely contained: Ctrl+Shift+Z does not match Undo's
        // Ctrl+Z and so reaches Redo. A chord barred in name boxes is passed over there, while the
        // command's other chords still count: Alt+Down is left to the box, F7 is not.
        for (const TKeyChord& chord : command.Keys)
            if (chord.Key == key && chord.Mods == mods && !(chord.OutsideNameBoxes && inNameBox))
                return &command;
    }
    return nullptr;
}

} // namespace zw
