#pragma once

#include "quarn/assets/resourceloader.h"

namespace quarn::scene {

// Loads scenes stored in the engine's own serialization, binary or XML; the
// format is told by the content, never by the extension.
class SceneLoader : public quarn::assets::ResourceLoader
{
public:
    // A new SceneResource, or null when the stream holds no engine
    // serialization or its root is not a node.
    quarn::assets::ResourceRefPtr load(std::istream& stream) override;
    const char* extension(unsigned index) const override;
    const char* formatName() const override { return "quarn engine"; }
    quarn::core::Identifier getResourceType() const override;
};

} // namespace quarn::scene
