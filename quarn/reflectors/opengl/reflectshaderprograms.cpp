/*
 * Describes the two shader program classes to the reflection system through one shared template,
 * each with the file extensions it goes by.
 */
#include "quarn/opengl/glslshaderprogram.h"
#include "quarn/opengl/openglshaderprogram.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/io/inaccessibledestructor.h"
#include "quarn/reflectors/opengl/openglreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::openglreflectors {

namespace {

// Programs end through their reference count, never through reflection.
template <class Program>
void reflectProgram(const char* name, std::initializer_list<std::string> extensions)
{
    quarn::reflect::Reflector<Program> reflector(name);
    reflector.template base<quarn::graphics::ShaderProgram>()
        .template constructor<>()
        .annotate(new quarn::serialize::SerializationAnnotation(false, false, false, extensions))
        .refPtr();
    // The destructor is set on the type itself, outside the chain, and receives the class name.
    reflector.type()->setDestructor(new quarn::ioreflectors::InaccessibleDestructor(name));
}

} // namespace

void reflectShaderPrograms()
{
    reflectProgram<quarn::opengl::GLSLShaderProgram>("quarn::opengl::GLSLShaderProgram", {"glsl"});
    // One class serves two extensions, vp and fp, so both kinds of file lead to the same type.
    reflectProgram<quarn::opengl::OpenGLShaderProgram>("quarn::opengl::OpenGLShaderProgram", {"vp", "fp"});
}

} // namespace quarn::openglreflectors
