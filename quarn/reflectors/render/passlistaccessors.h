/*
 * Gives reflection one "passes" container for any owner class with the four pass functions. add()
 * builds the property from the four nested accessors, and each accessor finds the owner anew from
 * the value passed to it. Only the iterator keeps state, which is its position.
 */
#pragma once

#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/value.h"
#include "quarn/render/renderpass.h"

namespace quarn::renderreflectors {

// The "passes" container of an owner with getPasses, addPass, removePass
// and removeAllPasses (renderers and multi-pass renderers).
template <class Owner> struct PassListAccessors
{
    // The value must hold a non-null Owner pointer, as it is dereferenced unchecked.
    static Owner& ownerOf(const quarn::reflect::Value& owner) { return *owner.getPointer<Owner>(); }

    class Counter : public quarn::reflect::ElementCounter
    {
    public:
        unsigned count(const quarn::reflect::Value& owner) const override
        {
            return unsigned(ownerOf(owner).getPasses().size());
        }
        bool empty(const quarn::reflect::Value& owner) const override { return count(owner) == 0; }
    };

    class Iterator : public quarn::reflect::ElementIterator
    {
    public:
        quarn::reflect::Value next(const quarn::reflect::Value& owner) override
        {
            // Call hasNext() first, since the index is not checked. With two passes, positions 0
            // and 1 are answered, and at 2 hasNext() says no.
            return quarn::reflect::Value(ownerOf(owner).getPasses()[m_position++].get());
        }
        bool hasNext(const quarn::reflect::Value& owner) override
        {
            // The size is read on every call, so passes added during a walk count too.
            return m_position < ownerOf(owner).getPasses().size();
        }
        quarn::reflect::Type* type() const override { return quarn::reflect::typeOf<quarn::render::RenderPass*>(); }
        // A clone starts at the first pass, however far this iterator has moved.
        quarn::reflect::ElementIterator* clone() const override { return new Iterator; }

    private:
        std::size_t m_position = 0;
    };

    class Adder : public quarn::reflect::ElementAdder
    {
    public:
        void add(const quarn::reflect::Value& owner, const quarn::reflect::Value& element) const override
        {
            ownerOf(owner).addPass(element.getPointer<quarn::render::RenderPass>());
        }
    };

    class Remover : public quarn::reflect::ElementRemover
    {
    public:
        void remove(const quarn::reflect::Value& owner, const quarn::reflect::Value& element) const override
        {
            ownerOf(owner).removePass(element.getPointer<quarn::render::RenderPass>());
        }
        void clear(const quarn::reflect::Value& owner) const override { ownerOf(owner).removeAllPasses(); }
    };

    static void add(quarn::reflect::ReflectorBase& reflector)
    {
        // Needs the reflector of the same Owner, as the accessors read that type from the value.
        quarn::reflect::addContainerProperty(reflector, "passes", new Iterator, new Counter, new Adder, new Remover);
    }
};

} // namespace quarn::renderreflectors
