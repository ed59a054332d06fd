#pragma once
// Per-user settings of forms in the Windows registry, all below one
// process-wide key path (empty at start): window placement, the interface
// language and named options. Nothing here reports a failure: reads fall
// back to defaults, failed writes are dropped. A value of an unexpected
// registry type reads as missing. Each call opens and closes its own keys.

#include "locale/Languages.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace zw {

// Access masks: reads never create keys; writes create the path.
inline constexpr REGSAM RegReadAccess = 0x20019;      // KEY_READ
inline constexpr REGSAM RegReadWriteAccess = 0x2001F; // KEY_READ | KEY_WRITE
inline constexpr REGSAM RegWriteAccess = 0x20006;     // KEY_WRITE

struct TRegKeyDeleter {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using TRegKey = std::unique_ptr<std::remove_pointer_t<HKEY>, TRegKeyDeleter>;

// Opens an existing key (null when missing or not accessible).
TRegKey RegOpen(HKEY root, std::u16string_view path, REGSAM access);
// Opens the key, creating the path when needed (null on failure).
TRegKey RegCreate(HKEY root, std::u16string_view path, REGSAM access);

namespace regstore {

// The process-wide key path below the root, without a leading backslash.
const std::u16string& Key();
void SetKey(std::u16string key);

// Placement values, in the order of WINDOWPLACEMENT, with their defaults.
struct TPlacementValue {
    std::u16string_view Name;
    std::int32_t Default;
};
extern const TPlacementValue PlacementValues[10];

// Below HKEY_CURRENT_USER\Key (the Ex forms: Key\subKey). Reading applies
// the stored placement (missing values take their defaults) only when the
// key exists and the restored rectangle's left is less than its right.
void ReadPlacement(HWND wnd);
void WritePlacement(HWND wnd);
void ReadPlacementEx(std::u16string_view subKey, HWND wnd);
void WritePlacementEx(std::u16string_view subKey, HWND wnd);

// "Language" as a Windows primary language identifier: from
// HKEY_CURRENT_USER, else HKEY_LOCAL_MACHINE, else lgEnglish. Written to
// HKEY_CURRENT_USER only.
TLanguage ReadLanguage();
void WriteLanguage(TLanguage language);

// Options below root\Key\Options ("Options" directly below the root when
// Key is empty). Booleans and integers are REG_DWORD, floating point an
// 8-byte REG_BINARY double, strings REG_SZ (REG_EXPAND_SZ is read unexpanded).
// A value of another type, a boolean other than 0 or 1 and an integer
// outside [least, most] read as missing: Default.
bool ReadOptionEx(HKEY root, std::u16string_view name, bool Default);
std::int32_t ReadOptionEx(HKEY root, std::u16string_view name, std::int32_t Default);
std::int32_t ReadOptionEx(HKEY root, std::u16string_view name, std::int32_t Default, std::int32_t least,
                          std::int32_t most);
double ReadOptionEx(HKEY root, std::u16string_view name, double Default);
std::u16string ReadOptionEx(HKEY root, std::u16string_view name, const std::u16string& Default);
void WriteOptionEx(HKEY root, std::u16string_view name, bool value);
void WriteOptionEx(HKEY root, std::u16string_view name, std::int32_t value);
void WriteOptionEx(HKEY root, std::u16string_view name, double value);
void WriteOptionEx(HKEY root, std::u16string_view name, std::u16string_view value);

} // namespace regstore
} // namespace zw
