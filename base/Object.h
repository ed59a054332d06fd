#pragma once
// Root of the control library's object model: everything that can be an
// event's sender or be attached to a string list line.

#include <functional>

namespace zw {

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};

// Events are bound handlers with the sender first; an empty function is an
// unassigned event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

} // namespace zw
