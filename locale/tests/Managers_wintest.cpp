// The shared managers of the locale runtime: the process-wide language with
// its library switch, texts with defaults, and the current user.

#include "locale/LanguageManager_win.h"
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

// Looks for the module by its full path beside the test program, so a copy loaded from elsewhere
// does not count.
bool Loaded(const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    return GetModuleHandleW((s.substr(0, s.find_last_of(L'\\') + 1) + name).c_str()) != nullptr;
}

TEST(LocaleRuntime, CreatesTheSharedManagersAndFreesThemAgain)
{
    EXPECT_EQ(SharedResourceManager(), nullptr);
    {
        TLocaleRuntime runtime;
        ASSERT_NE(SharedResourceManager(), nullptr);
        ASSERT_NE(SharedLanguageManager(), nullptr);
        ASSERT_NE(SharedUserManager(), nullptr);
        EXPECT_TRUE(Loaded(L"lgeng.dll"));
        EXPECT_EQ(SharedLanguageManager()->Language(), lgEnglish);
        // The constructor throws before it changes the shared state, and since the second object
        // never came to life, no destructor runs to clear the pointers of the first.
        EXPECT_THROW(TLocaleRuntime second, std::logic_error);
    }
    // The accessors stay callable after the runtime has ended and return null.
    EXPECT_EQ(SharedResourceManager(), nullptr);
    EXPECT_EQ(SharedLanguageManager(), nullptr);
    EXPECT_EQ(SharedUserManager(), nullptr);
    EXPECT_FALSE(Loaded(L"lgeng.dll"));
    // Without the runtime there are no texts, and nothing fails.
    EXPECT_EQ(GetResStringDef(102, u"fallback"), u"fallback");
}

TEST(LanguageManager, SwitchingLanguageReplacesTheLibrary)
{
    TLocaleRuntime runtime;
    // A separate manager, not the shared one: the language belongs to the process, but OnChange
    // belongs to the object whose setter was called.
    TLanguageManager lm;
    int changes = 0;
    lm.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &lm);
        ++changes;
    };
    // The text comes back whole, with the part after the bar still attached.
    EXPECT_EQ(lm.GetResString(102), u"Compare|Compare the two files");
    EXPECT_EQ(GetResStringDef(102, u"x"), u"Compare|Compare the two files");

    lm.SetLanguage(lgGerman);
    EXPECT_EQ(changes, 1);
    // The switch unloads the old library and does not keep both.
    EXPECT_FALSE(Loaded(L"lgeng.dll"));
    EXPECT_TRUE(Loaded(L"lgger.dll"));
    EXPECT_EQ(lm.GetResString(102), u"Vergleichen|Die beiden Dateien vergleichen");
    EXPECT_EQ(lm.GetResString(106), u"\u00D6ffnen");
    // Every language manager sees the same language.
    EXPECT_EQ(SharedLanguageManager()->Language(), lgGerman);

    // Setting the language that is already current fires nothing.
    lm.SetLanguage(lgGerman);
    EXPECT_EQ(changes, 1);

    // A language without a library: no texts, and no fallback to another.
    lm.SetLanguage(lgFrench);
    // The change counts and is reported although no library could be opened for it.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(Loaded(L"lgger.dll"));
    EXPECT_EQ(lm.GetResString(102), u"");
    EXPECT_EQ(GetResStringDef(102, u"Compare"), u"Compare");
    // The failed load set 2, and the lookup of the export right after it replaced that with 1.
    EXPECT_EQ(SharedResourceManager()->LibraryManager().ErrorObject().Number(), 1);

    // A failed switch does not block the next one: the English name differs from the one that
    // failed, so it is loaded again.
    lm.SetLanguage(lgEnglish);
    EXPECT_EQ(lm.GetResString(103), u"Export...");
}

TEST(LanguageManager, TheCurrentLanguageIsNotReopened)
{
    TLocaleRuntime runtime;
    TLanguageManager lm;
    int changes = 0;
    lm.OnChange = [&](TObject*) { ++changes; };
    // Closes the library behind the language manager's back, while the current language remains
    // English.
    SharedResourceManager()->CloseResourceDll();
    // Only the language is compared, not whether its library is open, so this call does not bring
    // the texts back.
    lm.SetLanguage(lgEnglish);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(SharedResourceManager()->Bound());
}

TEST(UserManager, ChangesAreReportedOnlyWhenSomethingChanges)
{
    TLocaleRuntime runtime;
    TUserManager um;
    int changes = 0;
    um.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &um);
        ++changes;
    };
    EXPECT_EQ(um.UserLevel(), ulAdmin);
    EXPECT_EQ(um.UserName(), u"");
    EXPECT_EQ(um.UserPassword(), u"");

    // Three fields change in one call, yet the event fires once.
    um.SetUser(TUser{u"anna", ulStandardUser, u"pw"});
    EXPECT_EQ(changes, 1);
    um.SetUser(TUser{u"anna", ulStandardUser, u"pw"});
    EXPECT_EQ(changes, 1);
    // Names are compared with case, so "Anna" is a change from "anna".
    um.SetUser(TUser{u"Anna", ulStandardUser, u"pw"});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(SharedUserManager()->UserName(), u"Anna");

    // Each of the three writes repeats the current value, so the count stays at 2.
    um.SetUserLevel(ulStandardUser);
    um.SetUserName(u"Anna");
    um.SetUserPassword(u"pw");
    EXPECT_EQ(changes, 2);
    um.SetUserLevel(ulSimpleUser);
    um.SetUserName(u"bert");
    um.SetUserPassword(u"PW");
    // Three separate setters that each change something add three events: 2 + 3 = 5.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(um.User(), (TUser{u"bert", ulSimpleUser, u"PW"}));
}

TEST(UserManager, ShutDownWipesNameAndPassword)
{
    const char16_t* password = nullptr;
    size_t length = 0;
    {
        TLocaleRuntime runtime;
        // The password is longer than the string's internal storage in the common libraries, so
        // the saved pointer leads into its heap buffer.
        SharedUserManager()->SetUser(TUser{u"carla", ulAdminUser, u"a rather long secret passphrase"});
        password = SharedUserManager()->UserPassword().data();
        length = SharedUserManager()->UserPassword().size();
    }
    // The process-wide user keeps its buffer; its characters are gone.
    for (size_t i = 0; i < length; ++i)
        EXPECT_EQ(password[i], u'\0') << i;
    // A new runtime starts from a blank user and does not take over the one from before.
    TLocaleRuntime again;
    EXPECT_EQ(SharedUserManager()->User(), TUser{});
}

// Creates a component owned by the form, which is how the managers find it. Only controls also get
// the form as parent; menu items and dialogs have none to set.
template <class T>
T* Make(TForm& form, std::intptr_t tag)
{
    T* c = TComponent::Create<T>(&form);
    c->SetTag(tag);
    if constexpr (std::is_base_of_v<TControl, T>)
        c->SetParent(&form);
    return c;
}

TEST(LanguageManager, TextsByTag)
{
    TLocaleRuntime runtime;
    // Puts the test library in place of the English one without changing the language, so the tags
    // below refer to its texts.
    SharedResourceManager()->OpenResourceDll(u"lgtest.dll");
    TForm form(nullptr);
    form.SetTag(50);
    auto* button = Make<TButton>(form, 1);
    auto* speed = Make<TSpeedButton>(form, 20);
    auto* label = Make<TLabel>(form, 99); // no such text
    auto* untagged = Make<TLabel>(form, 0);
    auto* item = Make<TMenuItem>(form, 21);
    auto* save = Make<TSaveDialog>(form, 1);
    // Tag 30 is the text of the first item, so the three items take 30, 31 and 32.
    auto* combo = Make<TComboBox>(form, 30);
    label->SetCaption(u"kept");
    untagged->SetCaption(u"untagged");
    // The items must exist beforehand: the call replaces the texts of those present, and the count
    // is still 3 afterwards.
    for (auto t : {u"a", u"b", u"c"})
        combo->Items().Add(t);
    form.Handle();

    // A temporary manager is enough, because the texts come from the shared resource manager.
    TLanguageManager().SetStringResources(form);
    EXPECT_EQ(form.Caption(), u"Test form");
    EXPECT_EQ(button->Caption(), u"One");
    EXPECT_EQ(speed->Caption(), u"Word|A whole sentence"); // no split by tag
    // Text 99 does not exist, so the caption set earlier stays instead of becoming empty.
    EXPECT_EQ(label->Caption(), u"kept");
    // Tag 0 means no text is wanted, so nothing is looked up for this label.
    EXPECT_EQ(untagged->Caption(), u"untagged");
    EXPECT_EQ(item->Caption(), u"Plain");
    EXPECT_EQ(save->Title(), u"One");
    ASSERT_EQ(combo->Items().Count(), 3);
    EXPECT_EQ(combo->Items()[0], u"Alpha");
    EXPECT_EQ(combo->Items()[2], u"Gamma");
}

TEST(UserManager, LevelsByTag)
{
    TLocaleRuntime runtime;
    TForm form(nullptr);
    std::vector<TButton*> buttons;
    // Covers every level number plus one tag below and one above the range, which count as 0 and
    // 4.
    for (std::intptr_t tag : {-2, 0, 1, 2, 3, 4, 9})
        buttons.push_back(Make<TButton>(form, tag));
    // With tag 0 this item would be disabled for a simple user if the rule applied to it; it is no
    // control, so it must stay enabled.
    auto* item = Make<TMenuItem>(form, 0);
    form.Handle();
    TUserManager um;
    um.SetCtrlLevels(form);
    // The administrator's number is 0 and no clamped tag is lower, so even the button tagged -2 is
    // enabled.
    for (TButton* b : buttons)
        EXPECT_TRUE(b->Enabled()) << b->Tag();

    um.SetUserLevel(ulSimpleUser);
    um.SetCtrlLevels(form);
    // A simple user has number 4, so only the buttons tagged 4 and 9 remain enabled.
    for (TButton* b : buttons)
        EXPECT_EQ(b->Enabled(), b->Tag() >= 4) << b->Tag();
    EXPECT_TRUE(item->Enabled());
    // The rule goes through the components the form owns, not the form itself.
    EXPECT_TRUE(form.Enabled());

    // Going back to number 2 shows that the call also enables: the buttons tagged 2 and 3 were
    // disabled a moment ago.
    um.SetUserLevel(ulAdminUser);
    um.SetCtrlLevels(form);
    for (TButton* b : buttons)
        EXPECT_EQ(b->Enabled(), b->Tag() >= 2) << b->Tag();
}

} // namespace
} // namespace zw
