#pragma once
// Errors that reach the application's top-level handling, which shows
// Message() in a message box and lets the program go on.

#include <exception>
#include <string>

namespace zw {

class Exception : public std::exception {
public:
    explicit Exception(std::u16string message);
    const std::u16string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    std::u16string FMessage;
    std::string FUtf8;
};

// A table or buffer could not be allocated.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception(u"Zu wenig Arbeitsspeicher") {}
};

// A file could not be opened for reading.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be created.
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

// Reading a file failed after it was opened.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// Writing failed part-way; the message names the file and the system's reason.
class EWriteError : public Exception {
public:
    using Exception::Exception;
};

// The text of any exception, for the top-level error message box.
std::u16string ExceptionText(const std::exception& e);

} // namespace zw
