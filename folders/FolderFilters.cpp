/*
 * Turns the patterns a user typed into lists and back, and builds one tree's name filter from
 * them. SideFilter loads a TNameFilter with the exclude and include lists, then with the rules in
 * the tree's own .gitignore when that is asked for.
 */
#include "FolderFilters.h"

#include "TreeCompare.h"
#include "base/Exception.h"
#include "text/FileAccess.h"

namespace zw {

std::vector<std::u16string> SplitPatterns(std::u16string_view text)
{
    // " *.obj ; ;build/" gives "*.obj" and "build/": the blank piece trims down to a == b and is
    // skipped.
    std::vector<std::u16string> patterns;
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u';', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        size_t a = start, b = end;
        while (a < b && blank(text[a]))
            ++a;
        while (b > a && blank(text[b - 1]))
            --b;
        if (b > a)
            patterns.emplace_back(text.substr(a, b - a));
        // After the last piece end is text.size(), so start passes it and the loop ends.
        start = end + 1;
    }
    return patterns;
}

std::u16string JoinPatterns(const std::vector<std::u16string>& patterns)
{
    std::u16string text;
    for (const std::u16string& p : patterns) {
        if (!text.empty())
            text += u";";
        text += p;
    }
    return text;
}

TNameFilter SideFilter(const TFolderFilters& filters, const std::u16string& top)
{
    TNameFilter filter;
    for (const std::u16string& p : filters.Exclude)
        filter.Exclude(p);
    for (const std::u16string& p : filters.Include)
        filter.Include(p);
    if (filters.GitIgnore) {
        // Added after the Exclude patterns: the last matching rule decides, so a "!" line here can
        // take back one of them.
        const std::u16string rules = PathOf(top, u".gitignore");
        if (FileExists(rules)) {
            try {
                filter.ExcludeLines(ReadFileBytes(rules));
            } catch (const Exception&) {
                // Rules that cannot be read filter nothing; the tree is still compared.
            }
        }
    }
    return filter;
}

} // namespace zw
