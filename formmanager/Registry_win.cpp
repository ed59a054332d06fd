/*
 * Moves window placement, language and named options between memory and the registry. A public
 * call builds its path from the string SetKey stored, gets an owning handle from RegOpen or
 * RegCreate, and passes numbers through QueryDword and SetDword; doubles and strings go to the
 * registry functions directly. Placement and language calls stop early when the path is empty,
 * while option calls carry on below the root. The path is shared by the whole process without a
 * lock, so SetKey must come before the calls that rely on it and must not run alongside them.
 */
#include "Registry_win.h"

#include <cstring>
#include <optional>
#include <vector>

namespace zw {

namespace {

// Relies on wchar_t being 16 bits wide on Windows. The copy also supplies the terminating nul that
// the registry functions need and a string_view does not promise.
std::wstring Wide(std::u16string_view s) { return std::wstring(reinterpret_cast<const wchar_t*>(s.data()), s.size()); }

std::optional<DWORD> QueryDword(HKEY key, std::u16string_view name)
{
    const std::wstring n = Wide(name);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    // The size goes in as the buffer's room and comes back as the data's length. A longer value
    // fails the call; a shorter one, or four bytes of another type, gets through it and is turned
    // away by the checks that follow.
    if (RegQueryValueExW(key, n.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return std::nullopt;
    return value;
}

void SetDword(HKEY key, std::u16string_view name, DWORD value)
{
    const std::wstring n = Wide(name);
    RegSetValueExW(key, n.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

std::u16string OptionsPath()
{
    const std::u16string& key = regstore::Key();
    // Joining an empty path would put a backslash in front of "Options", so that case is handled
    // apart.
    return key.empty() ? std::u16string(u"Options") : key + u"\\Options";
}

std::u16string SubKeyPath(std::u16string_view subKey) { return regstore::Key() + u"\\" + std::u16string(subKey); }

void ReadPlacementFrom(std::u16string_view path, HWND wnd)
{
    TRegKey key = RegOpen(HKEY_CURRENT_USER, path, RegReadAccess);
    if (!key)
        return;
    std::int32_t v[10];
    for (int i = 0; i < 10; ++i) {
        const std::optional<DWORD> stored = QueryDword(key.get(), regstore::PlacementValues[i].Name);
        // Each missing value takes its own default, so a partly filled key still gives ten
        // numbers. The cast restores the sign: 0xFFFFFF6A becomes -150.
        v[i] = stored ? static_cast<std::int32_t>(*stored) : regstore::PlacementValues[i].Default;
    }
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    wp.flags = static_cast<UINT>(v[0]);
    wp.showCmd = static_cast<UINT>(v[1]);
    wp.ptMinPosition = POINT{v[2], v[3]};
    wp.ptMaxPosition = POINT{v[4], v[5]};
    wp.rcNormalPosition = RECT{v[6], v[7], v[8], v[9]};
    // The check sees the defaults too: a stored left of 700 with no stored right meets the default
    // 645, and nothing is applied, not even the show command.
    if (wp.rcNormalPosition.left < wp.rcNormalPosition.right)
        SetWindowPlacement(wnd, &wp);
}

void WritePlacementTo(std::u16string_view path, HWND wnd)
{
    TRegKey key = RegCreate(HKEY_CURRENT_USER, path, RegReadWriteAccess);
    if (!key)
        return;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if (!GetWindowPlacement(wnd, &wp))
        return;
    // Must follow the order of PlacementValues, as must the indices in ReadPlacementFrom: position
    // alone ties a number to its value name.
    const std::int32_t v[10] = {
        static_cast<std::int32_t>(wp.flags), static_cast<std::int32_t>(wp.showCmd),
        wp.ptMinPosition.x, wp.ptMinPosition.y, wp.ptMaxPosition.x, wp.ptMaxPosition.y,
        wp.rcNormalPosition.left, wp.rcNormalPosition.top, wp.rcNormalPosition.right, wp.rcNormalPosition.bottom,
    };
    for (int i = 0; i < 10; ++i)
        SetDword(key.get(), regstore::PlacementValues[i].Name, static_cast<DWORD>(v[i]));
}

std::optional<TLanguage> LanguageBelow(HKEY root)
{
    TRegKey key = RegOpen(root, regstore::Key(), RegReadAccess);
    if (!key)
        return std::nullopt;
    const std::optional<DWORD> id = QueryDword(key.get(), u"Language");
    if (!id)
        return std::nullopt;
    return LanguageFromRegistryId(*id);
}

TRegKey OpenOptionsForReading(HKEY root) { return RegOpen(root, OptionsPath(), RegReadAccess); }
TRegKey OpenOptionsForWriting(HKEY root) { return RegCreate(root, OptionsPath(), RegWriteAccess); }

} // namespace

TRegKey RegOpen(HKEY root, std::u16string_view path, REGSAM access)
{
    const std::wstring p = Wide(path);
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, p.c_str(), 0, access, &key) != ERROR_SUCCESS)
        return nullptr;
    return TRegKey(key);
}

TRegKey RegCreate(HKEY root, std::u16string_view path, REGSAM access)
{
    const std::wstring p = Wide(path);
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, p.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return nullptr;
    return TRegKey(key);
}

namespace regstore {

namespace {
// Built on first use, so code running during static initialisation can already call Key or SetKey.
// Key hands out a reference to this very string, so a later SetKey changes what its holder sees.
std::u16string& KeyStorage()
{
    static std::u16string key;
    return key;
}
} // namespace

const std::u16string& Key() { return KeyStorage(); }
void SetKey(std::u16string key) { KeyStorage() = std::move(key); }

// The default edges 5 and 645 pass the check of left against right, so a key without values still
// gives a rectangle of 640 by 480.
const TPlacementValue PlacementValues[10] = {
    {u"WinFlags", 2},         {u"WinShowCmd", 5},      {u"WinMinPosX", -1},     {u"WinMinPosY", -1},
    {u"WinMaxPosX", -1},      {u"WinMaxPosY", -1},     {u"WinNormPosLeft", 5},  {u"WinNormPosTop", 5},
    {u"WinNormPosRight", 645}, {u"WinNormPosBottom", 485},
};

void ReadPlacement(HWND wnd)
{
    // An empty path would open HKEY_CURRENT_USER itself and read the values there.
    if (!Key().empty())
        ReadPlacementFrom(Key(), wnd);
}

void WritePlacement(HWND wnd)
{
    if (!Key().empty())
        WritePlacementTo(Key(), wnd);
}

void ReadPlacementEx(std::u16string_view subKey, HWND wnd)
{
    if (!Key().empty())
        ReadPlacementFrom(SubKeyPath(subKey), wnd);
}

void WritePlacementEx(std::u16string_view subKey, HWND wnd)
{
    if (!Key().empty())
        WritePlacementTo(SubKeyPath(subKey), wnd);
}

TLanguage ReadLanguage()
{
    if (Key().empty())
        return lgEnglish;
    if (auto language = LanguageBelow(HKEY_CURRENT_USER))
        return *language;
    if (auto language = LanguageBelow(HKEY_LOCAL_MACHINE))
        return *language;
    return lgEnglish;
}

void WriteLanguage(TLanguage language)
{
    if (Key().empty())
        return;
    if (TRegKey key = RegCreate(HKEY_CURRENT_USER, Key(), RegReadWriteAccess))
        SetDword(key.get(), u"Language", LanguageToRegistryId(language));
}

bool ReadOptionEx(HKEY root, std::u16string_view name, bool Default)
{
    TRegKey key = OpenOptionsForReading(root);
    if (!key)
        return Default;
    const std::optional<DWORD> v = QueryDword(key.get(), name);
    // A number above 1 is not taken for true: a stored 7 gives Default.
    return v && *v <= 1 ? *v != 0 : Default;
}

std::int32_t ReadOptionEx(HKEY root, std::u16string_view name, std::int32_t Default)
{
    TRegKey key = OpenOptionsForReading(root);
    if (!key)
        return Default;
    const std::optional<DWORD> v = QueryDword(key.get(), name);
    return v ? static_cast<std::int32_t>(*v) : Default;
}

std::int32_t ReadOptionEx(HKEY root, std::u16string_view name, std::int32_t Default, std::int32_t least,
                          std::int32_t most)
{
    const std::int32_t v = ReadOptionEx(root, name, Default);
    // A number out of range is replaced, not clamped: 7 in [0, 3] with Default 2 gives 2. Default
    // itself is not held to the range.
    return v >= least && v <= most ? v : Default;
}

double ReadOptionEx(HKEY root, std::u16string_view name, double Default)
{
    TRegKey key = OpenOptionsForReading(root);
    if (!key)
        return Default;
    const std::wstring n = Wide(name);
    DWORD type = 0;
    unsigned char data[8];
    DWORD size = sizeof data;
    if (RegQueryValueExW(key.get(), n.c_str(), nullptr, &type, data, &size) != ERROR_SUCCESS || type != REG_BINARY ||
        size != sizeof data)
        return Default;
    double value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

std::u16string ReadOptionEx(HKEY root, std::u16string_view name, const std::u16string& Default)
{
    TRegKey key = OpenOptionsForReading(root);
    if (!key)
        return Default;
    const std::wstring n = Wide(name);
    // The value may grow between asking for its size and reading it.
    std::vector<BYTE> data;
    DWORD type = 0;
    LSTATUS status;
    do {
        DWORD size = 0;
        if (RegQueryValueExW(key.get(), n.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return Default;
        // The spare two bytes keep the buffer from being empty for a value of zero length. With a
        // null buffer the second call would only report a size.
        data.assign(size + sizeof(wchar_t), 0);
        size = static_cast<DWORD>(data.size());
        status = RegQueryValueExW(key.get(), n.c_str(), nullptr, &type, data.data(), &size);
        data.resize(size);
    } while (status == ERROR_MORE_DATA);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return Default;
    // Stored strings may lack a nul or have an odd length. The division drops an odd last byte (5
    // bytes give 2 units), and the text then ends at the first nul, if there is one.
    std::u16string text(data.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), data.data(), text.size() * sizeof(char16_t));
    const size_t nul = text.find(u'\0');
    if (nul != std::u16string::npos)
        text.resize(nul);
    return text;
}

void WriteOptionEx(HKEY root, std::u16string_view name, bool value)
{
    if (TRegKey key = OpenOptionsForWriting(root))
        SetDword(key.get(), name, value ? 1 : 0);
}

void WriteOptionEx(HKEY root, std::u16string_view name, std::int32_t value)
{
    if (TRegKey key = OpenOptionsForWriting(root))
        SetDword(key.get(), name, static_cast<DWORD>(value));
}

void WriteOptionEx(HKEY root, std::u16string_view name, double value)
{
    if (TRegKey key = OpenOptionsForWriting(root)) {
        const std::wstring n = Wide(name);
        RegSetValueExW(key.get(), n.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
}

// Callers must pass a real string_view or string: a bare u"..." literal converts to bool more
// readily and would pick that overload.
void WriteOptionEx(HKEY root, std::u16string_view name, std::u16string_view value)
{
    if (TRegKey key = OpenOptionsForWriting(root)) {
        const std::wstring n = Wide(name);
        const std::wstring v = Wide(value);
        // The size counts the terminating nul, so an empty string is stored as two bytes and reads
        // back as empty, not as missing.
        RegSetValueExW(key.get(), n.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                       static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t)));
    }
}

} // namespace regstore
} // namespace zw
