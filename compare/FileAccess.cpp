/*
 * Builds the German messages for a file that cannot be opened or created: the quoted path, then
 * the caller's reason appended unchanged.
 */
#include "FileAccess.h"

namespace zw {

std::u16string OpenErrorText(std::u16string_view path, std::u16string_view reason)
{
    std::u16string s = u"Datei \"";
    s += path;
    s += u"\" kann nicht geöffnet werden. ";
    s += reason;
    return s;
}

std::u16string CreateErrorText(std::u16string_view path, std::u16string_view reason)
{
    std::u16string s = u"Datei \"";
    s += path;
    s += u"\" kann nicht erstellt werden. ";
    s += reason;
    return s;
}

} // namespace zw
