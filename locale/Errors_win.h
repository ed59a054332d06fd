#pragma once
// Error objects: an error number (0 = none) with texts that a derived class
// supplies. Library errors take their texts from the program's string table.

#include "base/Object.h"

#include <string>

namespace zw {

class TError : public TObject {
public:
    int Number() const { return FNumber; }
    void SetNumber(int v) { FNumber = v; }

    // Sets Number to errcode when iserr, else to 0.
    virtual void MakeError(bool iserr, int errcode) = 0;
    virtual std::u16string ErrorInfo(int errcode) const = 0;
    virtual std::u16string LastErrorInfo() const = 0;

private:
    int FNumber = 0;
};

// Numbers of TLibraryManager: 1 no library loaded, 2 loading failed,
// 3 export not found.
class TLibraryError : public TError {
public:
    TLibraryError() { SetNumber(0); }

    void MakeError(bool iserr, int errcode) override;
    // The program's string-table entry |errcode|; empty for 0 or a missing entry.
    std::u16string ErrorInfo(int errcode) const override;
    std::u16string LastErrorInfo() const override;
};

} // namespace zw
