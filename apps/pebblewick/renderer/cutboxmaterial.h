#pragma once

#include "quarn/graphics/material.h"

namespace quarn::pebblewick::renderer {

// Cut boxes as a translucent red overlay: drawn over everything, blended
// with a constant red at half strength.
class CutBoxMaterial : public quarn::graphics::Material
{
public:
    CutBoxMaterial() = default;
    CutBoxMaterial(const CutBoxMaterial& other) = default;

    CutBoxMaterial* clone() override { return new CutBoxMaterial(*this); }
    void buildShader(quarn::graphics::Shader& shader) override;
};

} // namespace quarn::pebblewick::renderer
