/*
 * Keeps the folder comparison's filters as four values under HKEY_CURRENT_USER, each pattern list
 * joined into one text and each switch as a boolean.
 */
#include "FolderFilters_win.h"

#include "formmanager/Registry_win.h"

namespace zw {

namespace {

// Reading and writing share these names; after a rename, what users have stored under the old name
// would no longer be found.
constexpr std::u16string_view kIncludeValue = u"FolderInclude";  // patterns joined by ";"
constexpr std::u16string_view kExcludeValue = u"FolderExclude";
constexpr std::u16string_view kHideIdenticalValue = u"FolderHideIdentical";
constexpr std::u16string_view kGitIgnoreValue = u"FolderGitIgnore";

} // namespace

TFolderFilters ReadFolderFilters()
{
    TFolderFilters f;
    f.Include = SplitPatterns(regstore::ReadOptionEx(HKEY_CURRENT_USER, kIncludeValue, std::u16string()));
    f.Exclude = SplitPatterns(regstore::ReadOptionEx(HKEY_CURRENT_USER, kExcludeValue, std::u16string()));
    f.HideIdentical = regstore::ReadOptionEx(HKEY_CURRENT_USER, kHideIdenticalValue, false);
    f.GitIgnore = regstore::ReadOptionEx(HKEY_CURRENT_USER, kGitIgnoreValue, false);
    return f;
}

void WriteFolderFilters(const TFolderFilters& f)
{
    // The view points into the temporary string JoinPatterns returns, which lives until the end of
    // this statement and so outlasts the call.
    regstore::WriteOptionEx(HKEY_CURRENT_USER, kIncludeValue, std::u16string_view(JoinPatterns(f.Include)));
    regstore::WriteOptionEx(HKEY_CURRENT_USER, kExcludeValue, std::u16string_view(JoinPatterns(f.Exclude)));
    regstore::WriteOptionEx(HKEY_CURRENT_USER, kHideIdenticalValue, f.HideIdentical);
    regstore::WriteOptionEx(HKEY_CURRENT_USER, kGitIgnoreValue, f.GitIgnore);
}

} // namespace zw
