// The "Data" value of a form description, both ways:
//  - any bytes, read from any position, either give lines (and a position
//    after the value) or leave lines and position as they were; lines that
//    were read write and read back the same;
//  - lines of any UTF-16 code units written and read back are the same
//    lines, and the reader stops exactly at the value's end.

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "engine/tests/TestLists.h"
#include "formmanager/FormData.h"

using namespace zw;

namespace {

void CheckWrittenReadsBack(const std::vector<std::u16string>& lines)
{
    const std::string written = WriteDataValue(*test::MakeList(lines));
    std::vector<std::u16string> read;
    std::size_t pos = 0;
    ZW_FUZZ_CHECK(ReadDataValue(written, pos, read));
    ZW_FUZZ_CHECK(pos == written.size());
    ZW_FUZZ_CHECK(read == lines);
}

void CheckAnyBytes(std::string_view in, std::size_t start)
{
    const std::vector<std::u16string> before = {u"unchanged"};
    std::vector<std::u16string> lines = before;
    std::size_t pos = start;
    if (!ReadDataValue(in, pos, lines)) {
        ZW_FUZZ_CHECK(pos == start && lines == before);
    } else {
        ZW_FUZZ_CHECK(pos > start && pos <= in.size());
        CheckWrittenReadsBack(lines);
    }

    std::u16string s = u"unchanged";
    pos = start;
    if (!ReadFormString(in, pos, s))
        ZW_FUZZ_CHECK(pos == start && s == u"unchanged");
    else
        ZW_FUZZ_CHECK(pos > start && pos <= in.size());
}

// Each line: a count byte, then that many code units.
std::vector<std::u16string> Lines(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::u16string> lines;
    std::size_t i = 0;
    while (i < size) {
        const std::size_t n = std::min<std::size_t>(data[i], (size - i - 1) / 2);
        lines.push_back(fuzz::Units(data + i + 1, 2 * n));
        i += 1 + 2 * n;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The first byte is where reading starts.
    CheckAnyBytes(in, std::min<std::size_t>(data[0] % 4, in.size()));
    CheckWrittenReadsBack(Lines(data, size));
    return 0;
}
