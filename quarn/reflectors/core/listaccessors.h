#pragma once

#include <cstddef>
#include <vector>

#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/value.h"

namespace quarn::corereflectors {

// Element access for a list of pointers that its owner keeps and changes
// only through its own add and remove operations (so that attaching and
// detaching happen as they do in code).
template <class Owner, class Element>
struct ListOperations
{
    using List = std::vector<Element*>;
    const List& (Owner::*list)() const;
    void (Owner::*add)(Element*);
    void (Owner::*remove)(Element*);
};

template <class Owner, class Element>
class ListCounter : public quarn::reflect::ElementCounter
{
public:
    explicit ListCounter(ListOperations<Owner, Element> ops) : m_ops(ops) {}
    unsigned count(const quarn::reflect::Value& owner) const override
    {
        return static_cast<unsigned>((owner.getPointer<Owner>()->*m_ops.list)().size());
    }
    bool empty(const quarn::reflect::Value& owner) const override { return count(owner) == 0; }

private:
    ListOperations<Owner, Element> m_ops;
};

template <class Owner, class Element>
class ListIterator : public quarn::reflect::ElementIterator
{
public:
    explicit ListIterator(ListOperations<Owner, Element> ops) : m_ops(ops) {}
    quarn::reflect::Value next(const quarn::reflect::Value& owner) override
    {
        return quarn::reflect::Value((owner.getPointer<Owner>()->*m_ops.list)().at(m_position++));
    }
    bool hasNext(const quarn::reflect::Value& owner) override
    {
        return m_position < (owner.getPointer<Owner>()->*m_ops.list)().size();
    }
    quarn::reflect::Type* type() const override { return quarn::reflect::typeOf<Element*>(); }
    quarn::reflect::ElementIterator* clone() const override { return new ListIterator(m_ops); }

private:
    ListOperations<Owner, Element> m_ops;
    std::size_t m_position = 0;
};

template <class Owner, class Element>
class ListAdder : public quarn::reflect::ElementAdder
{
public:
    explicit ListAdder(ListOperations<Owner, Element> ops) : m_ops(ops) {}
    void add(const quarn::reflect::Value& owner, const quarn::reflect::Value& element) const override
    {
        (owner.getPointer<Owner>()->*m_ops.add)(element.getPointer<Element>());
    }

private:
    ListOperations<Owner, Element> m_ops;
};

template <class Owner, class Element>
class ListRemover : public quarn::reflect::ElementRemover
{
public:
    explicit ListRemover(ListOperations<Owner, Element> ops) : m_ops(ops) {}
    void remove(const quarn::reflect::Value& owner, const quarn::reflect::Value& element) const override
    {
        (owner.getPointer<Owner>()->*m_ops.remove)(element.getPointer<Element>());
    }
    void clear(const quarn::reflect::Value& owner) const override
    {
        Owner* object = owner.getPointer<Owner>();
        // Removing may change the list: take a copy first.
        const typename ListOperations<Owner, Element>::List elements = (object->*m_ops.list)();
        for (Element* element : elements)
            (object->*m_ops.remove)(element);
    }

private:
    ListOperations<Owner, Element> m_ops;
};

// Makes the property a container property over the list.
template <class Owner, class Element>
void makeListProperty(quarn::reflect::Property* property, ListOperations<Owner, Element> ops)
{
    quarn::reflect::ContainerAnnotation* container = property->annotationSet().getOrAddContainerAnnotation();
    container->setElementCounter(new ListCounter<Owner, Element>(ops));
    container->setElementIterator(new ListIterator<Owner, Element>(ops));
    container->setElementAdder(new ListAdder<Owner, Element>(ops));
    container->setElementRemover(new ListRemover<Owner, Element>(ops));
    container->setReadOnly(false);
}

} // namespace quarn::corereflectors
