/*
 * Turns four functions over an owner object into the accessor objects of a reflected container
 * property. makeContainer puts the functions in one shared block and hands it to a counter, an
 * iterator, an adder and a remover, which it sets on the property's container annotation. Each
 * accessor recovers the owner from its Value and forwards to the matching function. Counting and
 * walking work on vector copies, while adding and removing go to the owner itself.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/value.h"

namespace quarn::assetsreflectors {

// What a container property of Owner can do with its elements; the
// accessors below forward to it.
template <class Owner, class Element> struct ContainerOperations
{
    // Callers fill these four by position, so the order of the fields matters: add and remove have
    // the same type, and swapping them would still compile. Each must be set, as calling an empty
    // std::function throws std::bad_function_call.
    std::function<std::vector<Element>(Owner&)> elements;
    std::function<void(Owner&, const Element&)> add;
    std::function<void(Owner&, const Element&)> remove;
    std::function<void(Owner&)> clear;
};

template <class Owner, class Element>
using SharedOperations = std::shared_ptr<const ContainerOperations<Owner, Element>>;

template <class Owner, class Element> class OperationsCounter : public quarn::reflect::ElementCounter
{
public:
    explicit OperationsCounter(SharedOperations<Owner, Element> operations)
        : m_operations(std::move(operations))
    {
    }
    unsigned count(const quarn::reflect::Value& owner) const override
    {
        // Builds the full element vector just to read its size, so the cost grows with the
        // container, for empty() too. The owner value must yield a non-null Owner pointer, which
        // is dereferenced here.
        return static_cast<unsigned>(m_operations->elements(*owner.getPointer<Owner>()).size());
    }
    bool empty(const quarn::reflect::Value& owner) const override { return count(owner) == 0; }

private:
    SharedOperations<Owner, Element> m_operations;
};

// Walks a copy of the elements taken at the first question, so changes made
// during the walk do not disturb it.
template <class Owner, class Element> class OperationsIterator : public quarn::reflect::ElementIterator
{
public:
    explicit OperationsIterator(SharedOperations<Owner, Element> operations)
        : m_operations(std::move(operations))
    {
    }
    quarn::reflect::Value next(const quarn::reflect::Value& owner) override
    {
        // This call also takes the copy, so next() works without a prior hasNext(). With two
        // elements, positions 0 and 1 are handed out; at 2 the test 2 < 2 fails and an empty Value
        // is returned.
        if (!hasNext(owner))
            return quarn::reflect::Value();
        return quarn::reflect::Value(m_elements[m_position++]);
    }
    bool hasNext(const quarn::reflect::Value& owner) override
    {
        if (!m_started) {
            // The owner is read just this once. Later calls keep walking the same copy whatever
            // owner they pass, so an iterator serves one walk over one owner.
            m_elements = m_operations->elements(*owner.getPointer<Owner>());
            m_started = true;
        }
        return m_position < m_elements.size();
    }
    quarn::reflect::Type* type() const override { return quarn::reflect::typeOf<Element>(); }
    // A clone shares the operations but not the progress: it starts at position 0 and takes its
    // own copy when first asked.
    quarn::reflect::ElementIterator* clone() const override { return new OperationsIterator(m_operations); }

private:
    SharedOperations<Owner, Element> m_operations;
    std::vector<Element> m_elements;
    std::size_t m_position = 0;
    bool m_started = false;
};

// The element a script hands over: a pointer element is taken as the object
// the value points to (whatever class derived from it), anything else as a
// value converted to the element type.
template <class Element> Element elementOf(const quarn::reflect::Value& element)
{
    // Term* would take the first branch and ask for a Term pointer; std::string or a reference
    // pointer class such as TermPtr takes the second.
    if constexpr (std::is_pointer_v<Element>)
        return element.getPointer<std::remove_pointer_t<Element>>();
    else
        return element.getValue<Element>();
}

template <class Owner, class Element> class OperationsAdder : public quarn::reflect::ElementAdder
{
public:
    explicit OperationsAdder(SharedOperations<Owner, Element> operations)
        : m_operations(std::move(operations))
    {
    }
    void add(const quarn::reflect::Value& owner, const quarn::reflect::Value& element) const override
    {
        m_operations->add(*owner.getPointer<Owner>(), elementOf<Element>(element));
    }

private:
    SharedOperations<Owner, Element> m_operations;
};

template <class Owner, class Element> class OperationsRemover : public quarn::reflect::ElementRemover
{
public:
    explicit OperationsRemover(SharedOperations<Owner, Element> operations)
        : m_operations(std::move(operations))
    {
    }
    void remove(const quarn::reflect::Value& owner, const quarn::reflect::Value& element) const override
    {
        m_operations->remove(*owner.getPointer<Owner>(), elementOf<Element>(element));
    }
    void clear(const quarn::reflect::Value& owner) const override
    {
        m_operations->clear(*owner.getPointer<Owner>());
    }

private:
    SharedOperations<Owner, Element> m_operations;
};

// Makes the property a modifiable container driven by the operations.
template <class Owner, class Element>
void makeContainer(quarn::reflect::Property* property, ContainerOperations<Owner, Element> operations)
{
    // The four accessors share this block, which lives until the last of them is destroyed.
    auto shared = std::make_shared<const ContainerOperations<Owner, Element>>(std::move(operations));
    quarn::reflect::ContainerAnnotation* container = property->annotationSet().getOrAddContainerAnnotation();
    container->setElementCounter(new OperationsCounter<Owner, Element>(shared));
    container->setElementIterator(new OperationsIterator<Owner, Element>(shared));
    container->setElementAdder(new OperationsAdder<Owner, Element>(shared));
    container->setElementRemover(new OperationsRemover<Owner, Element>(shared));
    container->setReadOnly(false);
}

} // namespace quarn::assetsreflectors
