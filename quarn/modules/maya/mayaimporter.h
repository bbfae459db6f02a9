#pragma once

#include "quarn/scene/sceneimporter.h"

namespace quarn::maya {

// Reads Maya ASCII scenes into scenes. Hidden nodes and the default cameras
// are kept: only the level interpreter prunes them.
class MayaImporter : public quarn::scene::SceneImporter
{
public:
    const char* extension(unsigned) const override { return "ma"; }
    const char* formatName() const override { return "Maya scene"; }
    bool importStream(std::istream& stream, quarn::scene::Scene& scene) override;
};

} // namespace quarn::maya
