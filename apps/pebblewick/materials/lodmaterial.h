#pragma once

#include <string>

#include "quarn/graphics/material.h"

namespace quarn::pebblewick::materials {

// The baked far version of level objects: one texture atlas, with the fog
// and light of the hatch material. Its programs come with every new shader.
class LODMaterial : public quarn::graphics::Material
{
public:
    LODMaterial();
    LODMaterial(const LODMaterial& other);

    LODMaterial* clone() override { return new LODMaterial(*this); }
    // An empty shader with the programs and their uniforms.
    quarn::graphics::Shader* createShader(quarn::graphics::Display& display) override;
    // The atlas on unit 0 (none without a file name) and "blendColor" white.
    void buildShader(quarn::graphics::Shader& shader) override;

    const std::string& getAtlasFilename() const { return m_atlasFilename; }
    // The next shader request loads the new atlas.
    void setAtlasFilename(const std::string& fileName);

private:
    std::string m_atlasFilename;
};

using LODMaterialRefPtr = quarn::core::RefPtr<LODMaterial>;

} // namespace quarn::pebblewick::materials
