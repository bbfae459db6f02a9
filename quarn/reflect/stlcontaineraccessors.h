/*
 * Lets reflection count, walk, look up and change standard containers through one set of
 * interfaces. The accessors ask their reach for the container on each call, except the iterators,
 * which ask once and keep positions into it, so the owner's container must stay alive and
 * unchanged in structure during a walk. A walk calls hasNext before next, as the first hasNext is
 * what sets the start. Getters report a bad position or a missing key by throwing, while a
 * finished iterator answers an empty Value.
 */
#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "quarn/core/outofboundsexception.h"
#include "quarn/reflect/containerreach.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

// Accessors over standard containers; Reach tells how to get from the
// owner value to the container. Elements are answered as copies.

template <class Reach>
class STLContainerElementCounter : public ElementCounter
{
public:
    explicit STLContainerElementCounter(Reach reach = Reach()) : m_reach(reach) {}
    unsigned count(const Value& owner) const override { return static_cast<unsigned>(m_reach(owner).size()); }
    bool empty(const Value& owner) const override { return m_reach(owner).empty(); }

private:
    Reach m_reach;
};

template <class Reach>
class STLContainerElementIterator : public ElementIterator
{
    using Container = typename Reach::Type;
    using Element = typename Container::value_type;

public:
    explicit STLContainerElementIterator(Reach reach = Reach()) : m_reach(reach) {}

    bool hasNext(const Value& owner) override
    {
        if (!m_position) {
            Container& container = m_reach(owner);
            m_position = container.begin();
            m_end = container.end();
        }
        return *m_position != m_end;
    }
    Value next(const Value&) override
    {
        // Before the first hasNext, or at the end, there is no element to read, and dereferencing
        // would be undefined.
        if (!m_position || *m_position == m_end)
            return Value();
        // The copy is made before the step, while the position still points at the element.
        Value element(**m_position);
        ++*m_position;
        return element;
    }
    Type* type() const override { return typeOf<Element>(); }
    // A clone shares the reach but not the position: it starts a walk of its own.
    ElementIterator* clone() const override { return new STLContainerElementIterator(m_reach); }

private:
    Reach m_reach;
    using Iterator = decltype(std::declval<Container&>().begin()); // const for a read-only reach
    // Empty until the first hasNext, which is how a walk not yet begun is told from one at its
    // end.
    std::optional<Iterator> m_position;
    Iterator m_end{};
};

template <class Reach>
class STLContainerElementAdder : public ElementAdder
{
    using Element = typename Reach::Type::value_type;

public:
    explicit STLContainerElementAdder(Reach reach = Reach()) : m_reach(reach) {}
    void add(const Value& owner, const Value& element) const override
    {
        // Needs a container with push_back, and copies the element in at the end.
        m_reach(owner).push_back(element.getValue<Element>());
    }

private:
    Reach m_reach;
};

template <class Reach>
class STLContainerElementRemover : public ElementRemover
{
    using Element = typename Reach::Type::value_type;

public:
    explicit STLContainerElementRemover(Reach reach = Reach()) : m_reach(reach) {}
    // Every element equal to the given one goes.
    void remove(const Value& owner, const Value& element) const override
    {
        // The elements are compared with ==, so their type needs that operator; removing 1 from 1,
        // 2, 1 leaves 2.
        std::erase(m_reach(owner), element.getValue<Element>());
    }
    void clear(const Value& owner) const override { m_reach(owner).clear(); }

private:
    Reach m_reach;
};

// By position. The position is checked: scripts pass any number.
template <class Reach>
class IndexedElementGetter : public ElementGetter
{
public:
    explicit IndexedElementGetter(Reach reach = Reach()) : m_reach(reach) {}

    Value& get(const Value& owner, const Value& position, Value& result) const override
    {
        auto& container = m_reach(owner);
        unsigned index = position.getValue<unsigned int>();
        // With three elements, 0 to 2 pass and 3 throws, before the result is touched.
        if (index >= container.size())
            QUARN_THROW(quarn::core::OutOfBoundsException, index, static_cast<long long>(container.size()));
        result = Value(*std::next(container.begin(), index));
        return result;
    }
    // Whether one of the elements is the very object of the given value.
    bool contains(const Value& owner, const Value& element) const override
    {
        // Taken by reference, so that the test sees the stored object itself and not a copy.
        for (auto& candidate : m_reach(owner))
            if (Value::isSame(Value::fromReference(candidate), element))
                return true;
        return false;
    }

private:
    Reach m_reach;
};

template <class Reach>
class StdMapElementGetter : public ElementGetter
{
    using Map = typename Reach::Type;

public:
    // A standard runtime error, as callers of map lookups expect.
    class KeyNotFoundException : public std::runtime_error
    {
    public:
        explicit KeyNotFoundException(const Value& key) : std::runtime_error("Key not found: " + key.toString() + "!")
        {
        }
    };

    explicit StdMapElementGetter(Reach reach = Reach()) : m_reach(reach) {}

    Value& get(const Value& owner, const Value& key, Value& result) const override
    {
        auto& map = m_reach(owner);
        // Unlike operator[], find does not insert a missing key.
        auto found = map.find(key.getValue<typename Map::key_type>());
        if (found == map.end())
            throw KeyNotFoundException(key);
        result = Value(found->second);
        return result;
    }
    bool contains(const Value& owner, const Value& key) const override
    {
        return m_reach(owner).count(key.getValue<typename Map::key_type>()) > 0;
    }

private:
    Reach m_reach;
};

template <class Reach>
class StdMapElementIterator : public MapElementIterator
{
    using Map = typename Reach::Type;

public:
    explicit StdMapElementIterator(Reach reach = Reach()) : m_reach(reach) {}

    bool hasNext(const Value& owner) override
    {
        if (!m_position) {
            Map& map = m_reach(owner);
            m_position = map.begin();
            m_end = map.end();
        }
        return *m_position != m_end;
    }
    Value next(const Value&) override
    {
        if (!m_position || *m_position == m_end)
            return Value();
        // Kept before the step, so that key and mappedValue describe the entry just answered: over
        // a=1, b=2, the first next returns 1 and moves on to b, and key still gives a. At the end
        // next changes nothing, so they keep giving the last entry.
        m_current = *m_position;
        ++*m_position;
        return Value((*m_current)->second);
    }
    Value key() const override { return m_current ? Value((*m_current)->first) : Value(); }
    Value mappedValue() const override { return m_current ? Value((*m_current)->second) : Value(); }
    Type* type() const override { return typeOf<typename Map::mapped_type>(); }
    ElementIterator* clone() const override { return new StdMapElementIterator(m_reach); }

private:
    Reach m_reach;
    using Iterator = decltype(std::declval<Map&>().begin()); // const for a read-only reach
    std::optional<Iterator> m_position;
    std::optional<Iterator> m_current;
    Iterator m_end{};
};

} // namespace quarn::reflect
