#include "FileAccess.h"

namespace zw {

std::string ReadFileBytes(const std::u16string& path)
{
    TFileReader file(path);
    std::string bytes;
    size_t got = 0;
    bytes.resize(static_cast<size_t>(file.Size()));
    for (;;) {
        if (got == bytes.size())
            bytes.resize(got + 65536);
        const size_t n = file.Read(bytes.data() + got, bytes.size() - got);
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    return bytes;
}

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
