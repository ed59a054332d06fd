// The line comparer, with its own choice of method and with each method the
// fuzzer picks, gives exactly the full-table reference's records; lines
// held in line stores (as files are read) give exactly the same steps. The
// longest walk is the reference's longest walk, and the readable rows keep
// as many equal rows, use every line once and pair only different lines as
// changed.

#include "ComparerInput.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "engine/LineComparer.h"
#include "engine/tests/ReferenceAligner.h"
#include "engine/tests/TestLists.h"
#include "base/Strings.h"

#include <algorithm>
#include <map>

using namespace zw;

namespace {

EditOp Step(const TLineDiff& record)
{
    switch (record.LineStatus) {
    case csEqual: return EditOp::Equal;
    case csChanged: return EditOp::Changed;
    case csAdded: return EditOp::Added;
    default: return EditOp::Removed;
    }
}

// Byte 0 bits 0-2: the alphabet's size (each further byte one line, one of
// that many short lines: almost every table cell a tie); 0 takes the bytes
// as text instead, lines ending at line feeds.
std::vector<std::u16string> Lines(std::string_view bytes, unsigned alphabet)
{
    std::vector<std::u16string> lines;
    if (alphabet == 0) {
        const std::u16string text(reinterpret_cast<const unsigned char*>(bytes.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size());
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == u'\n') {
                lines.push_back(text.substr(start, i - start));
                start = i + 1;
            }
        if (start < text.size())
            lines.push_back(text.substr(start));
    } else {
        for (const char b : bytes)
            lines.push_back(std::u16string(1, char16_t(u'a' + static_cast<unsigned char>(b) % (alphabet + 1))));
    }
    if (lines.size() > fuzz::kMaxElements)
        lines.resize(fuzz::kMaxElements);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Byte 0: the alphabet; byte 1: the options; byte 2: where the second
    // list's bytes begin.
    if (size < 3)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::size_t split = std::min<std::size_t>(data[2] * 4, bytes.size());
    const std::vector<std::u16string> a = Lines(bytes.substr(0, split), data[0] % 8);
    const std::vector<std::u16string> b = Lines(bytes.substr(split), data[0] % 8);

    const TLineDiffList expected = test::ReferenceLineCompare(a, b);
    const auto first = test::MakeList(a), second = test::MakeList(b);
    ZW_FUZZ_CHECK(TLineComparer::Compare(*first, *second) == expected);
    ZW_FUZZ_CHECK(CompareLines(*first, *second, fuzz::OptionsFrom(data[1])) == expected);

    EditScript steps;
    for (const TLineDiff& record : expected)
        steps.push_back(Step(record));
    ZW_FUZZ_CHECK(AlignLines(fuzz::Store(a), fuzz::Store(b), fuzz::OptionsFrom(data[1])) == steps);

    std::map<std::u16string, std::uint32_t> idOf;
    std::vector<std::uint32_t> ia, ib;
    for (const auto& line : a)
        ia.push_back(idOf.try_emplace(line, static_cast<std::uint32_t>(idOf.size())).first->second);
    for (const auto& line : b)
        ib.push_back(idOf.try_emplace(line, static_cast<std::uint32_t>(idOf.size())).first->second);
    AlignOptions longest = fuzz::OptionsFrom(data[1]);
    longest.Longest = true;
    ZW_FUZZ_CHECK(AlignSequences(ia, ib, longest) == test::ReferenceAlign(ia, ib, true));

    TMatchOptions readable;
    readable.Placement = TPlacement::Readable;
    const TLineAlignment rows = AlignLines(fuzz::Store(a), fuzz::Store(b), readable, fuzz::OptionsFrom(data[1]));
    std::size_t i = 0, j = 0, equal = 0;
    for (const EditOp op : rows.Steps) {
        ZW_FUZZ_CHECK(op == EditOp::Added || i < a.size());
        ZW_FUZZ_CHECK(op == EditOp::Removed || j < b.size());
        if (op == EditOp::Equal || op == EditOp::Changed)
            ZW_FUZZ_CHECK((a[i] == b[j]) == (op == EditOp::Equal));
        equal += op == EditOp::Equal;
        i += op != EditOp::Added;
        j += op != EditOp::Removed;
    }
    ZW_FUZZ_CHECK(i == a.size() && j == b.size());
    ZW_FUZZ_CHECK(equal == test::LcsLength(ia, ib));
    return 0;
}
