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

// Holds one datum for a value.
class ValueStorage
{
public:
    explicit ValueStorage(const void* classTag) : m_classTag(classTag) {}
    virtual ~ValueStorage() = default;
    virtual ValueStorage* clone() const = 0;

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
class BoxedValueStorage : public ValueStorage
{
public:
    BoxedValueStorage* clone() const override = 0;
    virtual Type* getStaticType() const = 0;
    virtual Type* getDynamicType() const = 0;
    virtual void* getAddress() const = 0;

    const ValueStorage* primary() const { return m_primary; }
    const ValueStorage* view() const { return m_view; }

    // Boxes are made and dropped for every reflected call; they come from
    // per-thread free lists rather than the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

protected:
    BoxedValueStorage() : ValueStorage(&detail::storageTag<BoxedValueStorage>) {}
    BoxedValueStorage(const BoxedValueStorage& other) : ValueStorage(other) {}

    // Both point into the derived box, which holds the storages as members
    // (the view is declared before the primary, so the primary goes first).
    ValueStorage* m_primary = nullptr;
    ValueStorage* m_view = nullptr;
};

} // namespace quarn::reflect
