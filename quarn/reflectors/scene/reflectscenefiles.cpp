/*
 * Registers the scene type, its resource wrapper and the classes that load and save scene files.
 * Besides describing types, reflectSceneFiles changes shared state: it binds serializers in the
 * Serializer registry and adds a builder to the AssetManager singleton. It is therefore meant to
 * run once, as part of reflectScene.
 */
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/importer.h"
#include "quarn/assets/resource.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/scene/scenereflectors.h"
#include "quarn/scene/scene.h"
#include "quarn/scene/sceneassetbuilder.h"
#include "quarn/scene/sceneimporter.h"
#include "quarn/scene/sceneloader.h"
#include "quarn/scene/sceneresource.h"
#include "quarn/scene/sceneserializer.h"

namespace quarn::scenereflectors {

using quarn::scene::Scene;
using quarn::scene::SceneResource;

// Scenes die by reference counting only: the reflected destructor of a
// counted type refuses.
quarn::reflect::Type* reflectSceneType()
{
    // A single annotation after both members covers the load method and the importFilename
    // property, so a new member that takes a file path needs its name added to that list.
    return quarn::reflect::Reflector<Scene>("quarn::scene::Scene")
        .base<quarn::objects::Node>()
        .constructor<>()
        .method("loadFromFile", &Scene::loadFromFile)
        .property("importFilename", &Scene::getImportFilename, &Scene::setImportFilename)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"loadFromFile", "importFilename"}))
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectSceneResource()
{
    // The scene is readable and replaceable through the resource, and refPtr() comes before type()
    // because type() ends the chain by returning the Type pointer.
    return quarn::reflect::Reflector<SceneResource>("quarn::scene::SceneResource")
        .base<quarn::assets::Resource>()
        .property("scene", &SceneResource::getScene, &SceneResource::setScene)
        .refPtr()
        .type();
}

void reflectSceneFiles()
{
    quarn::reflect::Reflector<quarn::scene::SceneLoader>("quarn::scene::SceneLoader")
        .base<quarn::assets::ResourceLoader>()
        .constructor<>();
    // The importer is given no constructor here, unlike the loader above and the serializer below.
    quarn::reflect::Reflector<quarn::scene::SceneImporter>("quarn::scene::SceneImporter")
        .base<quarn::assets::Importer>();
    quarn::reflect::Reflector<quarn::scene::SceneSerializer>("quarn::scene::SceneSerializer")
        .base<quarn::serialize::DefaultSerializer>()
        .constructor<>();
    // Scene files hold trees of nodes of every kind.
    quarn::serialize::Serializer::registerSerializer(quarn::reflect::TypeInfoPtr::of<quarn::objects::Node>(),
                                                     new quarn::serialize::DefaultSerializer);
    // Scene is itself a Node, yet it gets its own entry, so the binding for nodes in general and
    // the one for scenes are kept apart by their type keys.
    quarn::serialize::Serializer::registerSerializer(quarn::reflect::TypeInfoPtr::of<Scene>(),
                                                     new quarn::scene::SceneSerializer);
    // Each run allocates and adds another builder, so calling this function twice would hand the
    // manager two of them.
    quarn::assets::AssetManager::instanceMutable().addAssetBuilder(new quarn::scene::SceneAssetBuilder);
}

} // namespace quarn::scenereflectors
