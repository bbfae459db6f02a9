/*
 * Checks what the scene object classes expose to reflection, and that using them that way has the
 * same effect as calling the classes directly. Types are looked up by name, then asked for
 * members, instances, properties or annotations, and objects travel through these calls wrapped in
 * Value. The tests move from the bare registrations to making objects, to the annotations on node
 * properties, and finally to the child list as a container that can be searched, extended and
 * cleared. Each test builds its own nodes, so they share only the type registry.
 */
#include "quarn/reflectors/objects/objectsreflectors.h"

#include <gtest/gtest.h>

#include <string>

#include "quarn/math/vector.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/objects/node.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/containerelementnotfoundexception.h"
#include "quarn/reflect/defaultvalueannotation.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/propertylistenerannotation.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "quarn/toolbase/editorannotation.h"
#include "tests/support/reflectedtypes.h"

namespace {

using quarn::math::Vector;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;
using quarn::reflect::Value;

// Goes through the property's annotations in index order and returns the first that is an A or
// derives from it, or null if there is none. The pointer is borrowed from the property's
// annotation set, so callers must not delete it.
template <class A> A* annotationOf(const quarn::reflect::Property& property)
{
    for (int i = 0; i < property.annotationSet().numberOfAnnotations(); ++i)
        if (A* found = dynamic_cast<A*>(property.annotationSet().annotationAt(i)))
            return found;
    return nullptr;
}

TEST(ObjectsReflectorsTest, EveryClassIsRegisteredByName)
{
    // Each entry gives the type name, its base types, its methods, its properties and its number
    // of constructors, in that order. Enum constants such as CULL_NEVER belong in the property
    // list, so a new enumerator has to be added there.
    quarn::test::expectRegistered(
        {"quarn::objects::Node",
         {"quarn::core::RefCounted", "quarn::core::Controllable", "quarn::core::Named", "quarn::core::Dumpable"},
         {"hide", "lock", "multiplyRotation", "getExtent", "getBoundingSphere", "getBoundingBox",
          "traverseIntersect", "clone"},
         {"matrix", "matrixAbsolute", "translationAbsolute", "rotationAbsolute", "parent", "hidden", "locked",
          "shadowMode", "cullStrategy", "visual", "translation", "scale", "rotation", "children",
          "CULL_BOUNDING_SPHERE", "CULL_BOUNDING_BOX", "CULL_NEVER", "CULL_NEVER_INCLUDING_CHILDREN", "SHADOW_NONE",
          "SHADOW_CASTER", "SHADOW_CASTER_HIDDEN"},
         2});
    // The final 0 means no constructor is expected, unlike Camera or Light below, which have one
    // and can be made by name.
    quarn::test::expectRegistered({"quarn::objects::Visitor", {"quarn::core::RefCounted"}, {}, {}, 0});
    quarn::test::expectRegistered(
        {"quarn::objects::Visual",
         {"quarn::core::RefCounted", "quarn::core::Controllable", "quarn::core::Named", "quarn::core::Dumpable"},
         {"raiseFlag", "clearFlag", "flag", "updateMeshIfDirty", "getExtent", "clone", "getOrCreateShader",
          "canIntersect", "calculateNormals", "calculateVolume"},
         {"boundingSphereRadius", "boundingSphereCenter", "occluder", "vertexBuffer", "material", "subMeshes"},
         0});
    quarn::test::expectRegistered(
        {"quarn::objects::SubMesh", {"quarn::core::RefCounted"}, {}, {"material", "indexBuffer"}, 1});
    quarn::test::expectRegistered({"quarn::objects::Camera",
                                   {"quarn::objects::Node"},
                                   {"rotate", "move", "lookAt", "observe", "targetRotateLeftRight",
                                    "targetRotateUpDown", "getFrustum"},
                                   {"viewMatrix", "projectionMatrix", "right", "up", "direction", "target", "fov",
                                    "nearPlane", "farPlane", "aspectRatio", "parallel", "width", "height"},
                                   1});
    quarn::test::expectRegistered({"quarn::objects::Light",
                                   {"quarn::objects::Node"},
                                   {},
                                   {"type", "target", "direction", "diffuseColor", "ambientColor", "specularColor",
                                    "attenuation", "cutOff", "enabled", "width", "height", "OMNI", "SPOT",
                                    "DIRECTIONAL"},
                                   1});
    // Enums and smart pointer types are only looked up by name; no member lists are expected of
    // them here.
    for (const char* name : {"quarn::objects::Node::CullStrategy", "quarn::objects::Node::ShadowMode",
                             "quarn::objects::Light::Type", "quarn::objects::NodeRefPtr",
                             "quarn::objects::VisualRefPtr", "quarn::objects::SubMeshRefPtr",
                             "quarn::objects::CameraRefPtr", "quarn::objects::LightRefPtr"})
        quarn::test::namedType(name);
}

TEST(ObjectsReflectorsTest, ScriptsMakeCamerasAndLightsByName)
{
    Value camera = quarn::test::namedType("quarn::objects::Camera")->instantiate();
    // The instance is asked for as a Node and kept in a counted pointer while the test uses it.
    // The cast that follows shows that the object behind the base pointer really is a camera.
    NodeRefPtr held = camera.getPointer<Node>();
    ASSERT_NE(dynamic_cast<quarn::objects::Camera*>(held.get()), nullptr);
    Value light = quarn::test::namedType("quarn::objects::Light")->instantiate();
    NodeRefPtr lamp = light.getPointer<Node>();
    quarn::reflect::Property* cutOff = quarn::test::namedType("quarn::objects::Light")->findOwnProperty("cutOff");
    // The owner is wrapped as a Node although cutOff is declared by Light, so the write has to
    // work from the object's real type. The 2.0 written reads back as about 3.1415927, which shows
    // that the light adjusts the value instead of storing it as given.
    cutOff->setValue(Value(lamp.get()), Value(2.0f));
    EXPECT_FLOAT_EQ(static_cast<quarn::objects::Light*>(lamp.get())->getCutOff(), 3.1415927f);
}

TEST(ObjectsReflectorsTest, TransformPropertiesAreListenableAndGroupedForEditors)
{
    quarn::reflect::Type* node = quarn::test::namedType("quarn::objects::Node");
    // The three transform properties must carry the same editor group and the same default
    // vectors; they differ only in the value type their listeners expect.
    for (const char* name : {"translation", "scale", "rotation"}) {
        const quarn::reflect::Property* property = node->findOwnProperty(name);
        ASSERT_NE(property, nullptr);
        const auto* editor = annotationOf<quarn::toolbase::EditorAnnotation>(*property);
        ASSERT_NE(editor, nullptr) << name;
        EXPECT_EQ(editor->group(), "Transform");
        EXPECT_FALSE(editor->getFlag());
        // Both editor values must be x, y and z of zero with w of one. The components are compared
        // exactly, which is fine for these constants.
        for (const Vector& value : {editor->getFirstValue(), editor->getSecondValue()})
            EXPECT_TRUE(value.x == 0.0f && value.y == 0.0f && value.z == 0.0f && value.w == 1.0f) << name;
        const auto* listenable = annotationOf<quarn::reflect::PropertyListenerAnnotation>(*property);
        ASSERT_NE(listenable, nullptr) << name;
        // Rotation must announce a Quaternion, translation and scale a Vector. A listener
        // registered for another type would not match the property.
        EXPECT_TRUE(listenable->valueType() == (std::string(name) == "rotation" ? typeid(quarn::math::Quaternion)
                                                                               : typeid(Vector)));
    }
    const auto* visual = annotationOf<quarn::reflect::PropertyListenerAnnotation>(*node->findOwnProperty("visual"));
    ASSERT_NE(visual, nullptr);
    // The announced type is the plain pointer Visual*, which typeid tells apart from both Visual
    // itself and a smart pointer to it.
    EXPECT_TRUE(visual->valueType() == typeid(quarn::objects::Visual*));
    const auto* hidden = annotationOf<quarn::reflect::DefaultValueAnnotation>(*node->findOwnProperty("hidden"));
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->value().getValue<bool>());

    // A reflected write goes through the virtual setter, announcements included.
    NodeRefPtr target = new Node;
    node->findOwnProperty("translation")->setValue(Value(target.get()), Value(Vector(1, 2, 3)));
    EXPECT_EQ(target->getTranslation().y, 2.0f);
    // The mask picks out the matrix bit, so the check holds whatever other dirty flags the node
    // has set at this point.
    EXPECT_EQ(target->getDirtyFlags() & Node::DIRTY_MATRIX, std::uint32_t(Node::DIRTY_MATRIX));
}

TEST(ObjectsReflectorsTest, ChildrenAreFoundByIndexOrNameAndOtherKeysFail)
{
    // The tree is root with children first and second, and deep below first. Stranger stays
    // outside it until it is added near the end. The plain pointers first and deep are last used
    // before the children are cleared.
    NodeRefPtr root = new Node;
    Node* first = Node::createChild("first", root.get(), nullptr);
    Node* deep = Node::createChild("deep", first, nullptr);
    Node::createChild("second", root.get(), nullptr);
    NodeRefPtr stranger = new Node;

    const quarn::reflect::Property* children =
        quarn::test::namedType("quarn::objects::Node")->findOwnProperty("children");
    ASSERT_NE(children, nullptr);
    const quarn::reflect::ElementGetter* getter = children->annotationSet().containerAnnotation()->elementGetter();
    ASSERT_NE(getter, nullptr);
    const Value owner(root.get());
    // The same Value is passed to every lookup, so a miss must give an empty result even right
    // after a hit.
    Value result;
    // Signed and unsigned integers both work as an index, and an index counts direct children
    // only: 0 is first and 1 is second.
    EXPECT_EQ(getter->get(owner, Value(0), result).getPointer<Node>(), first);
    EXPECT_EQ(getter->get(owner, Value(1u), result).getPointer<Node>()->getName(), "second");
    // With two children, index 2 is one past the end. It and a negative index give an empty value,
    // not an exception.
    EXPECT_TRUE(getter->get(owner, Value(2), result).empty());
    EXPECT_TRUE(getter->get(owner, Value(-1), result).empty());
    // A name is searched through the whole subtree, so deep is found two levels down although no
    // index on root reaches it.
    EXPECT_EQ(getter->get(owner, Value(std::string("deep")), result).getPointer<Node>(), deep);
    EXPECT_TRUE(getter->get(owner, Value(std::string("none")), result).empty());
    // A key that is neither an integer nor a string is an error of kind, so it throws, while a
    // well-formed key without a match just comes back empty.
    EXPECT_THROW(getter->get(owner, Value(1.5f), result), quarn::reflect::ContainerElementNotFoundException);
    // Containment also covers deeper descendants, but neither unrelated nodes nor the owner
    // itself.
    EXPECT_TRUE(getter->contains(owner, Value(deep)));
    EXPECT_FALSE(getter->contains(owner, Value(stranger.get())));
    EXPECT_FALSE(getter->contains(owner, Value(root.get())));

    const quarn::reflect::ContainerAnnotation* container = children->annotationSet().containerAnnotation();
    // Adding through the container also sets the parent. The count becomes 3 for first, second and
    // stranger; deep is not counted because it is a grandchild.
    container->elementAdder()->add(owner, Value(stranger.get()));
    EXPECT_EQ(stranger->getParent(), root.get());
    EXPECT_EQ(container->elementCounter()->count(owner), 3u);
    container->elementRemover()->clear(owner);
    EXPECT_TRUE(root->getChildren().empty());
}

} // namespace
