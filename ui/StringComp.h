#pragma once
// A non-visual component that owns one line list; the main window keeps the
// left and right side's lines (and later their display rows) in two of them.

#include "base/Component.h"
#include "base/LineStore.h"
#include "base/Strings.h"

#include <memory>

namespace zw {

class TStringComp : public TComponent {
public:
    explicit TStringComp(TComponent* AOwner);
    ~TStringComp() override;

    // The lines or rows: its own, or made on demand by a provider.
    TProvidedStrings& Strings() { return *FStrings; }
    const TProvidedStrings& Strings() const { return *FStrings; }
    // Copies every line of the given list, replacing what was there.
    void SetStrings(const TStrings& value);

    // From a line list or another TStringComp; anything else is a
    // programming error (std::logic_error).
    void Assign(const TObject& Source);

    // A file's lines kept in their store and shown as the strings.
    void SetLines(TLineStore lines);
    // The lines as a store, leaving the strings empty: the store given to
    // SetLines, or the strings copied when they were set some other way.
    TLineStore TakeLines();

private:
    std::unique_ptr<TProvidedStrings> FStrings;
    std::shared_ptr<TLineStore> FLines;  // what the strings show, while they show a store
};

} // namespace zw
