#pragma once

#include <cstddef>
#include <iterator>
#include <map>
#include <string>

#include "quarn/core/outofboundsexception.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/stlcontaineraccessors.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/value.h"

namespace quarn::logicreflectors {

// Accessors for containers of reflected values, which compare through their
// types' comparators rather than an operator ==. Reach gets the container
// from the owner value, as for the standard accessors.

// Every element equal to the given value goes.
template <class Reach> class ValueListRemover : public quarn::reflect::ElementRemover
{
public:
    explicit ValueListRemover(Reach reach = Reach()) : m_reach(reach) {}
    void remove(const quarn::reflect::Value& owner, const quarn::reflect::Value& element) const override
    {
        std::erase_if(m_reach(owner), [&](const quarn::reflect::Value& entry) { return entry.equals(element); });
    }
    void clear(const quarn::reflect::Value& owner) const override { m_reach(owner).clear(); }

private:
    Reach m_reach;
};

// Inserts or replaces under the key.
template <class Reach> class ValueMapSetter : public quarn::reflect::ElementSetter
{
public:
    explicit ValueMapSetter(Reach reach = Reach()) : m_reach(reach) {}
    void set(const quarn::reflect::Value& owner, const quarn::reflect::Value& key,
             const quarn::reflect::Value& value) const override
    {
        m_reach(owner)[key.getValue<std::string>()] = value;
    }

private:
    Reach m_reach;
};

// Removes by key.
template <class Reach> class ValueMapRemover : public quarn::reflect::ElementRemover
{
public:
    explicit ValueMapRemover(Reach reach = Reach()) : m_reach(reach) {}
    void remove(const quarn::reflect::Value& owner, const quarn::reflect::Value& key) const override
    {
        m_reach(owner).erase(key.getValue<std::string>());
    }
    void clear(const quarn::reflect::Value& owner) const override { m_reach(owner).clear(); }

private:
    Reach m_reach;
};

} // namespace quarn::logicreflectors
