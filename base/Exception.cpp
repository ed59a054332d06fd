/*
 * Stores each message as UTF-16 and UTF-8, and finds a displayable text for other exceptions.
 */
#include "Exception.h"

#include "Unicode.h"

#include <new>

namespace zw {

Exception::Exception(std::u16string message)
    : FMessage(std::move(message)), FUtf8(Utf16ToUtf8(FMessage))
{
}

std::u16string ExceptionText(const std::exception& e)
{
    if (auto* z = dynamic_cast<const Exception*>(&e))
        return z->Message();
    // The standard leaves this exception's what() text open, so a fixed message replaces it.
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return EOutOfMemory().Message();
    return Utf8ToUtf16(e.what());
}

} // namespace zw
