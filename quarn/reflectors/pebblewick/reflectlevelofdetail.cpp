/*
 * Registers DetailLevel and LODNode, and presents the node's detail levels as a container that can
 * be walked, counted, filled and cleared. Four small accessor classes do this, and none of them
 * remembers a node: each call receives the owner as a Value, and lodNodeOf turns it into a
 * reference. The iterator is the only one with state, its position in the list.
 */
#include "apps/pebblewick/renderer/detaillevel.h"
#include "apps/pebblewick/renderer/lodnode.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::pebblewickreflectors {

namespace {

using quarn::pebblewick::renderer::DetailLevel;
using quarn::pebblewick::renderer::LODNode;
using quarn::reflect::Value;

// The value must hold a LODNode, because the pointer is dereferenced without a test. All accessors
// below rely on this.
LODNode& lodNodeOf(const Value& owner) { return *owner.getPointer<LODNode>(); }

// The levels go out as plain pointers, so that files link them as objects.
class DetailLevelIterator : public quarn::reflect::ElementIterator
{
public:
    // Must follow a hasNext that returned true, as the index is not checked. With two levels, the
    // calls hand out positions 0 and 1 and leave m_position at 2, where hasNext turns false.
    Value next(const Value& owner) override
    {
        return Value(lodNodeOf(owner).getDetailLevels()[m_position++].get());
    }
    bool hasNext(const Value& owner) override { return m_position < lodNodeOf(owner).getDetailLevels().size(); }
    // Has to agree with what next puts into its Value, which is the raw pointer from get() and not
    // the ref pointer.
    quarn::reflect::Type* type() const override { return quarn::reflect::typeOf<DetailLevel*>(); }
    // The clone starts at position 0 and does not copy m_position, so a new walk covers the whole
    // list however far this iterator has come.
    quarn::reflect::ElementIterator* clone() const override { return new DetailLevelIterator; }

private:
    // An index into the live list, so changing the list during a walk shifts it. With levels A, B,
    // C and position 1, removing A moves B to 0, and the next call returns C.
    std::size_t m_position = 0;
};

class DetailLevelCounter : public quarn::reflect::ElementCounter
{
public:
    unsigned count(const Value& owner) const override
    {
        // The size is narrowed to unsigned because the counter interface returns that type.
        return unsigned(lodNodeOf(owner).getDetailLevels().size());
    }
    bool empty(const Value& owner) const override { return lodNodeOf(owner).getDetailLevels().empty(); }
};

class DetailLevelAdder : public quarn::reflect::ElementAdder
{
public:
    void add(const Value& owner, const Value& element) const override
    {
        lodNodeOf(owner).addDetailLevel(element.getPointer<DetailLevel>());
    }
};

class DetailLevelRemover : public quarn::reflect::ElementRemover
{
public:
    void remove(const Value& owner, const Value& element) const override
    {
        lodNodeOf(owner).removeDetailLevel(element.getPointer<DetailLevel>());
    }
    void clear(const Value& owner) const override { lodNodeOf(owner).clearDetailLevels(); }
};

} // namespace

quarn::reflect::Type* reflectLevelOfDetail()
{
    quarn::reflect::Reflector<DetailLevel>("quarn::pebblewick::renderer::DetailLevel")
        .base<quarn::core::RefCounted>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .constructor<>()
        .property("distance", &DetailLevel::getDistance, &DetailLevel::setDistance)
        .property("node", &DetailLevel::getNode, &DetailLevel::setNode)
        .refPtr();
    quarn::reflect::Reflector<LODNode> reflector("quarn::pebblewick::renderer::LODNode");
    reflector.base<quarn::objects::Node>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .constructor<>()
        .property("lodMaterial", &LODNode::getLodMaterial, &LODNode::setLodMaterial);
    // The accessors go in as iterator, counter, adder, remover. They are created here and not
    // deleted here, and being stateless apart from the iterator, one set serves all nodes.
    quarn::reflect::addContainerProperty(reflector, "detailLevels", new DetailLevelIterator, new DetailLevelCounter,
                                         new DetailLevelAdder, new DetailLevelRemover);
    reflector.refPtr();
    return reflector.type();
}

} // namespace quarn::pebblewickreflectors
