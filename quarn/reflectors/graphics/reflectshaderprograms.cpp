/*
 * Describes shader programs and the uniform classes to the reflection system. reflectShaderProgram
 * registers the program class together with its type enumeration, while reflectUniforms registers
 * the Uniform base and then the concrete uniforms that name it as their base. The two array
 * uniforms share one template, because their constructors and methods have the same shape. Both
 * public functions return one Type: the program's, and that of the Uniform base rather than of a
 * derived class.
 */
#include "quarn/graphics/sampleruniform.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/timeuniform.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registerenumeration.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/graphics/texturereflectors.h"
#include "quarn/reflectors/io/inaccessibledestructor.h"

namespace quarn::graphicsreflectors {

using namespace quarn::graphics;
using namespace quarn::graphics::uniforms;
using quarn::math::Matrix;
using quarn::math::Vector;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectShaderProgram()
{
    // The reflector is kept in a variable because its Type is needed again after the chain, for
    // the destructor and for the return value. No constructor is registered.
    Reflector<ShaderProgram> reflector("quarn::graphics::ShaderProgram");
    reflector.base<quarn::core::RefCounted>()
        .method("loadFromFile", &ShaderProgram::loadFromFile)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"loadFromFile"}))
        .property("type", &ShaderProgram::getType)
        .refPtr();
    // Programs are reference counted, so their lifetime belongs to the references held on them.
    // The destructor set here takes the place of an ordinary one and is given the class name.
    reflector.type()->setDestructor(
        new quarn::ioreflectors::InaccessibleDestructor("quarn::graphics::ShaderProgram"));
    // The enumeration is declared in the shaderprogram namespace, but it is registered under a
    // name nested in ShaderProgram. Lookups by name must therefore use the nested spelling, not
    // the C++ one.
    quarn::reflect::registerEnumeration<shaderprogram::Type>(
        "quarn::graphics::ShaderProgram::Type", {{"TYPE_VERTEX_PROGRAM", shaderprogram::TYPE_VERTEX_PROGRAM},
                                                 {"TYPE_FRAGMENT_PROGRAM", shaderprogram::TYPE_FRAGMENT_PROGRAM}});
    return reflector.type();
}

namespace {

// T must supply value_type, a copy constructor, constructors from a name and from a vector with a
// name, and add and clear methods. Both methods are passed by plain address, so an overload of
// either in T would need a cast here. The template keyword before base and constructor is required
// because Reflector<T> depends on T.
template <class T>
void reflectArrayUniform(const char* name)
{
    using Element = typename T::value_type;
    Reflector<T>(name)
        .template base<Uniform>()
        .template constructor<>()
        .template constructor<const T&>({"other"})
        .template constructor<const std::string&>({"parameter1"})
        .template constructor<const std::vector<Element>&, const std::string&>({"parameter1", "parameter2"})
        .method("add", &T::add)
        .method("clear", &T::clear);
}

} // namespace

quarn::reflect::Type* reflectUniforms()
{
    // Kept in a variable so that its Type can be returned after the derived classes are
    // registered. It has no constructor entry, so the base can't be created by itself through this
    // description.
    Reflector<Uniform> uniform("quarn::graphics::Uniform");
    uniform.base<quarn::core::RefCounted>()
        .base<quarn::core::Updateable>()
        .property("name", &Uniform::getName, &Uniform::setName)
        .property("index", &Uniform::getIndex, &Uniform::setIndex)
        .refPtr();

    Reflector<IntUniform>("quarn::graphics::uniforms::IntUniform")
        .base<Uniform>()
        .constructor<>()
        .constructor<const IntUniform&>({"other"})
        .constructor<std::int32_t, const std::string&>({"parameter1", "parameter2"});
    // A reflected constructor has a fixed argument list, so the form with the extra bool is
    // entered separately from the two-argument form.
    Reflector<FloatUniform>("quarn::graphics::uniforms::FloatUniform")
        .base<Uniform>()
        .constructor<>()
        .constructor<const FloatUniform&>({"other"})
        .constructor<float, const std::string&>({"parameter1", "parameter2"})
        .constructor<float, const std::string&, bool>({"parameter1", "parameter2", "parameter3"});
    // The value constructors differ in argument count: two with a Vector, three with two floats,
    // five with three floats. The three-float form takes a bool after the name, so a call with
    // four arguments matches none of them.
    Reflector<VectorUniform>("quarn::graphics::uniforms::VectorUniform")
        .base<Uniform>()
        .constructor<>()
        .constructor<const VectorUniform&>({"other"})
        .constructor<const Vector&, const std::string&>({"parameter1", "parameter2"})
        .constructor<float, float, const std::string&>({"parameter1", "parameter2", "parameter3"})
        .constructor<float, float, float, const std::string&, bool>(
            {"parameter1", "parameter2", "parameter3", "parameter4", "parameter5"});
    Reflector<ColorUniform>("quarn::graphics::uniforms::ColorUniform")
        .base<Uniform>()
        .constructor<>()
        .constructor<const ColorUniform&>({"other"})
        .constructor<const Color&, const std::string&>({"parameter1", "parameter2"})
        .constructor<float, float, float, const std::string&>({"parameter1", "parameter2", "parameter3", "parameter4"});
    Reflector<MatrixUniform>("quarn::graphics::uniforms::MatrixUniform")
        .base<Uniform>()
        .constructor<>()
        .constructor<const MatrixUniform&>({"other"})
        .constructor<const Matrix&, const std::string&>({"parameter1", "parameter2"});
    // The element type follows from the class: for a value_type of float, the vector constructor
    // takes a std::vector<float> and a name.
    reflectArrayUniform<FloatArrayUniform>("quarn::graphics::uniforms::FloatArrayUniform");
    reflectArrayUniform<VectorArrayUniform>("quarn::graphics::uniforms::VectorArrayUniform");
    Reflector<TimeUniform>("quarn::graphics::uniforms::TimeUniform")
        .base<Uniform>()
        .constructor<>()
        .property("time", &TimeUniform::getTime, &TimeUniform::setTime)
        .property("factor", &TimeUniform::getFactor, &TimeUniform::setFactor);
    // Both two-argument constructors take a name second and are told apart by the first argument,
    // an integer or a Texture pointer. As with TimeUniform, no copy constructor is registered.
    Reflector<SamplerUniform>("quarn::graphics::uniforms::SamplerUniform")
        .base<Uniform>()
        .constructor<>()
        .constructor<std::int32_t, const std::string&>({"parameter1", "parameter2"})
        .constructor<Texture*, const std::string&>({"parameter1", "parameter2"});
    return uniform.type();
}

} // namespace quarn::graphicsreflectors
