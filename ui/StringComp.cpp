/*
 * Holds one list of lines that is either filled by copying or served on demand from a shared line
 * store, which can be handed back whole.
 */
#include "StringComp.h"

#include <stdexcept>

namespace zw {

TStringComp::TStringComp(TComponent* AOwner) : TComponent(AOwner), FStrings(std::make_unique<TProvidedStrings>()) {}

// The list frees the objects attached to its lines before it goes.
TStringComp::~TStringComp() = default;

void TStringComp::SetStrings(const TStrings& value)
{
    FStrings->Assign(value);
}

void TStringComp::Assign(const TObject& Source)
{
    if (auto* list = dynamic_cast<const TStrings*>(&Source)) {
        FStrings->Assign(*list);
        return;
    }
    if (auto* comp = dynamic_cast<const TStringComp*>(&Source)) {
        FStrings->Assign(comp->Strings());
        return;
    }
    throw std::logic_error("a line list component assigned from what holds no lines");
}

void TStringComp::SetLines(TLineStore lines)
{
    FLines = std::make_shared<TLineStore>(std::move(lines));
    // The provider holds its own reference to the store, so the lines stay readable for as long as
    // the list can ask for them.
    FStrings->Provide(static_cast<int>(FLines->Count()),
                      [store = FLines](int i, std::u16string& out) {
                          out.clear();
                          (*store)[static_cast<size_t>(i)].AppendTo(out);
                      });
}

TLineStore TStringComp::TakeLines()
{
    TLineStore lines;
    // FLines may outlive its use: after SetStrings the list no longer shows the store, so both are
    // tested before the store is moved out uncopied.
    if (FLines && FStrings->Provided()) {
        lines = std::move(*FLines);
    } else {
        for (int i = 0; i < FStrings->Count(); ++i)
            lines.Add(FStrings->Get(i));
    }
    FStrings->Clear();
    FLines.reset();
    return lines;
}

} // namespace zw
