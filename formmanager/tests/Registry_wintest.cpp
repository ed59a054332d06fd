// The registry settings store against Wine's registry, each test below a
// key of its own that is deleted afterwards.

#include "formmanager/Registry_win.h"

#include <gtest/gtest.h>

#include <string>

namespace zw {
namespace {

// The store's own conversion is local to its source file, so the tests carry a copy.
std::wstring Wide(std::u16string_view s) { return std::wstring(reinterpret_cast<const wchar_t*>(s.data()), s.size()); }

// Gives each test a hidden window and a key path that the store already uses. The path is also
// kept in the fixture, so a test may change the store's path and TearDown still finds what to
// delete.
class RegistryStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps runs that overlap apart; the tick count separates the tests of
        // one run that start at different ticks.
        Key = u"Software\\ZwilixTest\\" + std::u16string(Narrow16(std::to_string(GetCurrentProcessId()) + "_" +
                                                                   std::to_string(GetTickCount64())));
        // Sets only the path in memory. The registry key does not exist until a test writes to it,
        // and some tests depend on that.
        regstore::SetKey(Key);
        // Created without WS_VISIBLE: a window that has become visible is the tests' sign that a
        // placement was applied.
        Wnd = CreateWindowExW(0, L"STATIC", L"placement", WS_OVERLAPPEDWINDOW, 100, 120, 300, 200, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(Wnd, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(Wnd);
        // Removes the sub-keys such as Options and Child as well, and has to come before the
        // parent key is deleted.
        RegDeleteTreeW(HKEY_CURRENT_USER, Wide(Key).c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, Wide(Key).c_str());
        // This call refuses a key that still has sub-keys, so the shared parent stays while
        // another run has its key below it.
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\ZwilixTest");
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\ZwilixTest");
        // The path outlives the fixture, so it is cleared for whatever runs next in the process.
        regstore::SetKey(u"");
    }
    // Widens byte by byte, which is right for the ASCII digits and underscore passed in here but
    // not for other text.
    static std::u16string Narrow16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

    WINDOWPLACEMENT Placement() const
    {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        GetWindowPlacement(Wnd, &wp);
        return wp;
    }
    // Writes any type and size, including those the store would not write itself. The assertions
    // leave only this helper: the calling test goes on after a failure here.
    void SetRaw(HKEY root, std::u16string_view path, const wchar_t* name, DWORD type, const void* data, DWORD size)
    {
        TRegKey key = RegCreate(root, path, RegReadWriteAccess);
        ASSERT_TRUE(key);
        ASSERT_EQ(RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }
    void SetDword(HKEY root, std::u16string_view path, const wchar_t* name, DWORD v)
    {
        SetRaw(root, path, name, REG_DWORD, &v, sizeof v);
    }
    // Asks the registry directly rather than through the store's reading functions, so a mistake
    // shared by its reading and writing cannot hide. A missing key, a missing value and another
    // type all give false.
    bool GetDword(HKEY root, std::u16string_view path, const wchar_t* name, DWORD& v)
    {
        DWORD size = sizeof v;
        DWORD type = 0;
        TRegKey key = RegOpen(root, path, RegReadAccess);
        return key && RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) ==
                          ERROR_SUCCESS && type == REG_DWORD;
    }

    std::u16string Key;
    HWND Wnd = nullptr;
};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(RegistryStore, AMissingKeyLeavesTheWindowAlone)
{
    const WINDOWPLACEMENT before = Placement();
    regstore::ReadPlacement(Wnd);
    EXPECT_TRUE(SameRect(Placement().rcNormalPosition, before.rcNormalPosition));
    // Applying the default show command would have made the window visible, so this also shows
    // that no defaults were used.
    EXPECT_FALSE(IsWindowVisible(Wnd));
    EXPECT_FALSE(RegOpen(HKEY_CURRENT_USER, Key, RegReadAccess)); // reading creates nothing
}

TEST_F(RegistryStore, AnEmptyKeyAppliesTheDefaults)
{
    // The returned handle closes at the end of the statement, but the key stays, without values.
    // That is the whole difference from a missing key.
    ASSERT_TRUE(RegCreate(HKEY_CURRENT_USER, Key, RegReadWriteAccess));
    regstore::ReadPlacement(Wnd);
    const WINDOWPLACEMENT wp = Placement();
    EXPECT_TRUE(SameRect(wp.rcNormalPosition, RECT{5, 5, 645, 485}));
    EXPECT_TRUE(IsWindowVisible(Wnd)); // show command 5
}

TEST_F(RegistryStore, PlacementRoundTripKeepsNegativeCoordinates)
{
    WINDOWPLACEMENT wp = Placement();
    wp.showCmd = SW_SHOWNORMAL;
    // Partly on the screen: the system moves a window that would lie wholly off it.
    wp.rcNormalPosition = RECT{-150, -40, 500, 560};
    ASSERT_TRUE(SetWindowPlacement(Wnd, &wp));
    regstore::WritePlacement(Wnd);

    DWORD left = 0;
    ASSERT_TRUE(GetDword(HKEY_CURRENT_USER, Key, L"WinNormPosLeft", left));
    // The stored form of -150: 2^32 - 150, which is 0xFFFFFFFF - 149.
    EXPECT_EQ(left, 0xFFFFFFFFu - 149u);
    DWORD count = 0;
    TRegKey key = RegOpen(HKEY_CURRENT_USER, Key, RegReadAccess);
    RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                     nullptr, nullptr);
    // One value for each entry of PlacementValues, and nothing besides.
    EXPECT_EQ(count, 10u);

    // Moves the window away first; otherwise a read that did nothing would pass.
    SetWindowPos(Wnd, nullptr, 10, 10, 100, 100, SWP_NOZORDER);
    regstore::ReadPlacement(Wnd);
    EXPECT_TRUE(SameRect(Placement().rcNormalPosition, RECT{-150, -40, 500, 560}));
}

TEST_F(RegistryStore, ARightEdgeNotRightOfTheLeftAppliesNothing)
{
    // With left at 300, the first case is a width of zero and the second a negative one. Both must
    // fail the strict comparison.
    for (DWORD right : {300u, 250u}) {
        SetDword(HKEY_CURRENT_USER, Key, L"WinNormPosLeft", 300);
        SetDword(HKEY_CURRENT_USER, Key, L"WinNormPosRight", right);
        const WINDOWPLACEMENT before = Placement();
        regstore::ReadPlacement(Wnd);
        EXPECT_TRUE(SameRect(Placement().rcNormalPosition, before.rcNormalPosition)) << right;
        EXPECT_FALSE(IsWindowVisible(Wnd));
    }
}

TEST_F(RegistryStore, AWronglyTypedValueReadsAsMissing)
{
    const wchar_t text[] = L"100";
    SetRaw(HKEY_CURRENT_USER, Key, L"WinNormPosLeft", REG_SZ, text, sizeof text);
    SetRaw(HKEY_CURRENT_USER, Key, L"WinFlags", REG_SZ, text, sizeof text);
    const unsigned char shortData[2] = {1, 2};
    SetRaw(HKEY_CURRENT_USER, Key, L"WinNormPosTop", REG_BINARY, shortData, sizeof shortData);
    // The one well-formed value here. It is applied next to three defaults in the rectangle, so a
    // bad value does not discard its neighbours.
    SetDword(HKEY_CURRENT_USER, Key, L"WinNormPosRight", 900);
    regstore::ReadPlacement(Wnd);
    EXPECT_TRUE(SameRect(Placement().rcNormalPosition, RECT{5, 5, 900, 485}));
}

TEST_F(RegistryStore, SubKeyVariants)
{
    WINDOWPLACEMENT wp = Placement();
    wp.rcNormalPosition = RECT{20, 30, 420, 330};
    SetWindowPlacement(Wnd, &wp);
    regstore::WritePlacementEx(u"Child", Wnd);
    DWORD v = 0;
    EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, Key + u"\\Child", L"WinNormPosTop", v));
    EXPECT_EQ(v, 30u);
    // The parent must not receive the values meant for the sub-key.
    EXPECT_FALSE(GetDword(HKEY_CURRENT_USER, Key, L"WinNormPosTop", v));

    SetWindowPos(Wnd, nullptr, 0, 0, 250, 150, SWP_NOZORDER);
    // There is no fallback to the parent key or to the defaults: the window keeps the rectangle
    // just set.
    regstore::ReadPlacementEx(u"Elsewhere", Wnd); // missing sub-key: nothing
    EXPECT_TRUE(SameRect(Placement().rcNormalPosition, RECT{0, 0, 250, 150}));
    regstore::ReadPlacementEx(u"Child", Wnd);
    EXPECT_TRUE(SameRect(Placement().rcNormalPosition, RECT{20, 30, 420, 330}));
}

TEST_F(RegistryStore, AnEmptyRegistryKeyStoresNoPlacementOrLanguage)
{
    regstore::SetKey(u"");
    regstore::WritePlacement(Wnd);
    regstore::WritePlacementEx(u"Sub", Wnd);
    regstore::WriteLanguage(lgGerman);
    DWORD v;
    // An empty path opens the root itself, which is where the values would have landed without the
    // store's check.
    EXPECT_FALSE(GetDword(HKEY_CURRENT_USER, u"", L"WinFlags", v));
    EXPECT_FALSE(GetDword(HKEY_CURRENT_USER, u"", L"Language", v));
    // This is the path that an empty key joined with "Sub" would give.
    EXPECT_FALSE(RegOpen(HKEY_CURRENT_USER, u"\\Sub", RegReadAccess));
    EXPECT_EQ(regstore::ReadLanguage(), lgEnglish);
}

TEST_F(RegistryStore, LanguageFromTheCurrentUserBeforeTheMachine)
{
    EXPECT_EQ(regstore::ReadLanguage(), lgEnglish);
    SetDword(HKEY_LOCAL_MACHINE, Key, L"Language", 7);
    EXPECT_EQ(regstore::ReadLanguage(), lgGerman);
    // A current-user key without the value still falls through.
    ASSERT_TRUE(RegCreate(HKEY_CURRENT_USER, Key, RegReadWriteAccess));
    EXPECT_EQ(regstore::ReadLanguage(), lgGerman);
    SetDword(HKEY_CURRENT_USER, Key, L"Language", 12);
    EXPECT_EQ(regstore::ReadLanguage(), lgFrench);
    // The machine still holds 7, yet the result is English and not German: a number found for the
    // user ends the search.
    SetDword(HKEY_CURRENT_USER, Key, L"Language", 3);
    EXPECT_EQ(regstore::ReadLanguage(), lgEnglish);

    regstore::WriteLanguage(lgRussian);
    DWORD v = 0;
    ASSERT_TRUE(GetDword(HKEY_CURRENT_USER, Key, L"Language", v));
    EXPECT_EQ(v, 25u);
    ASSERT_TRUE(GetDword(HKEY_LOCAL_MACHINE, Key, L"Language", v));
    EXPECT_EQ(v, 7u); // the machine's value is never written
    EXPECT_EQ(regstore::ReadLanguage(), lgRussian);
}

TEST_F(RegistryStore, OptionsOfTheFourTypes)
{
    const HKEY cu = HKEY_CURRENT_USER;
    // Absent, also without the Options key.
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"B", true), true);
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"I", std::int32_t{-3}), -3);
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"F", 2.5), 2.5);
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"S", std::u16string(u"dflt")), u"dflt");

    regstore::WriteOptionEx(cu, u"B", false);
    regstore::WriteOptionEx(cu, u"I", std::int32_t{-123456});
    // 0.1 has no exact binary form, but all eight bytes are kept, so comparing for equality is
    // sound.
    regstore::WriteOptionEx(cu, u"F", 0.1);
    regstore::WriteOptionEx(cu, u"S", std::u16string_view(u"Gr\u00FC\u00DFe"));
    // Read back below with the default "x", to tell a stored empty string from a missing one.
    regstore::WriteOptionEx(cu, u"E", std::u16string_view(u""));
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"B", true), false);
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"I", std::int32_t{0}), -123456);
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"F", 0.0), 0.1);
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"S", std::u16string()), u"Gr\u00FC\u00DFe");
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"E", std::u16string(u"x")), u"");

    const std::u16string options = Key + u"\\Options";
    SetDword(cu, options, L"B", 1);
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"B", false), true);
    // The size passed on covers the inner nul and "tail", so the stored data goes on past the
    // point where reading must stop. The variable's name must come back unexpanded.
    const wchar_t expand[] = L"%TEMP%\\x\0tail";
    SetRaw(cu, options, L"S", REG_EXPAND_SZ, expand, sizeof expand);
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"S", std::u16string()), u"%TEMP%\\x");
    // Four bytes with no nul: both letters must survive.
    const wchar_t unterminated[] = {L'a', L'b'};
    SetRaw(cu, options, L"S", REG_SZ, unterminated, sizeof unterminated);
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"S", std::u16string()), u"ab");
}

TEST_F(RegistryStore, WronglyTypedOptionsReadAsMissing)
{
    const HKEY cu = HKEY_CURRENT_USER;
    const std::u16string options = Key + u"\\Options";
    // The right registry type with the wrong size, four bytes instead of eight.
    const float single = 0.5f;
    SetRaw(cu, options, L"F", REG_BINARY, &single, sizeof single);
    const wchar_t text[] = L"7";
    SetRaw(cu, options, L"I", REG_SZ, text, sizeof text);
    SetDword(cu, options, L"S", 7);
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"F", 1.5), 1.5);
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"I", std::int32_t{9}), 9);
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"S", std::u16string(u"d")), u"d");
    EXPECT_EQ(regstore::ReadOptionEx(cu, u"I", true), true);
}

TEST_F(RegistryStore, OptionsOutsideTheirRangeReadAsTheDefault)
{
    const HKEY cu = HKEY_CURRENT_USER;
    const std::u16string options = Key + u"\\Options";
    // As signed numbers the last two rows are -1 and the lowest 32-bit value, so they fall below
    // the range, while 4, 7 and 99 lie above it.
    const struct {
        DWORD Stored;
        bool AsBoolean;             // read with the default false
        std::int32_t InZeroToThree; // read with the default 2
    } cases[] = {
        {0, false, 0}, {1, true, 1}, {3, false, 3}, {4, false, 2}, {7, false, 2}, {99, false, 2},
        {0xFFFFFFFF, false, 2}, {0x80000000, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        SetDword(cu, options, L"V", c.Stored);
        EXPECT_EQ(regstore::ReadOptionEx(cu, u"V", false), c.AsBoolean);
        // For numbers above 1 the default is now true and must come back as true. Together with
        // the line before, this shows that the default is returned and not a fixed false.
        EXPECT_EQ(regstore::ReadOptionEx(cu, u"V", c.Stored > 1 ? true : false), c.Stored > 1 || c.AsBoolean);
        EXPECT_EQ(regstore::ReadOptionEx(cu, u"V", std::int32_t{2}, 0, 3), c.InZeroToThree);
    }
}

TEST_F(RegistryStore, OptionsBelowAnotherRootAndWithAnEmptyKey)
{
    regstore::WriteOptionEx(HKEY_LOCAL_MACHINE, u"I", std::int32_t{42});
    EXPECT_EQ(regstore::ReadOptionEx(HKEY_LOCAL_MACHINE, u"I", std::int32_t{0}), 42);
    // The value written below the machine's root must not show up below the user's.
    EXPECT_EQ(regstore::ReadOptionEx(HKEY_CURRENT_USER, u"I", std::int32_t{0}), 0);

    // With no key path the options lie in "Options" right below the root;
    // an open test key stands in for the root.
    TRegKey root = RegCreate(HKEY_CURRENT_USER, Key, RegReadWriteAccess);
    ASSERT_TRUE(root);
    regstore::SetKey(u"");
    // The path is now just "Options", relative to the open key, so the value ends up in the test
    // key's own Options, where TearDown removes it.
    regstore::WriteOptionEx(root.get(), u"I", std::int32_t{7});
    regstore::SetKey(Key);
    DWORD v = 0;
    // Looks the value up by its full path from HKEY_CURRENT_USER, which proves where it was
    // stored.
    EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, Key + u"\\Options", L"I", v));
    EXPECT_EQ(v, 7u);
}

} // namespace
} // namespace zw
