#pragma once
// The window's named commands, each stated once: its identifier, the
// designer name of its menu item, its caption, its keys and where they
// work. The lists' menu, the key dispatch, the menu's key texts and any
// other menu built from the commands read this table; what a command does
// and when it is enabled the window binds to the identifier.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

enum class TCommandId : std::uint8_t {
    Export,
    SaveAsPatch,
    NextDifference,
    PreviousDifference,
    IgnoreTrailingSpace,
    IgnoreSpaceChange,
    IgnoreAllSpace,
    IgnoreCase,
    IgnoreBlankLines,
    PlaceAsGit,
    TabWidth,
    ShowWhitespace,
    ShowMoves,
    OtherEnd,
    CopyToRight,
    CopyToLeft,
    CopyAllToRight,
    CopyAllToLeft,
    Undo,
    Redo,
    Save,
    SaveLeftAs,
    SaveRightAs,
    ReopenAs,
    Find,
    FindNext,
    FindPrevious,
    GoToLine,
    Compare,
    CancelComparison,
    CopyLines,
    SelectAll,
    EditLine,
    InsertLine,
    DeleteLine,
    About,
    NewComparison,
    CloseTab,
    NextTab,
    PreviousTab,
    AlwaysShowTabs,
    // A folder comparison's.
    FolderOpen,
    FolderNextDifferent,
    FolderPreviousDifferent,
    FolderUnfold,
    FolderFold,
    FolderCopyToRight,
    FolderCopyToLeft,
    FolderRemoveLeft,
    FolderRemoveRight,
    FolderRefresh,
    FolderStop,
    FolderHideIdentical,
    FolderGitIgnore,
    FolderFilters,
    Count
};
inline constexpr size_t kCommandCount = static_cast<size_t>(TCommandId::Count);

// The keys' codes are the Windows virtual-key codes (letters and digits are
// their capitals); the window checks that they agree.
namespace keys {
inline constexpr std::uint16_t Tab = 0x09, Return = 0x0D, Escape = 0x1B, PageUp = 0x21, PageDown = 0x22,
                               Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Delete = 0x2E, F1 = 0x70,
                               NumPlus = 0x6B, NumMinus = 0x6D, Plus = 0xBB, Minus = 0xBD;
constexpr std::uint16_t F(int n) { return static_cast<std::uint16_t>(F1 + n - 1); }
} // namespace keys

// Modifier bits of a chord: exactly these are held.
enum : std::uint8_t { kCtrl = 1, kShift = 2, kAlt = 4 };

struct TKeyChord {
    std::uint16_t Key = 0;
    std::uint8_t Mods = 0;
    // Not while a file name box has the focus (there the key is the box's).
    bool OutsideNameBoxes = false;
    friend bool operator==(const TKeyChord&, const TKeyChord&) = default;
};

// Where a command's keys work: anywhere in the window, or in the tab's list
// (in a comparison the line list with the focus, the side the command acts
// on; in a folder comparison its list of pairs).
enum class TCommandScope : std::uint8_t { Window, Lists };

// The tabs a command is for: a comparison's, a folder comparison's, or every
// tab (the tabs' own commands); Other is a tab of another document (a
// merge), which takes only the commands for every tab.
enum class TCommandTabs : std::uint8_t { Comparison, Folder, Every, Other };

// The menu of the window's menu bar a command is on.
enum class TMenuBarMenu : std::uint8_t { None, File, Edit, View, Folders, Help };

enum class TCommandKind : std::uint8_t {
    Action,
    Switch,   // shown checked while on
    Submenu,  // its entries are the window's (the tab widths)
};

struct TCommandInfo {
    TCommandId Id;
    std::u16string_view Name;     // the menu item's designer name
    std::u16string_view Caption;  // without the key
    std::vector<TKeyChord> Keys;  // the first is the one a menu shows
    TCommandScope Scope = TCommandScope::Window;
    TCommandKind Kind = TCommandKind::Action;
    bool InListsMenu = false;      // on the lists' and the overview's menu
    bool SeparatorBefore = false;  // there, a line above it
    // A disabled command's key goes on to the control (Esc while nothing
    // runs); otherwise the key is taken and does nothing.
    bool KeyPassesWhenDisabled = false;
    TMenuBarMenu Menu = TMenuBarMenu::None;
    // Enabled, and its keys taken, only while the active tab is of this
    // kind; the others leave their keys to the tab's view.
    TCommandTabs Tabs = TCommandTabs::Comparison;
    bool ForTab(TCommandTabs active) const { return Tabs == TCommandTabs::Every || Tabs == active; }
};

// Every command, in the order of the lists' menu (those not on it after).
const std::vector<TCommandInfo>& Commands();
const TCommandInfo& CommandInfo(TCommandId id);

// "Ctrl+Shift+Z", "F7", "Alt+Right", "Num +".
std::u16string KeyText(const TKeyChord& chord);
// The caption with the first key's text after a tab, as menus show it.
std::u16string MenuCaption(const TCommandInfo& command);

// The command whose key this is where the key was pressed, of those for the
// active tab; null for none.
const TCommandInfo* CommandForKey(std::uint16_t key, std::uint8_t mods, TCommandScope scope, bool inNameBox,
                                  TCommandTabs active);

} // namespace zw
