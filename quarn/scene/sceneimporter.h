#pragma once

#include "quarn/assets/importer.h"

namespace quarn::scene {

class Scene;

// Base of the foreign-format scene importers: each fills a Scene from a
// stream in importStream.
class SceneImporter : public quarn::assets::Importer
{
public:
    // A resource with a freshly imported scene, or null when the format's
    // importer did not read the stream.
    quarn::assets::ResourceRefPtr load(std::istream& stream) override;
    quarn::core::Identifier getResourceType() const override;
    // False without reading when the target is no Scene.
    bool importInto(std::istream& stream, quarn::core::RefCounted* target) override;

    virtual bool importStream(std::istream& stream, Scene& scene) = 0;
};

} // namespace quarn::scene
