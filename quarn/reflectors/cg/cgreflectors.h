#pragma once

// The registrations of the Cg module; the start-up list runs them once.
namespace quarn::cgreflectors {

// The Cg program class, found by the extensions "cg" and "asm".
void reflectCgShaderProgram();
// The material of CgFX effects, found by the extension "cgfx".
void reflectCgFXMaterial();

// All of the above, in order.
void reflectCg();

} // namespace quarn::cgreflectors
