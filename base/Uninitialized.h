#pragma once
// Buffers that are about to be filled (by a read, by a copy) need not be
// cleared first: an allocator whose containers leave new elements of plain
// types uninitialised, so that growing such a buffer costs no pass over its
// memory. Only for element types that are written before they are read.

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace zw {

template <class T>
class TUninitialized : public std::allocator<T> {
public:
    static_assert(std::is_trivially_default_constructible_v<T>);

    template <class U>
    struct rebind {
        using other = TUninitialized<U>;
    };

    TUninitialized() noexcept = default;
    template <class U>
    TUninitialized(const TUninitialized<U>&) noexcept
    {
    }

    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <class T>
using TBuffer = std::vector<T, TUninitialized<T>>;

} // namespace zw
