#include "StringComp.h"

#include "base/Exception.h"

namespace zw {

TStringComp::TStringComp(TComponent* AOwner) : TComponent(AOwner), FStrings(std::make_unique<TStringList>()) {}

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
    throw Exception(u"Zuweisung an TStringComp nicht m\u00f6glich");
}

} // namespace zw
