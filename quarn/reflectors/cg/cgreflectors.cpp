#include "quarn/reflectors/cg/cgreflectors.h"

// Registration logs, possibly before any other file has set up the standard
// streams; including them here makes sure they exist first.
#include <iostream>

#include "quarn/modules/cg/cgfxmaterial.h"
#include "quarn/modules/cg/cgshaderprogram.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/io/inaccessibledestructor.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::cgreflectors {

using quarn::reflect::Reflector;
using quarn::serialize::SerializationAnnotation;

void reflectCgShaderProgram()
{
    using quarn::cg::CgShaderProgram;
    Reflector<CgShaderProgram> reflector("quarn::cg::CgShaderProgram");
    reflector.base<quarn::graphics::ShaderProgram>()
        .constructor<>()
        .annotate(new SerializationAnnotation(false, false, false, {"cg", "asm"}))
        .property("entryPoint", &CgShaderProgram::getEntryPoint, &CgShaderProgram::setEntryPoint)
        .refPtr();
    // Programs end through their reference count, never through reflection.
    reflector.type()->setDestructor(new quarn::ioreflectors::InaccessibleDestructor("quarn::cg::CgShaderProgram"));
}

void reflectCgFXMaterial()
{
    using quarn::cg::CgFXMaterial;
    Reflector<CgFXMaterial>("quarn::cg::CgFXMaterial")
        .base<quarn::graphics::Material>()
        .constructor<>()
        .annotate(new SerializationAnnotation(false, false, false, {"cgfx"}))
        .method("loadFromFile", &CgFXMaterial::loadFromFile)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"loadFromFile"}))
        .method("loadFromString", &CgFXMaterial::loadFromString)
        .annotate(quarn::reflect::ScriptAccessAnnotation::content({"loadFromString"}))
        .refPtr();
}

void reflectCg()
{
    reflectCgShaderProgram();
    reflectCgFXMaterial();
}

} // namespace quarn::cgreflectors
