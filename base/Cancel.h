#pragma once
// Cooperative cancellation of long work (reading, aligning) that runs off the
// window's thread. The owner of the work sets the token; the work looks at it
// between pieces and ends by throwing ECancelled, so every owner on the way
// out releases what it holds.

#include "Exception.h"

#include <atomic>

namespace zw {

class ECancelled : public Exception {
public:
    ECancelled() : Exception(u"Abgebrochen") {}
};

class TCancelToken {
public:
    TCancelToken() = default;
    TCancelToken(const TCancelToken&) = delete;
    TCancelToken& operator=(const TCancelToken&) = delete;

    void Cancel() { FCancelled.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return FCancelled.load(std::memory_order_relaxed); }
    // Throws ECancelled once the token is set.
    void Check() const
    {
        if (Cancelled())
            throw ECancelled();
    }

private:
    std::atomic<bool> FCancelled{false};
};

// For work that may be given no token.
inline void CheckCancel(const TCancelToken* token)
{
    if (token)
        token->Check();
}

} // namespace zw
