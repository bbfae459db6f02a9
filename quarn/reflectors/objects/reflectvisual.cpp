/*
 * Describes visuals and their sub-meshes to the reflection system, so that their buffers,
 * materials and flags can be reached by name. The sub-mesh list becomes a container property:
 * reflectVisual hands addContainerProperty an iterator, a counter, an adder and a remover, which
 * get the visual from the owner value through visualOf and call its methods. Only the iterator has
 * state, an index into the list. SubMesh is registered with a default constructor, while Visual is
 * registered without one.
 */
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/defaultvalueannotation.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflectors/objects/objectsreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::objectsreflectors {

using quarn::objects::SubMesh;
using quarn::objects::Visual;
using quarn::reflect::Value;

namespace {

// Assumes that the owner holds a non-null Visual; nothing checks this before the dereference.
Visual& visualOf(const Value& owner) { return *owner.getPointer<Visual>(); }

class SubMeshCounter : public quarn::reflect::ElementCounter
{
public:
    unsigned count(const Value& owner) const override { return unsigned(visualOf(owner).getSubMeshes().size()); }
    bool empty(const Value& owner) const override { return count(owner) == 0; }
};

class SubMeshIterator : public quarn::reflect::ElementIterator
{
public:
    // The post-increment returns the current element and leaves the index on the next. With two
    // sub-meshes, two calls return elements 0 and 1, the index stands at 2 and hasNext turns
    // false; a further call would read past the end.
    Value next(const Value& owner) override { return Value(visualOf(owner).getSubMeshes()[m_position++].get()); }
    bool hasNext(const Value& owner) override { return m_position < visualOf(owner).getSubMeshes().size(); }
    // Must agree with the raw pointer that next wraps, not with the smart pointer kept in the
    // list.
    quarn::reflect::Type* type() const override { return quarn::reflect::typeOf<SubMesh*>(); }
    // The position is not copied, so a clone begins a fresh walk.
    quarn::reflect::ElementIterator* clone() const override { return new SubMeshIterator; }

private:
    std::size_t m_position = 0;
};

class SubMeshAdder : public quarn::reflect::ElementAdder
{
public:
    void add(const Value& owner, const Value& element) const override
    {
        visualOf(owner).addSubMesh(element.getPointer<SubMesh>());
    }
};

class SubMeshRemover : public quarn::reflect::ElementRemover
{
public:
    void remove(const Value& owner, const Value& element) const override
    {
        visualOf(owner).removeSubMesh(element.getPointer<SubMesh>());
    }
    void clear(const Value& owner) const override { visualOf(owner).clearSubMeshes(); }
};

} // namespace

quarn::reflect::Type* reflectSubMesh()
{
    // The cast gives the null default a pointer type; a bare nullptr would reach Value as
    // std::nullptr_t and say nothing of Material.
    return quarn::reflect::Reflector<SubMesh>("quarn::objects::SubMesh")
        .base<quarn::core::RefCounted>()
        .constructor<>()
        .property("material", &SubMesh::getMaterial, &SubMesh::setMaterial)
        .annotateProperty(
            new quarn::reflect::DefaultValueAnnotation(Value(static_cast<quarn::graphics::Material*>(nullptr))))
        .property("indexBuffer", &SubMesh::getIndexBuffer, &SubMesh::setIndexBuffer)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectVisual()
{
    quarn::reflect::Reflector<Visual> reflector("quarn::objects::Visual");
    reflector.base<quarn::core::RefCounted>()
        .base<quarn::core::Controllable>()
        .base<quarn::core::Named>()
        .base<quarn::core::Dumpable>()
        .method("raiseFlag", &Visual::raiseFlag)
        .method("clearFlag", &Visual::clearFlag)
        .method("flag", &Visual::flag)
        .method("updateMeshIfDirty", &Visual::updateMeshIfDirty)
        .method("getExtent", &Visual::getExtent)
        .method("clone", &Visual::clone)
        .method("getOrCreateShader", &Visual::getOrCreateShader)
        .method("canIntersect", &Visual::canIntersect)
        .method("calculateNormals", &Visual::calculateNormals)
        .method("calculateVolume", &Visual::calculateVolume)
        .property("boundingSphereRadius", &Visual::boundingSphereRadius)
        .property("boundingSphereCenter", &Visual::boundingSphereCenter)
        .property("occluder", &Visual::getOccluder, &Visual::setOccluder)
        .annotateProperty(new quarn::reflect::DefaultValueAnnotation(Value(static_cast<Visual*>(nullptr))))
        .property("vertexBuffer", &Visual::getVertexBuffer, &Visual::setVertexBuffer)
        .annotateProperty(new quarn::serialize::SerializationAnnotation(true))
        .property("material", &Visual::getMaterial, &Visual::setMaterial);
    quarn::reflect::Property* subMeshes = quarn::reflect::addContainerProperty(
        reflector, "subMeshes", new SubMeshIterator, new SubMeshCounter, new SubMeshAdder, new SubMeshRemover);
    // Added through the returned property, since the container is registered by a free function
    // outside the method chain.
    subMeshes->annotationSet().addAnnotation(new quarn::serialize::SerializationAnnotation(true));
    reflector.refPtr();
    return reflector.type();
}

} // namespace quarn::objectsreflectors
