/*
 * Lets a mesh file be opened as a scene by trying the registered mesh importers in turn.
 * anyMeshImporter creates them one by one through reflection and serves both uses: collecting
 * their extensions and importing a stream. This class derives from SceneImporter, not
 * MeshImporter, so its search does not come back to itself.
 */
#include "quarn/modules/import/meshsceneimporter.h"

#include <algorithm>

#include "quarn/assets/resourceloader.h"
#include "quarn/core/logger.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/meshimporter.h"
#include "quarn/reflect/implementationnotfoundexception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/unreflectedtypeexception.h"
#include "quarn/reflect/value.h"
#include "quarn/scene/scene.h"

namespace quarn::import {

// A listing has to start at index 0, which fills m_extensions; before that every index gives null.
// The returned pointer is good until the list is gathered again.
const char* MeshSceneImporter::extension(unsigned index) const
{
    if (index == 0)
        collectExtensions();
    return index < m_extensions.size() ? m_extensions[index].c_str() : nullptr;
}

void MeshSceneImporter::collectExtensions() const
{
    m_extensions.clear();
    anyMeshImporter([this](quarn::assets::Importer& importer) {
        for (unsigned index = 0;; ++index) {
            const char* extension = importer.extension(index);
            // A repeated extension ends the importer's list as null does. Without that, an
            // importer that ignores the index and gives the same answer each time, as LWSImporter
            // does, would loop forever.
            if (!extension || std::find(m_extensions.begin(), m_extensions.end(), extension) != m_extensions.end())
                break;
            m_extensions.emplace_back(extension);
        }
        // Answering false keeps the search going, so each importer is visited.
        return false;
    });
}

bool MeshSceneImporter::anyMeshImporter(const std::function<bool(quarn::assets::Importer&)>& use)
{
    quarn::reflect::TypeRegistry& registry = quarn::reflect::TypeRegistry::instance();
    quarn::reflect::Type* base = registry.findType(quarn::reflect::TypeInfoPtr::of<quarn::objects::MeshImporter>());
    if (!base || base->name().empty())
        QUARN_THROW(quarn::reflect::UnreflectedTypeException, std::string("quarn::objects::MeshImporter"));
    std::vector<quarn::reflect::Type*> types;
    registry.getImplementations(types, base);
    if (types.empty())
        QUARN_THROW(quarn::reflect::ImplementationNotFoundException, base->name());
    // Each importer exists only for its one call of use, which is why collectExtensions copies the
    // strings.
    for (quarn::reflect::Type* type : types) {
        quarn::reflect::Value made = type->instantiate();
        std::unique_ptr<quarn::assets::Importer> importer(made.getPointer<quarn::assets::Importer>());
        if (importer && use(*importer))
            return true;
    }
    return false;
}

// Only mesh importers can fill a mesh, so they are asked alone: the general
// search through every importer takes any failure for a foreign format, and
// the reason a mesh file of a known format failed (a missing texture, a bad
// chunk) would end as "Unknown file format".
bool MeshSceneImporter::importStream(std::istream& stream, quarn::scene::Scene& scene)
{
    quarn::core::RefPtr<quarn::objects::Mesh> mesh(new quarn::objects::Mesh);
    // Taken once, before any importer has read, so that each attempt refers to the same position.
    const std::streampos start = quarn::assets::StreamRewinder::remember(stream);
    const bool imported = anyMeshImporter([&](quarn::assets::Importer& importer) {
        quarn::assets::StreamRewinder rewinder(stream, start);
        try {
            return importer.importInto(stream, mesh.get());
        } catch (const std::exception& error) {
            QUARN_LOG(LOG_WARNING) << "Importer '" << importer.formatName() << "' failed: " << error.what()
                                   << std::endl;
            // Rethrowing keeps the exception's type and ends the search; importers further down
            // are not asked.
            throw;
        }
    });
    if (!imported)
        return false;
    // Reached only on success, so a refused or failed stream leaves the scene's visual as it was.
    scene.setVisual(mesh.get());
    return true;
}

} // namespace quarn::import
