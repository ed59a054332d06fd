#pragma once
// The filters a folder comparison keeps between runs: which names are
// compared (include and exclude patterns, NameFilter's rules), whether pairs
// that are identical are hidden, and whether each tree's own .gitignore at
// its top adds its rules.

#include "NameFilter.h"

#include <string>
#include <string_view>
#include <vector>

namespace zw {

struct TFolderFilters {
    std::vector<std::u16string> Include;
    std::vector<std::u16string> Exclude;
    bool HideIdentical = false;
    bool GitIgnore = false;
    friend bool operator==(const TFolderFilters&, const TFolderFilters&) = default;
};

// A list of patterns as a user types it and the registry keeps it: split at
// ";" with blanks around each pattern dropped, empty ones skipped.
std::vector<std::u16string> SplitPatterns(std::u16string_view text);
std::u16string JoinPatterns(const std::vector<std::u16string>& patterns);

// The filter of the tree at top: the patterns, then, on request, the rules
// of top/.gitignore (a file that cannot be read adds none).
TNameFilter SideFilter(const TFolderFilters& filters, const std::u16string& top);

} // namespace zw
