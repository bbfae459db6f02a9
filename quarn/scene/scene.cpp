#include "quarn/scene/scene.h"

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/importer.h"
#include "quarn/assets/resourceloader.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/ioexception.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "quarn/scene/sceneloader.h"

namespace quarn::scene {

namespace {

void listNode(std::ostream& out, quarn::objects::Node& node, const std::string& indent, std::uint64_t& faces,
              std::uint64_t& vertices)
{
    out << indent << node.getName();
    if (quarn::objects::Visual* visual = node.getVisual()) {
        const auto& subMeshes = visual->getSubMeshes();
        if (!subMeshes.empty() && subMeshes.front()->getIndexBuffer() &&
            subMeshes.front()->getIndexBuffer()->getIndexCount() != 0)
            faces += visual->triangles(false).size();
        if (quarn::graphics::VertexBuffer* buffer = visual->getVertexBuffer())
            vertices += buffer->getVertexCount();
    }
    out << std::endl;
    for (const quarn::objects::NodeRefPtr& child : node.getChildren())
        listNode(out, *child, indent + "  ", faces, vertices);
}

bool isSceneFile(const std::string& extension)
{
    SceneLoader loader;
    for (unsigned i = 0; const char* served = loader.extension(i); ++i)
        if (extension == served)
            return true;
    return false;
}

} // namespace

Scene* Scene::clone() const { return new Scene(*this); }

void Scene::dump(std::ostream& out) const
{
    Node::dump(out);
    std::uint64_t faces = 0;
    std::uint64_t vertices = 0;
    // The listing reads the lazily built triangle lists, which are caches.
    listNode(out, const_cast<Scene&>(*this), "", faces, vertices);
    out << "Overall: " << faces << " faces, " << vertices << " vertices" << std::endl;
}

Scene* Scene::loadFromFile(const std::string& fileName)
{
    // Importers of loadable modules are known once the registry exists.
    quarn::io::ModuleRegistry::instanceMutable();
    SceneRefPtr scene(new Scene);
    QUARN_LOG(LOG_INFO) << "Importing scene '" << fileName << "'..." << std::endl;
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openAsset(fileName);
    if (!asset)
        throw quarn::io::FileNotFoundException(fileName, QUARN_FILE, __LINE__, "quarn::scene::Scene::loadFromFile");
    if (isSceneFile(asset->getExtension())) {
        // The asset manager hands out the scene file a builder made from the
        // source asked for; no importer reads that, the scene loader does.
        quarn::assets::ResourceRefPtr resource = quarn::assets::ResourceLoader::loadResourceFromAsset(asset.get());
        Scene* loaded = resource ? dynamic_cast<Scene*>(resource->data()) : nullptr;
        if (!loaded)
            throw quarn::io::ContentException("No scene in '" + asset->getDescription().getPath() + "'", QUARN_FILE,
                                              __LINE__, "quarn::scene::Scene::loadFromFile");
        scene->Node::operator=(*loaded);
    } else {
        // Throws when no importer accepts the file, so a failed import never
        // answers an empty scene.
        quarn::assets::Importer::importFromAsset(asset.get(), scene.get());
    }
    scene->setImportFilename(fileName);
    return scene.handOver();
}

} // namespace quarn::scene
