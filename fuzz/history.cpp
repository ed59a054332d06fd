// The file name histories: whatever names are saved, in whichever encoding
// the history was read in, loading gives back exactly the same entries; and
// saving what was loaded, in the encoding it was found in, keeps them again.
// Names are whatever Windows allows in a path: anything but the control
// characters (so also lone surrogates and text that looks like a mark).

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "engine/tests/TestLists.h"
#include "text/AnsiCodePage.h"
#include "text/History.h"
#include "text/tests/TestFiles.h"
#include "base/Strings.h"

#include <algorithm>

using namespace zw;

namespace {

// One history file, in a directory of its own for the whole run.
const std::u16string& HistoryFile()
{
    static const test::TTempDir dir;
    static const std::u16string file = dir.File(u"left.dat");
    return file;
}

void Save(const std::vector<std::u16string>& entries, TTextEncoding encoding, bool asList)
{
    if (asList)
        SaveHistory(HistoryFile(), *test::MakeList(entries), encoding);
    else
        SaveHistory(HistoryFile(), entries, encoding);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // First byte: bits 0-1 the encoding the history was read in, bit 2 how
    // the rest becomes text (one ANSI character per byte, or UTF-16 code
    // units), bit 3 which of the two save functions. Line feeds separate the
    // entries; other control characters are left out.
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    using enum TTextEncoding;
    constexpr TTextEncoding kEncodings[] = {Ansi, Utf8, Utf16LE, Utf16BE};
    const TTextEncoding encoding = kEncodings[mode & 3];
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::u16string text = mode & 4 ? AnsiToUtf16(rest) : fuzz::Units(data + 1, size - 1);
    std::vector<std::u16string> entries = fuzz::SplitAt(text, u'\n');
    for (auto& e : entries)
        e.erase(std::remove_if(e.begin(), e.end(), [](char16_t c) { return c < u' '; }), e.end());

    Save(entries, encoding, mode & 8);
    const THistory loaded = LoadHistory(HistoryFile());
    ZW_FUZZ_CHECK(loaded.Entries == entries);

    SaveHistory(HistoryFile(), loaded.Entries, loaded.Encoding);
    ZW_FUZZ_CHECK(LoadHistory(HistoryFile()).Entries == entries);
    return 0;
}
