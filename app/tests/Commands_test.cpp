/*
 * Tests the command table from three sides: how key chords and menu captions are spelled, whether
 * ids, names and chords clash, and which command a key press finds. The spelling tests compare
 * fixed inputs with expected texts, the next one walks all that Commands() returns, and the last
 * asks CommandForKey with a scope, a name-box flag and the active kind of tab. The tests keep
 * nothing between them, so their order does not matter.
 */
#include "app/Commands.h"

#include <gtest/gtest.h>

#include <set>

namespace zw {
namespace {

// Cuts each UTF-16 unit down to one char, which is right for ASCII only. That is enough for the
// command names and key texts printed and compared here.
std::string Narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

TEST(Commands, KeysAreNamedAsMenusShowThem)
{
    // The modifiers are expected in the order Ctrl, Shift, Alt, as the last case with all three
    // shows.
    const struct {
        TKeyChord Chord;
        const char16_t* Text;
    } cases[] = {
        {{keys::F(7), 0}, u"F7"},
        {{keys::F(7), kShift}, u"Shift+F7"},
        {{keys::F(12), 0}, u"F12"},
        {{keys::Right, kAlt}, u"Alt+Right"},
        {{'Z', kCtrl | kShift}, u"Ctrl+Shift+Z"},
        {{keys::Tab, kCtrl | kShift}, u"Ctrl+Shift+Tab"},
        {{keys::PageDown, kCtrl}, u"Ctrl+PgDn"},
        {{keys::Return, kCtrl}, u"Ctrl+Enter"},
        {{keys::NumPlus, 0}, u"Num +"},
        {{keys::Minus, 0}, u"-"},
        {{'7', kCtrl | kShift | kAlt}, u"Ctrl+Shift+Alt+7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyText(c.Chord), c.Text);
}

// The captions the lists' menu has always shown come out of the table.
TEST(Commands, MenuCaptionsCarryTheFirstKey)
{
    // The tab character comes only with a key behind it: Export and CopyAllToLeft expect none.
    // NextDifference also answers to Alt+Down, but its caption shows F7 alone.
    const struct {
        TCommandId Id;
        const char16_t* Caption;
    } cases[] = {
        {TCommandId::Export, u"Export..."},
        {TCommandId::NextDifference, u"Next difference\tF7"},
        {TCommandId::PreviousDifference, u"Previous difference\tShift+F7"},
        {TCommandId::CopyToRight, u"Copy to right\tAlt+Right"},
        {TCommandId::CopyToLeft, u"Copy to left\tAlt+Left"},
        {TCommandId::CopyAllToLeft, u"Copy all differences to the left"},
        {TCommandId::Undo, u"Undo\tCtrl+Z"},
        {TCommandId::Redo, u"Redo\tCtrl+Y"},
        {TCommandId::Save, u"Save\tCtrl+S"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuCaption(CommandInfo(c.Id)), c.Caption);
}

TEST(Commands, EveryCommandHasOneEntryAndEveryKeyOneCommand)
{
    std::set<TCommandId> ids;
    std::set<std::u16string_view> names;
    for (const TCommandInfo& command : Commands()) {
        // insert() returns false in second for a value already in the set, so a repeated id or
        // name fails at its second entry.
        EXPECT_TRUE(ids.insert(command.Id).second) << Narrow(command.Name);
        EXPECT_TRUE(names.insert(command.Name).second) << Narrow(command.Name);
        EXPECT_FALSE(command.Caption.empty()) << Narrow(command.Name);
        for (const TKeyChord& chord : command.Keys)
            EXPECT_FALSE(KeyText(chord).empty());
    }
    // The set holds distinct ids, so one left out of the table cannot be hidden by another entered
    // twice.
    EXPECT_EQ(ids.size(), kCommandCount);
    // A key reaches one command wherever it is pressed: the window's keys
    // come before a list's, so the two never share one, unless the two are
    // never for the same tab.
    const auto together = [](const TCommandInfo& a, const TCommandInfo& b) {
        // Asked both ways round: the pair counts as soon as either command works on the other's
        // tabs.
        return a.ForTab(b.Tabs) || b.ForTab(a.Tabs);
    };
    // Only a chord met with itself is skipped, so a chord listed twice in one command fails too.
    // Telling them apart by address needs Commands() to give the same entries on each call. A
    // clash is reported twice, as a with b and as b with a.
    for (const TCommandInfo& a : Commands())
        for (const TCommandInfo& b : Commands())
            for (const TKeyChord& x : a.Keys)
                for (const TKeyChord& y : b.Keys)
                    if ((&a != &b || &x != &y) && together(a, b))
                        EXPECT_FALSE(x.Key == y.Key && x.Mods == y.Mods)
                            << Narrow(a.Name) << " and " << Narrow(b.Name) << ": " << Narrow(KeyText(x));
}

TEST(Commands, AKeyFindsItsCommandWhereItWorks)
{
    // Turns the null of a key without a command into "none", so that both outcomes compare as
    // plain text. Cases that name no tab ask for a file comparison's.
    const auto found = [](std::uint16_t key, std::uint8_t mods, TCommandScope scope, bool inBox,
                          TCommandTabs active = TCommandTabs::Comparison) {
        const TCommandInfo* c = CommandForKey(key, mods, scope, inBox, active);
        return c ? Narrow(c->Name) : std::string("none");
    };
    const auto window = TCommandScope::Window, lists = TCommandScope::Lists;
    EXPECT_EQ(found(keys::F(7), 0, window, true), "NextDifference1");
    EXPECT_EQ(found(keys::Down, kAlt, window, false), "NextDifference1");
    EXPECT_EQ(found(keys::Down, kAlt, window, true), "none") << "Alt+Down opens a name box's list";
    EXPECT_EQ(found('Z', kCtrl | kShift, window, false), "Redo1");
    EXPECT_EQ(found('Z', kCtrl | kAlt, window, false), "none") << "exactly the chord's modifiers";
    EXPECT_EQ(found(keys::Return, 0, lists, false), "EditLine1");
    EXPECT_EQ(found(keys::Return, 0, window, false), "none") << "Enter in a name box compares";
    EXPECT_EQ(found('C', kCtrl, window, false), "none") << "Ctrl+C in a name box copies its text";
    EXPECT_EQ(found('C', kCtrl, lists, false), "Copy1");
    // A folder comparison's keys, and a merge's tab, which takes only the
    // tabs' own.
    const auto folder = TCommandTabs::Folder, other = TCommandTabs::Other;
    // F7 found NextDifference1 above; the same chord may serve two commands because their tabs
    // never meet.
    EXPECT_EQ(found(keys::F(7), 0, window, false, folder), "FolderNextDifferent1");
    EXPECT_EQ(found(keys::Down, kAlt, window, false, folder), "none");
    EXPECT_EQ(found(keys::Return, 0, lists, false, folder), "FolderOpen1");
    EXPECT_EQ(found(keys::Plus, 0, lists, false, folder), "FolderUnfold1");
    EXPECT_EQ(found(keys::Delete, kShift, lists, false, folder), "FolderRemoveRight1");
    EXPECT_EQ(found(keys::F(5), 0, window, false, other), "none");
    EXPECT_EQ(found('T', kCtrl, window, false, other), "NewComparison1");
    EXPECT_EQ(found('T', kCtrl, window, false, folder), "NewComparison1");
}

} // namespace
} // namespace zw
