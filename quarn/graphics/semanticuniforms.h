#pragma once

#include <functional>
#include <string>

#include "quarn/graphics/uniform.h"

namespace quarn::graphics {

// Makers of uniforms known by an effect semantic ("WORLDINVERSE", ...). The
// modules that own such uniforms fill it at start-up, so effect loaders can
// make them without linking those modules. Semantics compare exactly.
class SemanticUniforms
{
public:
    using Maker = std::function<UniformRefPtr()>;

    // Replaces a maker already added under the same semantic.
    static void add(const std::string& semantic, Maker maker);
    static void remove(const std::string& semantic);
    static bool has(const std::string& semantic);
    // A new uniform, or null when no maker serves the semantic.
    static UniformRefPtr create(const std::string& semantic);
};

} // namespace quarn::graphics
