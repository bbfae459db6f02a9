/*
 * Deserializes an object from a stream and hands it out as a SceneResource. The load runs in
 * stages: probe the format, read the root with the mesh and graphics serializers in place, check
 * that its type derives from Node, and put a Scene above it if it is not one itself. A stream that
 * fails the probe or has an empty or unsuitable root gives null, while exceptions from reading
 * pass to the caller.
 */
#include "quarn/scene/sceneloader.h"

#include <memory>

#include "quarn/core/logger.h"
#include "quarn/objects/mesh.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typedestructor.h"
#include "quarn/scene/scene.h"
#include "quarn/scene/sceneresource.h"
#include "quarn/scene/scopedserializer.h"
#include "quarn/serialize/loadtoken.h"
#include "quarn/serialize/serializer.h"

namespace quarn::scene {

namespace {

// A root that is no node is dropped: counted objects by their count (their
// reflected destructor refuses), others through their type's destructor.
// Clean-up never throws.
void discard(const quarn::reflect::Value& value)
{
    if (value.empty() || value.isNullPointer())
        return;
    if (quarn::core::RefCounted* counted = value.getRefCounted()) {
        // Taking and releasing one reference lets the count free an object that nobody else holds.
        quarn::core::RefPtr<quarn::core::RefCounted> drop(counted);
        return;
    }
    try {
        quarn::reflect::Type* type = value.effectiveType();
        if (type && type->destructor())
            type->destructor()->destroy(value);
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_WARNING) << "Could not destroy loaded object: " << e.what() << std::endl;
    }
}

// Holds the serializers a scene load needs for exactly the load.
struct LoadScope
{
    // A new mesh serializer is created only when none is registered for Mesh; otherwise null is
    // passed.
    LoadScope()
        : mesh(quarn::reflect::TypeInfoPtr::of<quarn::objects::Mesh>(),
               quarn::serialize::Serializer::getSerializer(quarn::reflect::TypeInfoPtr::of<quarn::objects::Mesh>())
                   ? nullptr
                   : createSerializerByName("quarn::visuals::MeshSerializer"))
    {
    }
    ScopedSerializer mesh;
    ScopedGraphicsSerializers graphics;
};

} // namespace

quarn::assets::ResourceRefPtr SceneLoader::load(std::istream& stream)
{
    {
        // The token only answers whether the format is known and ends with this block; the actual
        // load is given the stream again.
        std::unique_ptr<quarn::serialize::LoadToken> probe(quarn::serialize::LoadToken::createLoadToken(stream));
        if (!probe)
            return nullptr;
    }
    quarn::reflect::Value value;
    quarn::objects::NodeRefPtr node;
    {
        // Covers the type check and discard as well, and ends before the scene is wrapped.
        LoadScope scope;
        value = quarn::serialize::Serializer::loadFromStream(stream);
        if (value.empty() || value.isNullPointer())
            return nullptr;
        quarn::reflect::Type* type = value.effectiveType();
        if (!type || !type->isDerivedFrom(quarn::reflect::TypeInfoPtr::of<quarn::objects::Node>())) {
            discard(value);
            return nullptr;
        }
        // From here the node's reference count governs its life; the exits above had to deal with
        // the bare value.
        node = value.getPointer<quarn::objects::Node>();
    }
    SceneRefPtr scene(dynamic_cast<Scene*>(node.get()));
    if (!scene) {
        // A file whose root is a plain node thus yields a scene with one child, and the resource's
        // size() is 1.
        scene = new Scene;
        scene->addChild(node.get());
    }
    SceneResourceRefPtr resource(new SceneResource);
    resource->setScene(scene.get());
    return quarn::assets::ResourceRefPtr(resource.get());
}

const char* SceneLoader::extension(unsigned index) const
{
    static const char* const extensions[] = {"quarn", "xquarn", "scene"};
    // Callers count up from 0 until they get null: 0 to 2 give names, 3 ends the loop. The bound
    // has to grow with the array.
    return index < 3 ? extensions[index] : nullptr;
}

quarn::core::Identifier SceneLoader::getResourceType() const { return quarn::core::Identifier(SCENE_RESOURCE_TYPE); }

} // namespace quarn::scene
