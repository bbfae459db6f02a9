#pragma once

#include "quarn/graphics/material.h"

namespace quarn::visuals {

// Premultiplied-alpha sprites without depth writes; the Cg programs turn
// every instance's four corners into a screen-aligned, rotated quad.
class QuadSpriteMaterial : public quarn::graphics::Material
{
public:
    QuadSpriteMaterial() = default;
    QuadSpriteMaterial(const QuadSpriteMaterial& other) = default;

    QuadSpriteMaterial* clone() override { return new QuadSpriteMaterial(*this); }
    void buildShader(quarn::graphics::Shader& shader) override;

    static const char* const VERTEX_PROGRAM_NAME;
    static const char* const FRAGMENT_PROGRAM_NAME;
    // The Cg texts of the two programs.
    static const char* const VERTEX_PROGRAM;
    static const char* const FRAGMENT_PROGRAM;
};

} // namespace quarn::visuals
