/*
 * Decides from an entry's relative path whether it is left out of a comparison. Each pattern is
 * parsed once into a rule, its slashes and "!" turned into flags and the rest kept as a glob.
 * Excluded runs a path through the exclude rules in the order they were added, then, for files,
 * through the include rules. Each test ends in GlobMatches, which works through pattern and text
 * together and calls itself where a star leaves a choice.
 */
#include "NameFilter.h"

#include "base/Unicode.h"

namespace zw {

namespace {

#ifdef _WIN32
constexpr bool kIgnoreCase = true;
#else
constexpr bool kIgnoreCase = false;
#endif

char16_t Folded(char16_t c, bool ignoreCase)
{
    // Only the letters A to Z are folded; other characters, accented letters among them, compare
    // exactly.
    return ignoreCase && c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// "[...]" at the start of p against c: whether it matches, and the length
// of the class; 0 when the bracket is not closed (then it is a character).
size_t ClassMatch(std::u16string_view p, char16_t c, bool ignoreCase, bool& matched)
{
    size_t i = 1;
    bool negated = false;
    if (i < p.size() && (p[i] == u'!' || p[i] == u'^')) {
        negated = true;
        ++i;
    }
    bool any = false;
    bool first = true;
    for (; i < p.size(); ++i) {
        // A "]" in first place, also after "!" or "^", is a member and does not close the class:
        // "[]a]" matches "]" or "a".
        if (p[i] == u']' && !first) {
            // Even a negated class refuses "/", so "[!a]" cannot step from one name into the next.
            matched = any != negated && c != u'/';
            return i + 1;
        }
        first = false;
        char16_t low = p[i];
        if (low == u'\\' && i + 1 < p.size())
            low = p[++i];
        char16_t high = low;
        // A "-" just before the closing "]" is no range: "[a-]" matches "a" or "-".
        if (i + 2 < p.size() && p[i + 1] == u'-' && p[i + 2] != u']') {
            high = p[i + 2];
            i += 2;
            if (high == u'\\' && i + 1 < p.size())
                high = p[++i];
        }
        const char16_t f = Folded(c, ignoreCase);
        if ((c >= low && c <= high) || (f >= Folded(low, ignoreCase) && f <= Folded(high, ignoreCase)))
            any = true;
    }
    return 0;
}

} // namespace

// p and s shrink from the front as characters match; a star tries the rest of the pattern at each
// place it may end, the shortest stretch first.
bool GlobMatches(std::u16string_view p, std::u16string_view s, bool ignoreCase)
{
    while (!p.empty()) {
        if (p.starts_with(u"**")) {
            std::u16string_view rest = p.substr(2);
            if (rest.starts_with(u'/')) {
                // Any number of whole folders, none included.
                rest.remove_prefix(1);
                if (GlobMatches(rest, s, ignoreCase))
                    return true;
                for (size_t i = 0; i < s.size(); ++i)
                    if (s[i] == u'/' && GlobMatches(rest, s.substr(i + 1), ignoreCase))
                        return true;
                return false;
            }
            for (size_t i = 0; i <= s.size(); ++i)
                if (GlobMatches(rest, s.substr(i), ignoreCase))
                    return true;
            return false;
        }
        if (p[0] == u'*') {
            const std::u16string_view rest = p.substr(1);
            for (size_t i = 0; i <= s.size(); ++i) {
                if (GlobMatches(rest, s.substr(i), ignoreCase))
                    return true;
                if (i < s.size() && s[i] == u'/')
                    return false;
            }
            return false;
        }
        // Stars may match nothing and are dealt with above; whatever is left in p needs a
        // character of s.
        if (s.empty())
            return false;
        if (p[0] == u'?') {
            if (s[0] == u'/')
                return false;
            p.remove_prefix(1);
        } else if (p[0] == u'[') {
            bool matched = false;
            if (const size_t n = ClassMatch(p, s[0], ignoreCase, matched); n > 0) {
                if (!matched)
                    return false;
                p.remove_prefix(n);
            } else {
                if (s[0] != u'[')
                    return false;
                p.remove_prefix(1);
            }
        } else {
            // A backslash that ends the pattern has nothing to escape and stands for itself.
            if (p[0] == u'\\' && p.size() > 1)
                p.remove_prefix(1);
            if (Folded(p[0], ignoreCase) != Folded(s[0], ignoreCase))
                return false;
            p.remove_prefix(1);
        }
        s.remove_prefix(1);
    }
    return s.empty();
}

TNameFilter::TRule TNameFilter::Parse(std::u16string_view pattern, bool negatable)
{
    TRule rule;
    if (negatable && pattern.starts_with(u'!')) {
        rule.Negated = true;
        pattern.remove_prefix(1);
    }
    if (pattern.size() > 1 && pattern.ends_with(u'/')) {
        rule.FoldersOnly = true;
        while (pattern.size() > 1 && pattern.ends_with(u'/'))
            pattern.remove_suffix(1);
    }
    // Looked for after trailing slashes are gone and before a leading one is dropped: "build/"
    // stays a name at any depth, while "/x" is anchored with the glob "x".
    rule.Anchored = pattern.find(u'/') != std::u16string_view::npos;
    if (pattern.starts_with(u'/'))
        pattern.remove_prefix(1);
    rule.Glob = pattern;
    return rule;
}

bool TNameFilter::Matches(const TRule& rule, std::u16string_view relative, bool folder)
{
    if (rule.FoldersOnly && !folder)
        return false;
    if (rule.Anchored)
        return GlobMatches(rule.Glob, relative, kIgnoreCase);
    // An unanchored rule sees the last name only: for "src/a.obj" the glob "*.obj" is tried on
    // "a.obj".
    const size_t slash = relative.rfind(u'/');
    const std::u16string_view name = slash == std::u16string_view::npos ? relative : relative.substr(slash + 1);
    return GlobMatches(rule.Glob, name, kIgnoreCase);
}

void TNameFilter::Exclude(std::u16string_view pattern)
{
    // Not negatable: a leading "!" stays part of the glob here.
    if (!pattern.empty())
        FExcluded.push_back(Parse(pattern, false));
}

void TNameFilter::Include(std::u16string_view pattern)
{
    if (!pattern.empty())
        FIncluded.push_back(Parse(pattern, false));
}

void TNameFilter::ExcludeLines(std::string_view bytes)
{
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        // The "\r" of a Windows line end goes first, else it would hide the trailing blanks from
        // the loop below.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        while (line.ends_with(' ') && !line.ends_with("\\ "))
            line.remove_suffix(1);
        // A line starting with "\#" gets past this test, and the glob then takes the "#" as it
        // stands.
        if (line.empty() || line.starts_with('#'))
            continue;
        FExcluded.push_back(Parse(FileNameFromBytes(line), true));
    }
}

bool TNameFilter::Excluded(std::u16string_view relative, bool folder) const
{
    bool excluded = false;
    // No early exit, since a later rule may reverse an earlier one: with "*.obj" then "!keep.obj",
    // keep.obj is excluded by the first and taken back by the second.
    for (const TRule& rule : FExcluded)
        if (Matches(rule, relative, folder))
            excluded = !rule.Negated;
    // Folders skip the include rules: with only "*.cpp" included, a folder "src" must still be
    // walked to reach its files.
    if (excluded || folder || FIncluded.empty())
        return excluded;
    for (const TRule& rule : FIncluded)
        if (Matches(rule, relative, folder))
            return false;
    return true;
}

} // namespace zw
