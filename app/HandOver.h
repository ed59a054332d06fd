#pragma once
// What a second start of the program hands to the window already running
// (--tab): the pairs to open as tabs, their names made absolute, and the
// names of the events it waits on until each tab is closed (--wait). Sent
// as one text; the window takes only a text that reads back whole.

#include "commandline/CommandLine.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

struct THandOver {
    std::vector<TCommandLine::TPair> Pairs;
    // One a pair, or none when nobody waits.
    std::vector<std::u16string> ClosedEvents;
    friend bool operator==(const THandOver&, const THandOver&) = default;
};

std::u16string EncodeHandOver(const THandOver& handOver);
// Null for a text that is not one (another program's, or cut short).
std::optional<THandOver> DecodeHandOver(std::u16string_view text);

} // namespace zw
