/*
 * Checks the language and user level tables without any window or library. The expected values are
 * written out again here, so reordering an enum or a table row makes a test fail. The remaining
 * tests cover values outside the tables, the clamping of tags, the access rule and the wiping of
 * strings.
 */
#include "locale/Languages.h"
#include "locale/UserLevels.h"

#include <gtest/gtest.h>

#include <string>

namespace zw {
namespace {

TEST(Languages, LibraryNamesAndRegistryIdentifiersFollowTheOrdinals)
{
    struct Row {
        TLanguage Language;
        int Ordinal;
        std::u16string_view Library;
        std::uint32_t Id;
    };
    const Row rows[] = {
        {lgEnglish, 0, u"lgeng.dll", 9},  {lgGerman, 1, u"lgger.dll", 7},   {lgFrench, 2, u"lgfre.dll", 12},
        {lgItalian, 3, u"lgita.dll", 16}, {lgSpanish, 4, u"lgspa.dll", 10}, {lgRussian, 5, u"lgrus.dll", 25},
        {lgJapanese, 6, u"lgjap.dll", 17}, {lgChinese, 7, u"lgchi.dll", 4},
    };
    for (const Row& r : rows) {
        // The ordinals are fixed here because the lookup table is indexed by them.
        EXPECT_EQ(static_cast<int>(r.Language), r.Ordinal);
        EXPECT_EQ(LanguageLibraryName(r.Language), r.Library);
        EXPECT_EQ(LanguageToRegistryId(r.Language), r.Id);
        // The way back works only while no two languages share an identifier.
        EXPECT_EQ(LanguageFromRegistryId(r.Id), r.Language);
    }
}

TEST(Languages, UnknownValuesFallBackToEnglish)
{
    // Values in the gaps beside real identifiers, such as 8 between 7 and 9 or 26 just after 25,
    // plus both ends of the range.
    for (std::uint32_t id : {0u, 3u, 5u, 8u, 26u, 0xFFFFFFFFu})
        EXPECT_EQ(LanguageFromRegistryId(id), lgEnglish) << id;
    // 8 is the first value past the last language, and -1 covers the lower bound.
    EXPECT_EQ(LanguageLibraryName(static_cast<TLanguage>(8)), u"lgeng.dll");
    EXPECT_EQ(LanguageLibraryName(static_cast<TLanguage>(-1)), u"lgeng.dll");
    EXPECT_EQ(LanguageToRegistryId(static_cast<TLanguage>(42)), 9u);
}

TEST(UserLevels, NamesAreExactAndCaseSensitive)
{
    const std::u16string_view names[] = {u"Admin", u"LocalAdmin", u"AdminUser", u"StandardUser", u"SimpleUser"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(LevelName(static_cast<TUserLevel>(i)), names[i]);
        // Each name must lead back to the level it came from.
        EXPECT_EQ(LevelFromName(names[i]), static_cast<TUserLevel>(i));
    }
    // Neither case nor surrounding blanks are adjusted before the comparison. The conversion to
    // std::string only makes the name printable when a check fails.
    for (std::u16string_view other : {u"standarduser", u" StandardUser", u"StandardUser ", u"", u"Guest"})
        EXPECT_EQ(LevelFromName(other), ulAdmin) << std::string(other.begin(), other.end());
}

TEST(UserLevels, NumbersOutsideOneToFourAreAdmin)
{
    EXPECT_EQ(LevelFromNumber(3), ulStandardUser);
    EXPECT_EQ(LevelFromNumber(4), ulSimpleUser);
    EXPECT_EQ(LevelFromNumber(1), ulLocalAdmin);
    // 0 is the number of ulAdmin itself, while 5 is the first number past the last level; both
    // give the same result.
    for (std::int64_t n : {0, 5, -1, 1000})
        EXPECT_EQ(LevelFromNumber(n), ulAdmin) << n;
    EXPECT_EQ(LevelToNumber(ulSimpleUser), 4);
}

TEST(UserLevels, AccessRuleEnablesLessPrivilegedRequirements)
{
    // Required ulStandardUser: usable by everybody but the simple user.
    EXPECT_TRUE(LevelAllows(ulStandardUser, ulAdmin));
    EXPECT_TRUE(LevelAllows(ulStandardUser, ulAdminUser));
    EXPECT_TRUE(LevelAllows(ulStandardUser, ulStandardUser));
    EXPECT_FALSE(LevelAllows(ulStandardUser, ulSimpleUser));
    // Both ends of the rule: a requirement of 0 admits the administrator alone, and a requirement
    // of 4 admits even the simple user.
    EXPECT_TRUE(LevelAllows(ulAdmin, ulAdmin));
    EXPECT_FALSE(LevelAllows(ulAdmin, ulLocalAdmin));
    EXPECT_TRUE(LevelAllows(ulSimpleUser, ulSimpleUser));
}

TEST(UserLevels, TagsAreClampedToTheLevelRange)
{
    // 9 is cut to 4 and -2 raised to 0, while 3 lies in the range and stays.
    EXPECT_EQ(LevelNumberFromTag(9), 4);
    EXPECT_EQ(LevelNumberFromTag(-2), 0);
    EXPECT_EQ(LevelNumberFromTag(3), 3);
}

TEST(UserLevels, WipeClearsTheWholeBuffer)
{
    // Forty characters are too long for the string's internal storage in the common libraries, so
    // the text lies in a heap buffer.
    std::u16string secret(40, u'x');
    secret = u"short"; // the tail of the longer value stays in the buffer
    const char16_t* buffer = secret.data();
    const size_t capacity = secret.capacity();
    WipeString(secret);
    EXPECT_TRUE(secret.empty());
    // The loop reads through the old pointer, so it may run only if wiping did not reallocate.
    ASSERT_EQ(secret.data(), buffer);
    // Runs to the capacity, not the length, because the leftovers of the longer value lie past the
    // end of "short".
    for (size_t i = 0; i < capacity; ++i)
        EXPECT_EQ(buffer[i], u'\0') << i;
}

} // namespace
} // namespace zw
