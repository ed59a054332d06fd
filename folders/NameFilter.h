#pragma once
// Which entries of two trees are compared: exclude and include patterns on
// names and paths, with the rules of a .gitignore file.
//
// A pattern is a shell pattern ("*" and "?" within one name, "[a-z]", "\"
// before a character taken as it stands) with the rules of .gitignore:
//   *.obj            a name at any depth (diff's -x matches names so)
//   build/           a trailing "/": folders only
//   doc/*.html       a "/" elsewhere: a path from the tree's top ("/x" too)
//   **/node_modules  "**" in a path: any number of folders, none included
//   !keep.obj        in a list of rules: takes back an earlier exclusion
// Of the rules that match an entry the last decides; an excluded folder's
// contents are never looked at. Names are matched as the file system tells
// them apart: exactly on Linux, in any letter case on Windows.

#include <string>
#include <string_view>
#include <vector>

namespace zw {

class TNameFilter {
public:
    void Exclude(std::u16string_view pattern);
    // With any include pattern, a file is compared only when one matches it
    // (folders are always walked, their files filtered).
    void Include(std::u16string_view pattern);
    // Rule lines as a .gitignore or diff's --exclude-from file holds them:
    // blank lines and "#" comments are skipped, trailing blanks dropped
    // ("\ " keeps one), "!" takes back.
    void ExcludeLines(std::string_view bytes);

    // relative: the entry's path from the tree's top, names joined by "/".
    bool Excluded(std::u16string_view relative, bool folder) const;
    bool Empty() const { return FExcluded.empty() && FIncluded.empty(); }

private:
    struct TRule {
        std::u16string Glob;
        bool FoldersOnly = false;
        bool Anchored = false;  // matched against the whole relative path
        bool Negated = false;
    };
    static TRule Parse(std::u16string_view pattern, bool negatable);
    static bool Matches(const TRule& rule, std::u16string_view relative, bool folder);
    std::vector<TRule> FExcluded;
    std::vector<TRule> FIncluded;
};

// A shell pattern against a text: "*" and "?" stop at "/", "**" does not.
bool GlobMatches(std::u16string_view pattern, std::u16string_view text, bool ignoreCase);

} // namespace zw
