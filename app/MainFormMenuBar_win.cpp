// The window's menu bar: File, Edit, View, Folders and Help, made of the command
// table (each command with its key), the tab widths as a submenu; whether
// an entry can be chosen and whether it is checked is asked as its menu
// opens.

#include "app/MainForm_win.h"

#include "app/Commands.h"
#include "ui/Menus_win.h"

namespace zw {

namespace {

// Menu item identifiers: the command's index, or a tab width's place.
constexpr UINT kCommandItemBase = 0x7000;
constexpr UINT kTabWidthItemBase = 0x7800;

} // namespace

void TMainForm::BuildMenuBar()
{
    const struct {
        TMenuBarMenu Menu;
        const wchar_t* Caption;
    } menus[] = {
        {TMenuBarMenu::File, L"&File"},
        {TMenuBarMenu::Edit, L"&Edit"},
        {TMenuBarMenu::View, L"&View"},
        {TMenuBarMenu::Folders, L"F&olders"},
        {TMenuBarMenu::Help, L"&Help"},
    };
    HMENU bar = CreateMenu();
    for (const auto& menu : menus) {
        HMENU popup = CreatePopupMenu();
        for (const TCommandInfo& command : Commands()) {
            if (command.Menu != menu.Menu)
                continue;
            const std::u16string caption = MenuCaption(command);
            const auto* text = reinterpret_cast<const wchar_t*>(caption.c_str());
            if (command.Kind == TCommandKind::Submenu) {
                HMENU widths = CreatePopupMenu();
                for (size_t i = 0; i < TabWidths.size(); ++i)
                    AppendMenuW(widths, MF_STRING, kTabWidthItemBase + i,
                                reinterpret_cast<const wchar_t*>(TabWidths[i]->Caption().c_str()));
                AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(widths), text);
            } else {
                AppendMenuW(popup, MF_STRING, kCommandItemBase + static_cast<UINT>(command.Id), text);
            }
        }
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), menu.Caption);
    }
    // The window owns the bar and destroys it with itself.
    SetMenu(Handle(), bar);
}

bool TMainForm::MenuBarMessage(TMessage& m)
{
    // Alt released after a chord a command took: the system would open the
    // menu bar as for Alt pressed alone, and the next keys would go to it.
    if (m.Msg == WM_SYSCOMMAND && (m.WParam & 0xFFF0) == SC_KEYMENU && m.LParam == 0 && FAltChordTaken) {
        FAltChordTaken = false;
        m.Result = 0;
        return true;
    }
    if (m.Msg == WM_KEYDOWN || (m.Msg == WM_SYSKEYDOWN && m.WParam == VK_MENU))
        FAltChordTaken = false;
    if (m.Msg == WM_INITMENUPOPUP) {
        HMENU popup = reinterpret_cast<HMENU>(m.WParam);
        for (int i = 0, n = GetMenuItemCount(popup); i < n; ++i) {
            const UINT id = GetMenuItemID(popup, i);
            if (id >= kCommandItemBase && id < kCommandItemBase + kCommandCount) {
                const auto command = static_cast<TCommandId>(id - kCommandItemBase);
                EnableMenuItem(popup, id, MF_BYCOMMAND | (CommandEnabled(command) ? MF_ENABLED : MF_GRAYED));
                CheckMenuItem(popup, id, MF_BYCOMMAND | (CommandChecked(command) ? MF_CHECKED : MF_UNCHECKED));
            } else if (id >= kTabWidthItemBase && id < kTabWidthItemBase + TabWidths.size()) {
                const bool chosen = TabWidths[id - kTabWidthItemBase]->Tag() == TextLayout().TabWidth;
                CheckMenuItem(popup, id, MF_BYCOMMAND | (chosen ? MF_CHECKED : MF_UNCHECKED));
            }
        }
        return false;  // the system goes on with the menu
    }
    if (m.Msg != WM_COMMAND || HIWORD(m.WParam) != 0 || m.LParam != 0)
        return false;
    const UINT id = LOWORD(m.WParam);
    if (id >= kCommandItemBase && id < kCommandItemBase + kCommandCount) {
        const auto command = static_cast<TCommandId>(id - kCommandItemBase);
        RunHandler([this, command] { RunCommand(command); });
        m.Result = 0;
        return true;
    }
    if (id >= kTabWidthItemBase && id < kTabWidthItemBase + TabWidths.size()) {
        TMenuItem* width = TabWidths[id - kTabWidthItemBase];
        RunHandler([width] { width->Click(); });
        m.Result = 0;
        return true;
    }
    return false;
}

} // namespace zw
