/*
 * Describes the node and its visitor to the reflection system, down to the child list, which
 * reflection code can walk, count, change and search. Small accessor classes do that work: each
 * receives the owner as a Value, turns it into a Node through nodeOf and forwards to the node's
 * own methods. They store no node themselves, so they are not tied to one owner; the iterator
 * alone carries state, its position. reflectNode ties them together as the children property and
 * adds the element getter afterwards.
 */
#include <string>

#include "quarn/core/sourcelocation.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visitor.h"
#include "quarn/objects/visual.h"
#include "quarn/reflect/containerelementnotfoundexception.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/defaultvalueannotation.h"
#include "quarn/reflect/propertylistenerannotation.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflectors/objects/objectsreflectors.h"
#include "quarn/toolbase/editorannotation.h"

namespace quarn::objectsreflectors {

using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::objects::Node;
using quarn::objects::Visual;
using quarn::reflect::Value;

namespace {

// The pointer is dereferenced unchecked, so the owner must hold a Node; the accessors below rely
// on that.
Node& nodeOf(const Value& owner) { return *owner.getPointer<Node>(); }

class ChildCounter : public quarn::reflect::ElementCounter
{
public:
    unsigned count(const Value& owner) const override { return unsigned(nodeOf(owner).getChildren().size()); }
    bool empty(const Value& owner) const override { return count(owner) == 0; }
};

class ChildIterator : public quarn::reflect::ElementIterator
{
public:
    // Reads and then advances, with no bounds check, so hasNext must have returned true first. The
    // list is fetched anew at each call, so removing an already visited child in mid-walk shifts
    // the rest down and one is skipped: after visiting children 0 and 1, removing 0 puts the old
    // child 2 at index 1, while the position is 2.
    Value next(const Value& owner) override { return Value(nodeOf(owner).getChildren()[m_position++].get()); }
    bool hasNext(const Value& owner) override { return m_position < nodeOf(owner).getChildren().size(); }
    quarn::reflect::Type* type() const override { return quarn::reflect::typeOf<Node*>(); }
    // The copy starts at the first child, not at this iterator's position.
    quarn::reflect::ElementIterator* clone() const override { return new ChildIterator; }

private:
    std::size_t m_position = 0;
};

class ChildAdder : public quarn::reflect::ElementAdder
{
public:
    void add(const Value& owner, const Value& element) const override
    {
        nodeOf(owner).addChild(element.getPointer<Node>());
    }
};

class ChildRemover : public quarn::reflect::ElementRemover
{
public:
    void remove(const Value& owner, const Value& element) const override
    {
        nodeOf(owner).removeChild(element.getPointer<Node>());
    }
    void clear(const Value& owner) const override { nodeOf(owner).removeAllChildren(); }
};

// An index or a descendant's name; no such element gives an empty value.
class NodeChildrenGetter : public quarn::reflect::ElementGetter
{
public:
    Value& get(const Value& owner, const Value& key, Value& result) const override
    {
        const Node& node = nodeOf(owner);
        // Cleared first, so a result reused from an earlier lookup cannot keep its old element
        // when nothing is found.
        result = Value();
        if (key.type() == quarn::reflect::typeOf<std::string>()) {
            if (Node* found = node.findChild(key.getValue<std::string>()))
                result = Value(found);
            return result;
        }
        if (key.type() == quarn::reflect::typeOf<int>() || key.type() == quarn::reflect::typeOf<unsigned>()) {
            // The wide signed type holds every int and unsigned value, so one range check serves
            // both: with three children, 0 to 2 give a child, while -1 and 3 leave the result
            // empty.
            const long long index = key.getValue<long long>();
            if (index >= 0 && index < static_cast<long long>(node.getChildren().size()))
                result = Value(node.getChildren()[std::size_t(index)].get());
            return result;
        }
        // Only a key of another type ends here; a missing name or index has already returned an
        // empty value.
        throw quarn::reflect::ContainerElementNotFoundException(key, QUARN_SOURCE_POSITION);
    }
    bool contains(const Value& owner, const Value& element) const override
    {
        // A null element is never contained. Membership goes by id through findChildById, not by
        // comparing pointers.
        Node* wanted = element.getPointer<Node>();
        return wanted && nodeOf(owner).findChildById(wanted->getId()) != nullptr;
    }
};

// T must be the value type of the annotated property, as in Visual*, Vector and Quaternion below.
// Each call makes a new annotation, so no two properties share one.
template <class T> quarn::reflect::Annotation* listenable()
{
    return new quarn::reflect::GenericPropertyListenerAnnotation<T>;
}

} // namespace

quarn::reflect::Type* reflectNode()
{
    quarn::reflect::Reflector<Node> reflector("quarn::objects::Node");
    reflector.base<quarn::core::RefCounted>()
        .base<quarn::core::Controllable>()
        .base<quarn::core::Named>()
        .base<quarn::core::Dumpable>()
        .constructor<>()
        .constructor<Visual*>({"parameter1"});
    reflector.enumeration<Node::CullStrategy>(
        "quarn::objects::Node::CullStrategy",
        {{"CULL_BOUNDING_SPHERE", Node::CULL_BOUNDING_SPHERE},
         {"CULL_BOUNDING_BOX", Node::CULL_BOUNDING_BOX},
         {"CULL_NEVER", Node::CULL_NEVER},
         {"CULL_NEVER_INCLUDING_CHILDREN", Node::CULL_NEVER_INCLUDING_CHILDREN}});
    reflector.enumeration<Node::ShadowMode>("quarn::objects::Node::ShadowMode",
                                            {{"SHADOW_NONE", Node::SHADOW_NONE},
                                             {"SHADOW_CASTER", Node::SHADOW_CASTER},
                                             {"SHADOW_CASTER_HIDDEN", Node::SHADOW_CASTER_HIDDEN}});
    // Properties given only a getter, such as matrix and parent, cannot be set through reflection.
    // Each annotateProperty applies to the property registered just before it, so inserting a
    // property between the two would move the annotation to the wrong one.
    reflector.method("hide", &Node::hide)
        .method("lock", &Node::lock)
        .method("multiplyRotation", &Node::multiplyRotation)
        .method("getExtent", &Node::getExtent)
        .method("getBoundingSphere", &Node::getBoundingSphere)
        .method("getBoundingBox", &Node::getBoundingBox)
        .method("traverseIntersect", &Node::traverseIntersect)
        .method("clone", &Node::clone)
        .property("matrix", &Node::matrix)
        .property("matrixAbsolute", &Node::matrixAbsolute)
        .property("translationAbsolute", &Node::translationAbsolute)
        .property("rotationAbsolute", &Node::rotationAbsolute)
        .property("parent", &Node::getParent)
        .property("hidden", &Node::isHidden, &Node::setHidden)
        .annotateProperty(new quarn::reflect::DefaultValueAnnotation(Value(false)))
        .property("locked", &Node::isLocked, &Node::setLocked)
        .annotateProperty(new quarn::reflect::DefaultValueAnnotation(Value(false)))
        .property("shadowMode", &Node::getShadowMode, &Node::setShadowMode)
        .annotateProperty(new quarn::reflect::DefaultValueAnnotation(Value(Node::SHADOW_NONE)))
        .property("cullStrategy", &Node::getCullStrategy, &Node::setCullStrategy)
        .annotateProperty(new quarn::reflect::DefaultValueAnnotation(Value(Node::CULL_BOUNDING_SPHERE)))
        .property("visual", &Node::getVisual, &Node::setVisual)
        .annotateProperty(listenable<Visual*>())
        .property("translation", &Node::getTranslation, &Node::setTranslation)
        .annotateProperty(new quarn::toolbase::EditorAnnotation("Transform"))
        .annotateProperty(listenable<Vector>())
        .property("scale", &Node::getScale, &Node::setScale)
        .annotateProperty(new quarn::toolbase::EditorAnnotation("Transform"))
        .annotateProperty(listenable<Vector>())
        .property("rotation", &Node::getRotation, &Node::setRotation)
        .annotateProperty(new quarn::toolbase::EditorAnnotation("Transform"))
        .annotateProperty(listenable<Quaternion>());
    quarn::reflect::Property* children = quarn::reflect::addContainerProperty(
        reflector, "children", new ChildIterator, new ChildCounter, new ChildAdder, new ChildRemover);
    // addContainerProperty is given no element getter, so lookup by index or name is attached
    // through the container annotation.
    children->annotationSet().getOrAddContainerAnnotation()->setElementGetter(new NodeChildrenGetter);
    reflector.refPtr();
    return reflector.type();
}

quarn::reflect::Type* reflectVisitor()
{
    return quarn::reflect::Reflector<quarn::objects::Visitor>("quarn::objects::Visitor")
        .base<quarn::core::RefCounted>()
        .refPtr()
        .type();
}

} // namespace quarn::objectsreflectors
