#pragma once
// A non-visual component that owns one line list; the main window keeps the
// left and right side's lines (and later their display rows) in two of them.

#include "base/Component.h"
#include "base/Strings.h"

#include <memory>

namespace zw {

class TStringComp : public TComponent {
public:
    explicit TStringComp(TComponent* AOwner);
    ~TStringComp() override;

    TStringList& Strings() { return *FStrings; }
    const TStringList& Strings() const { return *FStrings; }
    // Copies every line of the given list, replacing what was there.
    void SetStrings(const TStrings& value);

    // From a line list or another TStringComp; anything else is refused.
    void Assign(const TObject& Source);

private:
    std::unique_ptr<TStringList> FStrings;
};

} // namespace zw
