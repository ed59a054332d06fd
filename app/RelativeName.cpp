/*
 * Gives a path as a name below a folder, with forward slashes, or returns the path unchanged when
 * it does not lie below that folder.
 */
#include "app/RelativeName.h"

#include <algorithm>

namespace zw {

namespace {

bool Separator(char16_t c) { return c == u'\\' || c == u'/'; }

char16_t Folded(char16_t c)
{
    if (Separator(c))
        return u'/';
    // Only A to Z are folded, so other letters must match in case.
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

} // namespace

std::u16string NameRelativeTo(const std::u16string& path, const std::u16string& folder)
{
    size_t length = folder.size();
    while (length > 0 && Separator(folder[length - 1]))
        --length;
    // The separator must follow the folder directly, so "C:\work" does not match "C:\workshop\a",
    // and at least one character must come after it.
    if (length == 0 || path.size() <= length + 1 || !Separator(path[length]))
        return path;
    for (size_t i = 0; i < length; ++i)
        if (Folded(path[i]) != Folded(folder[i]))
            return path;
    std::u16string rest = path.substr(length + 1);
    // Going up out of the folder is no name below it (and patch refuses it).
    if (rest.empty() || Separator(rest.front()) || rest.find(u"..") != std::u16string::npos)
        return path;
    std::replace(rest.begin(), rest.end(), u'\\', u'/');
    return rest;
}

} // namespace zw
