// The character comparer, with its own choice of method and with each
// method the fuzzer picks, gives exactly the full-table reference's records.

#include "ComparerInput.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "engine/CharComparer.h"
#include "engine/tests/ReferenceAligner.h"

#include <algorithm>

using namespace zw;

namespace {

// Byte 0 bits 0-2: the alphabet's size (each further byte one of that many
// letters: almost every table cell a tie); 0 takes the bytes as UTF-16
// code units instead.
std::u16string Text(const std::uint8_t* data, std::size_t size, unsigned alphabet)
{
    std::u16string text;
    if (alphabet == 0)
        text = fuzz::Units(data, size);
    else
        for (std::size_t i = 0; i < size; ++i)
            text += char16_t(u'a' + data[i] % (alphabet + 1));
    if (text.size() > fuzz::kMaxElements)
        text.resize(fuzz::kMaxElements);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Byte 0: the alphabet; byte 1: the options; byte 2: where the second
    // text's bytes begin.
    if (size < 3)
        return 0;
    const std::size_t split = std::min<std::size_t>(data[2] * 4, size - 3);
    const std::u16string a = Text(data + 3, split, data[0] % 8);
    const std::u16string b = Text(data + 3 + split, size - 3 - split, data[0] % 8);

    const TCharDiffList expected = test::ReferenceCharCompare(a, b);
    ZW_FUZZ_CHECK(TCharComparer::Compare(a, b) == expected);
    ZW_FUZZ_CHECK(CompareChars(a, b, fuzz::OptionsFrom(data[1])) == expected);
    return 0;
}
