#pragma once

#include <string>
#include <vector>

#include "quarn/scene/sceneimporter.h"

namespace quarn::import {

// Offers every mesh format where a scene is asked for: the file becomes one
// mesh, the visual of the scene.
class MeshSceneImporter : public quarn::scene::SceneImporter
{
public:
    // Index 0 gathers the extensions of every registered mesh importer anew.
    const char* extension(unsigned index) const override;
    const char* formatName() const override { return "Mesh-based file formats"; }
    // False when no mesh importer reads the stream.
    bool importStream(std::istream& stream, quarn::scene::Scene& scene) override;

private:
    void collectExtensions() const;

    mutable std::vector<std::string> m_extensions;
};

} // namespace quarn::import
