#pragma once
// The name of the temporary file a safe write goes to before it replaces its
// target, in the target's folder:
//   .<target's name>.zwilix-partial-<process id>-<count>
// One left behind by a process that was killed outright says what it is and
// whose it was; the next write to the same target removes it once that
// process has ended.

#include <string>
#include <string_view>

namespace zw {

inline constexpr std::string_view kPartialTag = ".zwilix-partial-";

// ".<name>.zwilix-partial-": what every temporary of a target with that file
// name (no folder) begins with. A long name is cut so that the whole stays
// within the 255 units that file systems allow a name.
template <class Char>
std::basic_string<Char> PartialPrefix(std::basic_string_view<Char> name)
{
    constexpr size_t kMostKept = 200;
    std::basic_string<Char> prefix(1, Char('.'));
    prefix.append(name.substr(0, kMostKept));
    for (const char c : kPartialTag)
        prefix.push_back(Char(c));
    return prefix;
}

// The process id in what follows the prefix of a temporary's name
// ("<process id>-<count>"); 0 when it is not of that form, as in a name
// that only looks like a temporary's.
template <class Char>
unsigned long PartialOwner(std::basic_string_view<Char> rest)
{
    auto digits = [](std::basic_string_view<Char> s) {
        if (s.empty() || s.size() > 10)
            return false;
        for (const Char c : s)
            if (c < Char('0') || c > Char('9'))
                return false;
        return true;
    };
    const size_t dash = rest.find(Char('-'));
    if (dash == rest.npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)))
        return 0;
    unsigned long id = 0;
    for (const Char c : rest.substr(0, dash))
        id = id * 10 + static_cast<unsigned long>(c - Char('0'));
    return id;
}

} // namespace zw
