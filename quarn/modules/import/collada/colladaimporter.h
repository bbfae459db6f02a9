#pragma once

#include "quarn/scene/sceneimporter.h"

namespace quarn::import::collada {

// Imports COLLADA documents into a flat scene: every visual-scene node that
// instances a geometry, camera or light becomes one child of the scene.
class ColladaImporter : public quarn::scene::SceneImporter
{
public:
    const char* extension(unsigned index) const override;
    const char* formatName() const override { return "Collada scene"; }

    // False for a stream that is not XML or a document that is not COLLADA,
    // since the importer is tried on files of every kind. Malformed COLLADA
    // throws InvalidElementException; nodes added before it stay.
    bool importStream(std::istream& stream, quarn::scene::Scene& scene) override;
};

} // namespace quarn::import::collada
