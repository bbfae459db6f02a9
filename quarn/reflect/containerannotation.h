#pragma once

#include <memory>

#include "quarn/reflect/annotation.h"
#include "quarn/reflect/elementaccessors.h"

namespace quarn::reflect {

// The element accessors of a container property. Storing an accessor
// replaces and deletes the previous one.
class ContainerAnnotation : public Annotation
{
public:
    ElementAdder* elementAdder() const { return m_adder.get(); }
    ElementCounter* elementCounter() const { return m_counter.get(); }
    ElementGetter* elementGetter() const { return m_getter.get(); }
    ElementIterator* elementIterator() const { return m_iterator.get(); }
    ElementRemover* elementRemover() const { return m_remover.get(); }
    ElementSetter* elementSetter() const { return m_setter.get(); }

    // An adder, remover or setter stored makes the container writable.
    void setElementAdder(ElementAdder* adder)
    {
        m_adder.reset(adder);
        m_readOnly = m_readOnly && !adder;
    }
    void setElementCounter(ElementCounter* counter) { m_counter.reset(counter); }
    void setElementGetter(ElementGetter* getter) { m_getter.reset(getter); }
    void setElementIterator(ElementIterator* iterator) { m_iterator.reset(iterator); }
    void setElementRemover(ElementRemover* remover)
    {
        m_remover.reset(remover);
        m_readOnly = m_readOnly && !remover;
    }
    void setElementSetter(ElementSetter* setter)
    {
        m_setter.reset(setter);
        m_readOnly = m_readOnly && !setter;
    }

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

private:
    std::unique_ptr<ElementAdder> m_adder;
    std::unique_ptr<ElementCounter> m_counter;
    std::unique_ptr<ElementGetter> m_getter;
    std::unique_ptr<ElementIterator> m_iterator;
    std::unique_ptr<ElementRemover> m_remover;
    std::unique_ptr<ElementSetter> m_setter;
    bool m_readOnly = true;
};

// A container whose getter and setter take keys, iterated by a MapElementIterator.
class MapAnnotation : public ContainerAnnotation
{
};

} // namespace quarn::reflect
