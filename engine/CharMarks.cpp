#include "CharMarks.h"

#include "CharComparer.h"

namespace zw {

void MarkCharacters(std::u16string_view first, std::u16string_view second, const TMatchOptions&,
                    std::vector<TCharMark>& firstMarks, std::vector<TCharMark>& secondMarks)
{
    firstMarks.clear();
    secondMarks.clear();
    for (const TCharDiff& d : TCharComparer::Compare(first, second)) {
        const TCharMark mark = d.CharStatus == csEqual ? TCharMark::Same : TCharMark::Differs;
        if (d.CharStatus != csAdded)
            firstMarks.push_back(mark);
        if (d.CharStatus != csRemoved)
            secondMarks.push_back(mark);
    }
}

} // namespace zw
