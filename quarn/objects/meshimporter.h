#pragma once

#include "quarn/assets/genericimporter.h"
#include "quarn/core/identifier.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/meshresource.h"

namespace quarn::objects {

// Base of the mesh file readers: each fills a new Mesh, answered in a
// MeshResource; a failed fill answers null.
class MeshImporter : public quarn::assets::GenericImporter<Mesh, quarn::core::Identifier::encodeName("mesh")>
{
protected:
    quarn::assets::ResourceRefPtr wrapImpl(const MeshRefPtr& mesh) override
    {
        return quarn::assets::ResourceRefPtr(new MeshResource(mesh.get()));
    }
};

} // namespace quarn::objects
