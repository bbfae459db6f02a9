/*
 * Both entry points end in importStream, which the format's class supplies: load passes a new
 * Scene held by a resource, importInto the caller's.
 */
#include "quarn/scene/sceneimporter.h"

#include "quarn/scene/scene.h"
#include "quarn/scene/sceneresource.h"

namespace quarn::scene {

quarn::assets::ResourceRefPtr SceneImporter::load(std::istream& stream)
{
    SceneResourceRefPtr resource(new SceneResource);
    resource->setScene(new Scene);
    if (!importStream(stream, *resource->getScene()))
        return nullptr;
    return quarn::assets::ResourceRefPtr(resource.get());
}

quarn::core::Identifier SceneImporter::getResourceType() const { return quarn::core::Identifier(SCENE_RESOURCE_TYPE); }

bool SceneImporter::importInto(std::istream& stream, quarn::core::RefCounted* target)
{
    Scene* scene = dynamic_cast<Scene*>(target);
    // A null target fails the cast too, so importStream is not called without a scene.
    return scene && importStream(stream, *scene);
}

} // namespace quarn::scene
