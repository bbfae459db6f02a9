#pragma once

#include <functional>
#include <string>
#include <vector>

#include "quarn/scene/sceneimporter.h"

namespace quarn::assets {
class Importer;
}

namespace quarn::import {

// Offers every mesh format where a scene is asked for: the file becomes one
// mesh, the visual of the scene.
class MeshSceneImporter : public quarn::scene::SceneImporter
{
public:
    // Index 0 gathers the extensions of every registered mesh importer anew.
    const char* extension(unsigned index) const override;
    const char* formatName() const override { return "Mesh-based file formats"; }
    // False when no mesh importer reads the stream. A mesh importer that
    // takes the stream for its format and fails passes its exception on,
    // after a warning naming the format.
    bool importStream(std::istream& stream, quarn::scene::Scene& scene) override;

private:
    void collectExtensions() const;
    // Calls `use` with a new object of every reflected mesh importer, in the
    // registry's order, until it answers true; true when one did.
    static bool anyMeshImporter(const std::function<bool(quarn::assets::Importer&)>& use);

    mutable std::vector<std::string> m_extensions;
};

} // namespace quarn::import
