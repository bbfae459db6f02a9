#include "quarn/modules/import/meshsceneimporter.h"

#include <algorithm>

#include "quarn/assets/unknownfileformatexception.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/meshimporter.h"
#include "quarn/reflect/implementationnotfoundexception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/unreflectedtypeexception.h"
#include "quarn/reflect/value.h"
#include "quarn/scene/scene.h"

namespace quarn::import {

const char* MeshSceneImporter::extension(unsigned index) const
{
    if (index == 0)
        collectExtensions();
    return index < m_extensions.size() ? m_extensions[index].c_str() : nullptr;
}

void MeshSceneImporter::collectExtensions() const
{
    m_extensions.clear();
    quarn::reflect::TypeRegistry& registry = quarn::reflect::TypeRegistry::instance();
    quarn::reflect::Type* base = registry.findType(quarn::reflect::TypeInfoPtr::of<quarn::objects::MeshImporter>());
    if (!base || base->name().empty())
        QUARN_THROW(quarn::reflect::UnreflectedTypeException, std::string("quarn::objects::MeshImporter"));
    std::vector<quarn::reflect::Type*> types;
    registry.getImplementations(types, base);
    if (types.empty())
        QUARN_THROW(quarn::reflect::ImplementationNotFoundException, base->name());
    for (quarn::reflect::Type* type : types) {
        quarn::reflect::Value made = type->instantiate();
        std::unique_ptr<quarn::assets::Importer> importer(made.getPointer<quarn::assets::Importer>());
        if (!importer)
            continue;
        for (unsigned index = 0;; ++index) {
            const char* extension = importer->extension(index);
            if (!extension || std::find(m_extensions.begin(), m_extensions.end(), extension) != m_extensions.end())
                break;
            m_extensions.emplace_back(extension);
        }
    }
}

bool MeshSceneImporter::importStream(std::istream& stream, quarn::scene::Scene& scene)
{
    quarn::core::RefPtr<quarn::objects::Mesh> mesh(new quarn::objects::Mesh);
    try {
        quarn::assets::Importer::import(stream, mesh.get(), std::string());
    } catch (const quarn::assets::UnknownFileFormatException&) {
        // No mesh format: a refusal, since the resource search stops at the
        // first loader that throws and the formats after this one would never
        // be tried.
        return false;
    }
    scene.setVisual(mesh.get());
    return true;
}

} // namespace quarn::import
