/*
 * Implements a tree of components in which each owner holds its children through unique pointers,
 * so destroying a component destroys everything below it.
 */
#include "Component.h"

#include "Strings.h"

#include <algorithm>

namespace zw {

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {}

TComponent::~TComponent()
{
    // Last created first, each removed from the list before it dies so that
    // its destructor never sees itself among its owner's components.
    while (!FComponents.empty()) {
        std::unique_ptr<TComponent> last = std::move(FComponents.back());
        FComponents.pop_back();
        last.reset();
    }
}

// Looks at direct children only, and an unnamed component never matches, not even an empty name.
TComponent* TComponent::FindComponent(std::u16string_view name) const
{
    for (const auto& c : FComponents)
        if (!c->Name().empty() && SameText(c->Name(), name))
            return c.get();
    return nullptr;
}

void TComponent::DestroyComponent(TComponent* component)
{
    auto it = std::find_if(FComponents.begin(), FComponents.end(),
                           [&](const auto& c) { return c.get() == component; });
    if (it == FComponents.end())
        return;
    // Held here until the function returns, so the component dies after it has left the list.
    std::unique_ptr<TComponent> doomed = std::move(*it);
    FComponents.erase(it);
}

void TComponent::SetDesigning(bool designing)
{
    FDesigning = designing;
    for (const auto& c : FComponents)
        c->SetDesigning(designing);
}

void TComponent::LoadedAll()
{
    // The size is read again on each pass, so components added during Loaded are reached too.
    for (size_t i = 0; i < FComponents.size(); ++i)
        FComponents[i]->Loaded();
}

void TComponent::InsertComponent(std::unique_ptr<TComponent> component)
{
    FComponents.push_back(std::move(component));
}

} // namespace zw
