#pragma once

#include <cstddef>

namespace quarn::reflect {

class Type;

namespace detail {
// One tag object per storage class: typed access tells storages apart by
// exactly their class, and comparing two addresses is the cheapest such test.
template <class X>
inline constexpr char storageTag = 0;
} // namespace detail

// Holds one datum for a value. It lives inside its box and is never copied
// or dropped on its own, so it carries no virtual functions, only its tag.
class ValueStorage
{
public:
    explicit ValueStorage(const void* classTag) : m_classTag(classTag) {}

    // Whether this storage is exactly of the class that X tags.
    template <class X>
    bool is() const
    {
        return m_classTag == &detail::storageTag<X>;
    }

protected:
    ValueStorage(const ValueStorage&) = default;
    ValueStorage& operator=(const ValueStorage&) = delete;

private:
    const void* m_classTag;
};

// The storage a value owns: the datum in the form it was handed over
// (primary), plus a reference view of the object where the form allows one.
class BoxedValueStorage
{
public:
    // Room a value keeps for a box of its own: a pointer, a reference or a
    // small plain datum (up to 16 bytes) is held without a heap block.
    static constexpr std::size_t INLINE_SIZE = 64;

    virtual ~BoxedValueStorage() = default;
    virtual BoxedValueStorage* clone() const = 0;
    // A copy built in `place` (INLINE_SIZE bytes) when the box may live
    // inside a value, otherwise on the heap like clone().
    virtual BoxedValueStorage* cloneInto(void* place) const = 0;
    virtual Type* getStaticType() const = 0;
    virtual Type* getDynamicType() const = 0;
    virtual void* getAddress() const = 0;

    const ValueStorage* primary() const { return m_primary; }
    const ValueStorage* view() const { return m_view; }

    // Boxes too big for a value are made and dropped for many reflected
    // calls; they come from per-thread free lists rather than the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

protected:
    BoxedValueStorage() = default;
    BoxedValueStorage(const BoxedValueStorage&) {}
    BoxedValueStorage& operator=(const BoxedValueStorage&) = delete;

    // Both point into the derived box, which holds the storages as members
    // (the view is declared before the primary, so the primary goes first).
    ValueStorage* m_primary = nullptr;
    ValueStorage* m_view = nullptr;
};

namespace detail {
// A box may live inside a value when it fits and dropping it needs no
// destructor call: its data is trivially copyable (plain data, pointers,
// references), so a value that reuses or forgets the room loses nothing.
template <class Box>
inline constexpr bool storedInline = Box::TRIVIAL_DATA && sizeof(Box) <= BoxedValueStorage::INLINE_SIZE &&
                                     alignof(Box) <= alignof(void*);

template <class Box>
BoxedValueStorage* cloneBox(const Box& box, void* place)
{
    if constexpr (storedInline<Box>)
        return ::new (place) Box(box);
    else
        return new Box(box);
}
} // namespace detail

} // namespace quarn::reflect
