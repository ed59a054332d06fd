#pragma once
// Components: named objects with a Tag, owned by another component. An owner
// keeps its components in creation order and frees them with itself (last
// created first). Create components with TComponent::Create<T>(owner, ...).

#include "Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zw {

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    // Constructs T(owner, args...) and hands it to the owner, which frees it.
    template <class T, class... Args>
    static T* Create(TComponent* owner, Args&&... args)
    {
        auto c = std::make_unique<T>(owner, std::forward<Args>(args)...);
        T* raw = c.get();
        owner->InsertComponent(std::move(c));
        return raw;
    }

    TComponent* Owner() const { return FOwner; }
    const std::u16string& Name() const { return FName; }
    void SetName(std::u16string name) { FName = std::move(name); }
    std::intptr_t Tag() const { return FTag; }
    void SetTag(std::intptr_t tag) { FTag = tag; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)).get(); }
    // First owned component with that name (case-insensitive), or null.
    TComponent* FindComponent(std::u16string_view name) const;

    // Frees an owned component now (its owner forgets it).
    void DestroyComponent(TComponent* component);

    // Design mode: a form designer, not the running program, holds the component.
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool designing);

    // Called once the owner has made and configured all its components.
    virtual void Loaded() {}
    // Calls Loaded on every owned component, in creation order.
    void LoadedAll();

protected:
    void InsertComponent(std::unique_ptr<TComponent> component);

private:
    TComponent* FOwner;
    std::u16string FName;
    std::intptr_t FTag = 0;
    bool FDesigning = false;
    std::vector<std::unique_ptr<TComponent>> FComponents;
};

} // namespace zw
