#pragma once

#include "quarn/graphics/compositematerial.h"

namespace quarn::pebblewick::materials {

// The base of the game's own materials: a composite of part materials under
// a type of its own, by which the game tells its materials from imported
// ones (whose textures survive when a game material replaces them).
class DefaultMaterial : public quarn::graphics::CompositeMaterial
{
public:
    DefaultMaterial() = default;
    DefaultMaterial(const DefaultMaterial& other) = default;

    DefaultMaterial* clone() override { return new DefaultMaterial(*this); }
};

using DefaultMaterialRefPtr = quarn::core::RefPtr<DefaultMaterial>;

} // namespace quarn::pebblewick::materials
