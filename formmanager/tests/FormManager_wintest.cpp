// The form manager on real forms and controls under Wine: registry lines,
// texts from a language library, levels, notifications between managers,
// the "Data" value and the placement of a form.

#include "formmanager/FormManager_win.h"
#include "formmanager/FormData.h"
#include "locale/LocaleRuntime_win.h"
#include "locale/ResourceManager_win.h"
#include "locale/UserManager_win.h"
#include "ui/Dialogs_win.h"
#include "ui/Forms_win.h"
#include "ui/Menus_win.h"
#include "ui/StdCtrls_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zw {
namespace {

// Creates a component with the form as its owner and names it, since registry lines refer to
// components by name. The compile-time test leaves out SetParent for types not derived from
// TControl, so menu items and dialogs can be made the same way.
template <class T>
T* Make(TForm& form, std::u16string name, bool windowed = true)
{
    T* c = TComponent::Create<T>(&form);
    c->SetName(std::move(name));
    if constexpr (std::is_base_of_v<TControl, T>)
        if (windowed)
            c->SetParent(&form);
    return c;
}

// Callers pass *Lines(...) straight to Assign; the temporary list lives until the end of that
// statement, so the receiver must have copied it by then.
std::unique_ptr<TStringList> Lines(std::initializer_list<std::u16string_view> lines)
{
    auto list = std::make_unique<TStringList>();
    for (auto l : lines)
        list->Add(std::u16string(l));
    return list;
}

// Gives each test a fresh runtime and an empty form. The user, language and registry key are set
// through static members of TFormManager, so they act on the managers of all forms, not just this
// one.
class FormManagerTest : public ::testing::Test {
protected:
    // The name lets a line such as "TestForm\t50\tAdmin" address the form itself.
    FormManagerTest() : Form(nullptr) { Form.SetName(u"TestForm"); }
    // The test library holds texts for the cases below (lang/tests/lgtest.c).
    void UseTestTexts() { SharedResourceManager()->OpenResourceDll(u"lgtest.dll"); }
    // Leaves the lines as text: the test calls Loaded itself, after the controls they name exist.
    // DataValueRoundTrip depends on this to write the lines before they are parsed.
    TFormManager* Manager(TForm& form, std::initializer_list<std::u16string_view> lines)
    {
        auto* fm = TComponent::Create<TFormManager>(&form);
        fm->SetName(u"FormManager1");
        fm->Assign(*Lines(lines));
        return fm;
    }

    // Declared before Form so that it is built first and destroyed last; the form and its managers
    // still have the runtime while they go away.
    TLocaleRuntime Runtime;
    TForm Form;
};

// Four of the nine lines survive. "NoTab" has no tab, "Two" and "TrailingTab" give two fields,
// "Extra" gives four, and 2147483648 is one more than a 32-bit signed number can hold.
TEST_F(FormManagerTest, LoadedParsesAndDropsLines)
{
    TFormManager* fm = Manager(Form, {
        u"Button1\t120\tAdmin",
        u"NoTab",
        u"Two\t5",
        u"TrailingTab\t5\t",
        u"EmptyNumber\t\tStandardUser",
        u"Huge\t2147483648\tAdmin",
        u"Odd\t 12a3 \tstandarduser",
        u"Neg\tx-7\tSimpleUser",
        u"Extra\t1\t2\t3",
    });
    fm->Loaded();
    std::vector<std::u16string> names;
    for (int i = 0; i < fm->Strings().Count(); ++i)
        names.push_back(fm->Strings()[i]);
    // After parsing, Strings() holds only the names, in the order of the lines.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Button1", u"EmptyNumber", u"Odd", u"Neg"}));

    // Names are looked up without regard to case, unlike the level names below.
    EXPECT_EQ(fm->GetCtrlResID(u"BUTTON1"), 120);
    EXPECT_EQ(fm->GetCtrlUserLevel(u"button1"), ulAdmin);
    // An empty number field is cleaned to "0", so the entry exists with number 0; an unknown name
    // would give -1.
    EXPECT_EQ(fm->GetCtrlResID(u"EmptyNumber"), 0);
    EXPECT_EQ(fm->GetCtrlUserLevel(u"EmptyNumber"), ulStandardUser);
    // The blanks are trimmed and the letter is dropped, which joins the digits of " 12a3 " to 123.
    EXPECT_EQ(fm->GetCtrlResID(u"Odd"), 123);
    EXPECT_EQ(fm->GetCtrlUserLevel(u"Odd"), ulAdmin); // level names are case-sensitive
    EXPECT_EQ(fm->GetCtrlResID(u"Neg"), -7);
    EXPECT_EQ(fm->GetCtrlUserLevel(u"Neg"), ulSimpleUser);
    EXPECT_EQ(fm->GetCtrlResID(u"Huge"), -1);

    // Only the first Loaded parses.
    fm->Assign(*Lines({u"Late\t1\tAdmin"}));
    fm->Loaded();
    EXPECT_EQ(fm->GetCtrlResID(u"Late"), -1);
}

// An unknown name gets fixed answers: number -1, level ulAdmin and not enabled. Design mode has
// its own set, which hides even a registered entry.
TEST_F(FormManagerTest, QueriesForUnknownNamesAndInDesignMode)
{
    TFormManager* fm = Manager(Form, {u"Edit1\t7\tAdminUser"});
    fm->Loaded();
    EXPECT_EQ(fm->GetCtrlResID(u"Nope"), -1);
    EXPECT_EQ(fm->GetCtrlUserLevel(u"Nope"), ulAdmin);
    EXPECT_FALSE(fm->IsCtrlEnabled(u"Nope"));

    EXPECT_TRUE(fm->IsCtrlEnabled(u"Edit1"));
    // Edit1 asks for AdminUser, so a standard user is not enough.
    TFormManager::SetUser(TUser{u"u", ulStandardUser, u""});
    EXPECT_FALSE(fm->IsCtrlEnabled(u"Edit1"));

    fm->SetDesigning(true);
    // Edit1 is still registered with number 7; design mode answers 0 instead.
    EXPECT_EQ(fm->GetCtrlResID(u"Edit1"), 0);
    EXPECT_EQ(fm->GetCtrlUserLevel(u"Edit1"), ulAdmin);
    EXPECT_FALSE(fm->IsCtrlEnabled(u"Edit1"));
}

// Each kind of component takes its text in its own place: a caption, a caption with a hint, a
// dialog title or the items of a list.
TEST_F(FormManagerTest, TextsByKind)
{
    UseTestTexts();
    auto* button = Make<TButton>(Form, u"Button1");
    auto* word = Make<TSpeedButton>(Form, u"Speed1");
    auto* plain = Make<TSpeedButton>(Form, u"Speed2");
    auto* trailing = Make<TSpeedButton>(Form, u"Speed3");
    auto* label = Make<TLabel>(Form, u"Label1");
    auto* missing = Make<TLabel>(Form, u"Label2");
    auto* zero = Make<TLabel>(Form, u"Label3");
    auto* item = Make<TMenuItem>(Form, u"Item1");
    auto* open = Make<TOpenDialog>(Form, u"OpenDialog1");
    auto* save = Make<TSaveDialog>(Form, u"SaveDialog1");
    auto* combo = Make<TComboBox>(Form, u"ComboBox1");
    auto* solo = Make<TComboBox>(Form, u"ComboBox2");
    // These captions must survive: number 99 is expected to find no text, and number 0 to leave
    // the label alone.
    missing->SetCaption(u"kept");
    zero->SetCaption(u"kept too");
    // The lists are filled before loading because the number of items stays as it is: the expected
    // results again have three and two entries, with only their texts replaced.
    for (auto t : {u"a", u"b", u"c"})
        combo->Items().Add(t);
    for (auto t : {u"a", u"b"})
        solo->Items().Add(t);
    // Asking for the handle before Loaded makes the texts reach a combo box whose window already
    // exists, and the selection set next has to survive the change of items.
    Form.Handle();
    combo->SetItemIndex(1);

    TFormManager* fm = Manager(Form, {
        u"TestForm\t50\tAdmin", u"Button1\t1\tAdmin", u"Speed1\t20\tAdmin", u"Speed2\t21\tAdmin",
        u"Speed3\t22\tAdmin", u"Label1\t1\tAdmin", u"Label2\t99\tAdmin", u"Label3\t0\tAdmin",
        u"Item1\t1\tAdmin", u"OpenDialog1\t21\tAdmin", u"SaveDialog1\t1\tAdmin",
        u"ComboBox1\t30\tAdmin", u"ComboBox2\t40\tAdmin",
    });
    fm->Loaded();

    EXPECT_EQ(Form.Caption(), u"Test form");
    EXPECT_EQ(button->Caption(), u"One");
    // For a speed button one number supplies both caption and hint. Number 20 gives two different
    // texts, while 21 gives "Plain" for both.
    EXPECT_EQ(word->Caption(), u"Word");
    EXPECT_EQ(word->Hint(), u"A whole sentence");
    EXPECT_EQ(plain->Caption(), u"Plain");
    EXPECT_EQ(plain->Hint(), u"Plain");
    EXPECT_EQ(trailing->Caption(), u"Trailing");
    EXPECT_EQ(trailing->Hint(), u"Trailing");
    EXPECT_EQ(label->Caption(), u"One");
    EXPECT_EQ(missing->Caption(), u"kept");
    EXPECT_EQ(zero->Caption(), u"kept too");
    EXPECT_EQ(item->Caption(), u"One");
    // The dialog uses number 21 like Speed2, but shows the text as its title.
    EXPECT_EQ(open->Title(), u"Plain");
    EXPECT_EQ(save->Title(), u"One");

    ASSERT_EQ(combo->Items().Count(), 3);
    EXPECT_EQ(combo->Items()[0], u"Alpha");
    EXPECT_EQ(combo->Items()[1], u"Beta");
    EXPECT_EQ(combo->Items()[2], u"Gamma");
    EXPECT_EQ(combo->ItemIndex(), 1);
    // The messages ask the window itself, so the test fails if only the component's own copy of
    // the items was updated.
    EXPECT_EQ(SendMessageW(combo->Handle(), CB_GETCURSEL, 0, 0), 1);
    wchar_t text[16]{};
    SendMessageW(combo->Handle(), CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Gamma");
    // A missing text for a later item empties it.
    ASSERT_EQ(solo->Items().Count(), 2);
    EXPECT_EQ(solo->Items()[0], u"Solo");
    EXPECT_EQ(solo->Items()[1], u"");
}

// Registers one entry for each of the levels AdminUser, StandardUser and SimpleUser, plus a menu
// item, and then lowers the user step by step. The numbers are 0, so no texts are involved.
TEST_F(FormManagerTest, LevelsAndTheLevelHandler)
{
    auto* admin = Make<TButton>(Form, u"AdminOnly");
    auto* standard = Make<TButton>(Form, u"ForStandard");
    auto* simple = Make<TLabel>(Form, u"ForSimple");
    auto* other = Make<TButton>(Form, u"Unregistered");
    auto* item = Make<TMenuItem>(Form, u"MenuItem1");
    Form.Handle();
    TFormManager* fm = Manager(Form, {u"AdminOnly\t0\tAdminUser", u"ForStandard\t0\tStandardUser",
                                      u"ForSimple\t0\tSimpleUser", u"MenuItem1\t0\tAdmin"});
    fm->Loaded();
    EXPECT_TRUE(admin->Enabled()); // the initial user is ulAdmin

    // Disabled by hand first, so that a manager enabling controls it does not know would be
    // noticed.
    other->SetEnabled(false);
    TFormManager::SetUser(TUser{u"sam", ulStandardUser, u"secret"});
    EXPECT_FALSE(admin->Enabled());
    // Checks the real window as well as the component's property.
    EXPECT_FALSE(IsWindowEnabled(admin->Handle()));
    EXPECT_TRUE(standard->Enabled());
    EXPECT_TRUE(simple->Enabled());
    EXPECT_FALSE(other->Enabled()); // not registered: left alone
    EXPECT_TRUE(item->Enabled());   // not a control

    // With a handler the handler decides; no control changes.
    std::vector<std::pair<TControl*, bool>> seen;
    fm->OnLevelChange = [&](TObject* sender, TControl* control, bool enabled) {
        EXPECT_EQ(sender, fm);
        seen.emplace_back(control, enabled);
    };
    // A simple user would lose ForStandard too, but the button stays enabled because the handler
    // is now in charge.
    TFormManager::SetUser(TUser{u"sam", ulSimpleUser, u"secret"});
    EXPECT_FALSE(admin->Enabled());
    EXPECT_TRUE(standard->Enabled());
    // The calls come in the order of the lines. The menu item and the unregistered button are not
    // reported.
    const std::vector<std::pair<TControl*, bool>> expected{{admin, false}, {standard, false}, {simple, true}};
    EXPECT_EQ(seen, expected);
}

// Two forms each have a manager and a control named Button1. The different numbers show that a
// manager looks the name up in its own form.
TEST_F(FormManagerTest, EveryManagerIsNotifiedInCreationOrder)
{
    TForm second(nullptr);
    second.SetName(u"Second");
    auto* b1 = Make<TButton>(Form, u"Button1");
    auto* b2 = Make<TSpeedButton>(second, u"Button1");
    TFormManager* fm1 = Manager(Form, {u"Button1\t103\tAdminUser"});
    TFormManager* fm2 = Manager(second, {u"Button1\t102\tAdminUser"});
    fm1->Loaded();
    fm2->Loaded();
    // The chain runs in creation order, and the logs below depend on that order.
    EXPECT_EQ(TFormManager::ChainHead(), fm1);
    EXPECT_EQ(fm1->Next(), fm2);
    EXPECT_EQ(b1->Caption(), u"Export...");

    std::u16string log;
    // Each handler adds its own mark, so the string records both who was told and in which order.
    fm1->OnUserChange = [&](TObject*) { log += u"1u"; };
    fm2->OnUserChange = [&](TObject*) { log += u"2u"; };
    fm1->OnLanguageChange = [&](TObject*) { log += u"1l"; };
    fm2->OnLanguageChange = [&](TObject*) { log += u"2l"; };

    TFormManager::SetUser(TUser{u"x", ulSimpleUser, u""});
    EXPECT_EQ(log, u"1u2u");
    // Both lines ask for AdminUser, so one call disables the buttons on both forms, even with user
    // handlers set.
    EXPECT_FALSE(b1->Enabled());
    EXPECT_FALSE(b2->Enabled());
    // The same user again still notifies everybody.
    fm2->SetUser(TUser{u"x", ulSimpleUser, u""});
    // The second call goes through fm2, yet fm1 is still told first: the order does not depend on
    // the manager used for the call.
    EXPECT_EQ(log, u"1u2u1u2u");

    log.clear();
    fm1->SetLanguage(lgGerman);
    EXPECT_EQ(log, u"1l2l");
    EXPECT_EQ(TFormManager::Language(), lgGerman);
    // The caption follows the new language although fm1 has a language handler; such a handler is
    // told of the change but does not replace it.
    EXPECT_EQ(b1->Caption(), u"Exportieren...");
    EXPECT_EQ(b2->Caption(), u"Vergleichen");
    EXPECT_EQ(b2->Hint(), u"Die beiden Dateien vergleichen");

    // Writing the same language twice: everyone re-applies, the library stays.
    const HMODULE library = SharedResourceManager()->LibraryManager().Handle();
    // The caption is spoiled on purpose. With the language unchanged, only a fresh application of
    // the texts can bring the German one back.
    b1->SetCaption(u"changed");
    fm2->SetLanguage(lgGerman);
    EXPECT_EQ(log, u"1l2l1l2l");
    EXPECT_EQ(SharedResourceManager()->LibraryManager().Handle(), library);
    EXPECT_EQ(b1->Caption(), u"Exportieren...");

    // The registry key notifies only when it changes, with 0.
    std::vector<std::int32_t> ids;
    // ids collects what OnChange receives. Of the three calls below, the second repeats the key
    // and is silent, which leaves two zeros.
    fm2->OnChange = [&](TObject*, std::int32_t id) { ids.push_back(id); };
    TFormManager::SetRegistryKey(u"Software\\ZwilixTest\\Chain");
    TFormManager::SetRegistryKey(u"Software\\ZwilixTest\\Chain");
    TFormManager::SetRegistryKey(u"");
    EXPECT_EQ(ids, (std::vector<std::int32_t>{0, 0}));

    log.clear();
    fm2->SetLanguage(lgEnglish);
    EXPECT_EQ(log, u"1l"); // fm2's own handler was replaced
    // While fm2 has an OnChange handler, its button is expected to keep the German text even
    // though the language is now English.
    EXPECT_EQ(b2->Caption(), u"Vergleichen");
}

// Removes the middle, the first and the last manager in turn, so the link before the removed one,
// the head and the empty chain are all checked.
TEST_F(FormManagerTest, ChainFollowsCreationAndDestruction)
{
    auto* a = TComponent::Create<TFormManager>(&Form);
    auto* b = TComponent::Create<TFormManager>(&Form);
    auto* c = TComponent::Create<TFormManager>(&Form);
    EXPECT_EQ(TFormManager::ChainHead(), a);
    Form.DestroyComponent(b);
    EXPECT_EQ(a->Next(), c);
    Form.DestroyComponent(a);
    EXPECT_EQ(TFormManager::ChainHead(), c);
    Form.DestroyComponent(c);
    EXPECT_EQ(TFormManager::ChainHead(), nullptr);
}

// Loaded runs first on an empty list, so the entries here come from AddCtrl alone.
TEST_F(FormManagerTest, AddAndDeleteAtRunTime)
{
    UseTestTexts();
    auto* label = Make<TLabel>(Form, u"Label1");
    auto* fm = TComponent::Create<TFormManager>(&Form);
    fm->Loaded();
    fm->AddCtrl(u"Label1", 21, ulAdminUser);
    EXPECT_EQ(label->Caption(), u"Plain"); // applied at once
    // The same name in another case is added as a second entry, not merged. The first one keeps
    // winning, so the number stays 21 and the text of number 1 is not applied.
    fm->AddCtrl(u"label1", 1, ulSimpleUser);
    EXPECT_EQ(fm->GetCtrlResID(u"Label1"), 21);
    EXPECT_EQ(label->Caption(), u"Plain");
    // Deleting removes only the first match, which brings the second entry to light with number 1
    // and its own level.
    fm->DelCtrl(u"LABEL1");
    EXPECT_EQ(fm->GetCtrlResID(u"Label1"), 1);
    EXPECT_EQ(fm->GetCtrlUserLevel(u"Label1"), ulSimpleUser);
    fm->DelCtrl(u"Label1");
    // Nothing is left to delete here; the call must simply have no effect.
    fm->DelCtrl(u"Label1");
    EXPECT_EQ(fm->Strings().Count(), 0);

    fm->SetDesigning(true);
    // In design mode AddCtrl adds nothing.
    fm->AddCtrl(u"Label1", 1, ulAdmin);
    EXPECT_EQ(fm->Strings().Count(), 0);
}

// In design mode the lines are kept as whole text for editing, and neither Loaded nor a language
// change touches the controls.
TEST_F(FormManagerTest, DesignModeKeepsTextLines)
{
    auto* label = Make<TLabel>(Form, u"Label1");
    label->SetCaption(u"design");
    auto* fm = TComponent::Create<TFormManager>(&Form);
    const auto lines = Lines({u"Label1\t1\tAdmin"});
    fm->SetStrings(*lines); // run time: ignored
    EXPECT_EQ(fm->Strings().Count(), 0);
    fm->SetDesigning(true);
    fm->SetStrings(*lines);
    fm->Loaded();
    // Loaded has not cut the line down to its name, as it does at run time.
    EXPECT_EQ(fm->Strings()[0], u"Label1\t1\tAdmin");
    TFormManager::SetLanguage(lgEnglish);
    EXPECT_EQ(label->Caption(), u"design");
}

// Copying from another manager brings the numbers and levels along; copying from a plain string
// list brings only text.
TEST_F(FormManagerTest, AssignCopiesNumbersOrText)
{
    TFormManager* source = Manager(Form, {u"A\t5\tAdminUser", u"B\t6\tAdmin"});
    source->Loaded();
    TForm other(nullptr);
    auto* copy = TComponent::Create<TFormManager>(&other);
    copy->Assign(*source);
    // Deleted from the source after the copy, to show that the copy holds entries of its own.
    source->DelCtrl(u"A");
    EXPECT_EQ(copy->GetCtrlResID(u"A"), 5);
    EXPECT_EQ(copy->GetCtrlUserLevel(u"A"), ulAdminUser);

    TStringList out;
    copy->AssignTo(out);
    ASSERT_EQ(out.Count(), 2);
    // AssignTo hands out the bare name, without the number and level of the entry.
    EXPECT_EQ(out[1], u"B");

    // Plain lines after loading carry no numbers: they are not registrations.
    copy->Loaded();
    copy->Assign(*Lines({u"C\t7\tAdmin"}));
    EXPECT_EQ(copy->GetCtrlResID(u"C"), -1);
    // Neither the name nor the whole line is found as an entry.
    EXPECT_EQ(copy->GetCtrlResID(u"C\t7\tAdmin"), -1);
}

// Sends unparsed lines through WriteData and ReadData, as a form description would, and finishes
// with a manager that applies its texts from them.
TEST_F(FormManagerTest, DataValueRoundTrip)
{
    UseTestTexts();
    auto* label = Make<TLabel>(Form, u"Label1");
    TFormManager* designed = Manager(Form, {u"Label1\t21\tAdmin", u"Gr\u00F6\u00DFe\t1\tAdmin"});
    EXPECT_TRUE(designed->DataStored(nullptr));
    const std::string data = designed->WriteData();

    TForm other(nullptr);
    auto* loaded = TComponent::Create<TFormManager>(&other);
    EXPECT_FALSE(loaded->DataStored(nullptr));
    // A list marker and a short string that claims five characters but has none. The read must
    // fail, and the good data is then read into the same manager.
    EXPECT_FALSE(loaded->ReadData(std::string_view("\x01\x06\x05", 3)));
    ASSERT_TRUE(loaded->ReadData(data));
    // Holding lines is not enough to be stored: the ancestor has the same ones.
    EXPECT_FALSE(loaded->DataStored(designed)); // same lines as the ancestor
    ASSERT_EQ(loaded->Strings().Count(), 2);
    EXPECT_EQ(loaded->Strings()[1], u"Gr\u00F6\u00DFe\t1\tAdmin");

    // Reading has to come before Loaded, which turns the lines into entries; only then does number
    // 21 give the label its text.
    designed->ReadData(data);
    designed->Loaded();
    EXPECT_EQ(label->Caption(), u"Plain");
}

// Uses the real registry of the current user, so the test must remove what it writes.
TEST_F(FormManagerTest, PlacementOfAForm)
{
    // The process number keeps test runs at the same time from sharing a key.
    const std::string pid = std::to_string(GetCurrentProcessId());
    const std::u16string key = u"Software\\ZwilixTest\\Form" + std::u16string(pid.begin(), pid.end());
    auto* fm = TComponent::Create<TFormManager>(&Form);
    Form.Handle();
    Form.SetBounds(40, 50, 400, 300);
    fm->WritePlacement(Form); // no registry key yet: nothing
    TFormManager::SetRegistryKey(key);
    // Proves that the write without a registry key left nothing behind at this path.
    EXPECT_FALSE(RegOpen(HKEY_CURRENT_USER, key, RegReadAccess));
    fm->WritePlacement(Form);
    fm->WritePlacementEx(u"Other", Form);
    // Moves the form away, so the old position can only come back from the registry.
    Form.SetBounds(0, 0, 200, 150);
    fm->ReadPlacement(Form);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(Form.Handle(), &wp);
    EXPECT_EQ(wp.rcNormalPosition.left, 40);
    // Left edge 40 plus width 400.
    EXPECT_EQ(wp.rcNormalPosition.right, 440);
    EXPECT_TRUE(RegOpen(HKEY_CURRENT_USER, key + u"\\Other", RegReadAccess));

    fm->WriteOption(u"Flag", true);
    fm->WriteOption(u"Name", u"abc");
    EXPECT_EQ(fm->ReadOption(u"Flag", false), true);
    EXPECT_EQ(fm->ReadOption(u"Name", u""), u"abc");
    // Ratio was not written, so the default comes back.
    EXPECT_EQ(fm->ReadOption(u"Ratio", 0.25), 0.25);
    fm->WriteLanguage(lgGerman);
    EXPECT_EQ(fm->ReadLanguage(), lgGerman);
    EXPECT_EQ(TFormManager::Language(), lgEnglish); // the program's language is not changed

    // Deletes the whole tree of this run. The parent key goes next, but RegDeleteKeyW refuses a
    // key with subkeys, so the data of another run stays.
    RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(key.c_str()));
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\ZwilixTest");
    // The key path is shared by the whole process; clearing it keeps later tests from writing
    // below the deleted key.
    TFormManager::SetRegistryKey(u"");
}

} // namespace
} // namespace zw
