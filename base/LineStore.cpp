#include "LineStore.h"

#include "Exception.h"

#include <algorithm>
#include <limits>

namespace zw {

namespace {

// Line starts are 32-bit: four bytes a line instead of eight. Text beyond
// that would need more memory than the comparison could ever have.
void CheckRoom(size_t units)
{
    if (units > std::numeric_limits<std::uint32_t>::max())
        throw EOutOfMemory();
}

} // namespace

void TLineStore::Reserve(size_t lines, size_t units)
{
    FStarts.reserve(lines + 1);
    FText.reserve(units);
}

void TLineStore::Add(std::u16string_view line)
{
    CheckRoom(FText.size() + line.size());
    FText.insert(FText.end(), line.begin(), line.end());
    FStarts.push_back(static_cast<std::uint32_t>(FText.size()));
}

void TLineStore::StartLine()
{
    // The open line ends at the text's current end.
    FStarts.push_back(static_cast<std::uint32_t>(FText.size()));
    FOpen = false;
}

void TLineStore::AppendText(std::u16string_view text)
{
    CheckRoom(FText.size() + text.size());
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    if (FAfterCr && p != end && *p == u'\n')
        ++p;
    FAfterCr = false;
    while (p != end) {
        const char16_t* brk = p;
        while (brk != end && *brk != u'\n' && *brk != u'\r')
            ++brk;
        FText.insert(FText.end(), p, brk);
        if (brk == end) {
            FOpen = true;
            break;
        }
        StartLine();
        p = brk + 1;
        if (*brk == u'\r') {
            if (p == end)
                FAfterCr = true;
            else if (*p == u'\n')
                ++p;
        }
    }
}

void TLineStore::Close()
{
    if (FOpen)
        StartLine();
    FAfterCr = false;
}

void TLineStore::Trim()
{
    if (FText.capacity() - FText.size() > FText.size() / 8 + 4096)
        FText.shrink_to_fit();
    if (FStarts.capacity() - FStarts.size() > FStarts.size() / 8 + 1024)
        FStarts.shrink_to_fit();
}

} // namespace zw
