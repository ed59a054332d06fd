#pragma once
// The lines of one file, each held once: all their text in one block of
// UTF-16 and where each line starts. A million lines cost the text and four
// bytes a line, not a string object and an allocation each; everything that
// shows or compares the lines reads them from here as views.

#include <cstdint>
#include <string_view>
#include <vector>

namespace zw {

class TLineStore {
public:
    TLineStore() : FStarts{0} {}
    TLineStore(TLineStore&&) noexcept = default;
    TLineStore& operator=(TLineStore&&) noexcept = default;
    // Copying a file's worth of text must be asked for by name, never happen by accident.
    TLineStore(const TLineStore&) = delete;
    TLineStore& operator=(const TLineStore&) = delete;

    size_t Count() const { return FStarts.size() - 1; }
    bool Empty() const { return Count() == 0; }
    std::u16string_view operator[](size_t i) const
    {
        return {FText.data() + FStarts[i], static_cast<size_t>(FStarts[i + 1] - FStarts[i])};
    }
    // Code units of all lines together.
    size_t TextSize() const { return FText.size(); }

    void Reserve(size_t lines, size_t units);
    void Add(std::u16string_view line);

    // Text that arrives in pieces (a file being decoded): the lines are cut
    // at CR LF, a lone CR and a lone LF, also when a CR LF pair is split
    // between two pieces. The last line stays open until Close; a break at
    // the very end gives no extra empty line, and empty text gives none.
    void AppendText(std::u16string_view text);
    void Close();

    // Gives back room reserved beyond the text when that room is large.
    void Trim();

private:
    void StartLine();

    std::vector<char16_t> FText;
    std::vector<std::uint32_t> FStarts;  // Count() + 1 entries: each line's start, then the end
    bool FOpen = false;                  // text after the last start awaits its break
    bool FAfterCr = false;               // the last piece ended in CR: a leading LF belongs to it
};

} // namespace zw
