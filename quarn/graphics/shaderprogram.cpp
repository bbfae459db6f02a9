/*
 * Picks the class that can compile a piece of shader source, creates an instance by reflection and
 * loads the source into it. A file extension leads to a language; the language, the display's
 * interface and the loaded modules lead to a class name. The loaders set the stage, and the entry
 * point where one is given, before they load the code. Programs loaded from a file or under a name
 * are kept in the resource manager and found there by later requests. Each program also owns a
 * listener through which the display can make it drop its device object.
 */
#include "quarn/graphics/shaderprogram.h"

#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/graphicsexception.h"
#include "quarn/io/ioexception.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/unreflectedtypeexception.h"
#include "quarn/reflect/value.h"

namespace quarn::graphics {

namespace {

bool isDirect3D(std::uint32_t api) { return (api & Display::API_DIRECT3D) != 0; }

// These names are looked up as text in the type registry, so this code needs no link to the back
// ends. Renaming one of those classes means changing its string here.
const char* const OPENGL_PROGRAM = "quarn::opengl::OpenGLShaderProgram";
const char* const DIRECT3D_PROGRAM = "quarn::directx::Direct3D9ShaderProgram";
const char* const GLSL_PROGRAM = "quarn::opengl::GLSLShaderProgram";
const char* const HLSL_PROGRAM = "quarn::d3dx::D3DX9HLSLShaderProgram";
const char* const CG_PROGRAM = "quarn::cg::CgShaderProgram";

} // namespace

void ShaderProgram::Listener::resized(std::uint32_t width, std::uint32_t height)
{
    // A size of zero by zero is the signal to drop the device object; other sizes are ignored.
    // m_program is null once removed has been called.
    if (width == 0 && height == 0 && m_program && m_program->isLoaded())
        m_program->beginLoadCode();
}

// Leaves the stage open; the loaders assign m_type after creating the program.
ShaderProgram::ShaderProgram() : ShaderProgram(shaderprogram::TYPE_UNDEFINED) {}

ShaderProgram::ShaderProgram(std::int32_t type) : m_type(type), m_listener(std::make_unique<Listener>(this))
{
    if (Display::displayCreated())
        Display::instance().addListener(m_listener.get());
}

ShaderProgram::~ShaderProgram()
{
    // removed has cleared the listener's program if the display already let go of it, and then
    // there is nothing to forget. Otherwise the display must forget the raw pointer before
    // m_listener is destroyed.
    if (m_listener->getProgram() == this)
        Display::forgetListener(m_listener.get());
}

void ShaderProgram::print(std::ostream& out) const
{
    switch (m_type) {
    case shaderprogram::TYPE_VERTEX_PROGRAM:
        out << "Vertex program";
        break;
    case shaderprogram::TYPE_FRAGMENT_PROGRAM:
        out << "Fragment program";
        break;
    case shaderprogram::TYPE_GEOMETRY_PROGRAM:
        out << "Geometry program";
        break;
    default:
        out << "Undefined shader program type";
    }
    std::string listing;
    getListing(listing);
    out << "\n" << toString() << "\n" << getCode() << "\n" << listing << "\n";
}

void ShaderProgram::beginLoadCode()
{
    // unload drops the device object, marks the program unloaded and takes
    // a fresh serial, so compilations look their uniforms up again.
    if (isLoaded())
        unload();
}

void ShaderProgram::endLoadCode(bool success)
{
    if (success)
        QUARN_LOG(LOG_DEBUG) << "Shader program '" << toString() << "' loaded" << std::endl;
}

std::uint32_t ShaderProgram::languageForExtension(const std::string& extension, std::uint32_t api)
{
    // The comparison is case-sensitive, so "VP" ends up unsupported. "vp" gives Direct3D assembly
    // when the interface has a Direct3D bit and OpenGL assembly otherwise.
    if (extension == "vp" || extension == "fp" || extension == "gp")
        return isDirect3D(api) ? LANGUAGE_DIRECT3D_ASSEMBLY : LANGUAGE_OPENGL_ASSEMBLY;
    if (extension == "glsl")
        return LANGUAGE_GLSL;
    if (extension == "hlsl")
        return LANGUAGE_HLSL;
    if (extension == "cg" || extension == "asm")
        return LANGUAGE_CG;
    return LANGUAGE_UNSUPPORTED;
}

const char* ShaderProgram::classForLanguage(std::uint32_t language, std::uint32_t api, bool cgLoaded,
                                            bool d3dxLoaded)
{
    const bool d3d = isDirect3D(api);
    switch (language) {
    case LANGUAGE_OPENGL_ASSEMBLY:
        return d3d ? nullptr : OPENGL_PROGRAM;
    case LANGUAGE_DIRECT3D_ASSEMBLY:
        return d3d ? DIRECT3D_PROGRAM : nullptr;
    case LANGUAGE_GLSL:
        return d3d ? nullptr : GLSL_PROGRAM;
    case LANGUAGE_HLSL:
        // HLSL prefers D3DX, which needs a Direct3D display, and falls back to Cg on either
        // interface. With only d3dx loaded on an OpenGL display the answer is null.
        if (d3dxLoaded && d3d)
            return HLSL_PROGRAM;
        return cgLoaded ? CG_PROGRAM : nullptr;
    case LANGUAGE_CG:
        // The preference is reversed for Cg: with both modules loaded on Direct3D, Cg source gets
        // the Cg class and HLSL source the D3DX one.
        if (cgLoaded)
            return CG_PROGRAM;
        return d3dxLoaded && d3d ? HLSL_PROGRAM : nullptr;
    default:
        return nullptr;
    }
}

ShaderProgram* ShaderProgram::createShaderProgram(const Display& display, std::uint32_t language)
{
    quarn::io::ModuleRegistry& modules = quarn::io::ModuleRegistry::instanceMutable();
    const std::uint32_t api = display.getApi();
    const char* className =
        classForLanguage(language, api, modules.isModuleLoaded("cg"), modules.isModuleLoaded("d3dx"));
    // Only these two languages depend on optional modules. d3dx is tried only when cg cannot be
    // loaded, and the class is then chosen again from what is loaded now, which may still be null.
    if (!className && (language == LANGUAGE_HLSL || language == LANGUAGE_CG)) {
        if (!modules.loadModule("cg"))
            modules.loadModule("d3dx");
        className = classForLanguage(language, api, modules.isModuleLoaded("cg"), modules.isModuleLoaded("d3dx"));
    }
    if (!className)
        QUARN_THROW(quarn::core::Exception, "Unsupported shader program language");

    quarn::reflect::TypeRegistry& registry = quarn::reflect::TypeRegistry::instance();
    quarn::reflect::Type* type = registry.getTypeByName(className);
    // The registry is asked a second time when the module registry has a module for the class; a
    // type still unknown then throws.
    if (!type && modules.hasModuleForType(className))
        type = registry.getTypeByName(className);
    if (!type)
        QUARN_THROW(quarn::reflect::UnreflectedTypeException, className);
    // The pointer is null when the instance is not a ShaderProgram. Callers here put the raw
    // result into a RefPtr at once, so a load that throws releases the program.
    ShaderProgram* program = type->instantiate().getPointer<ShaderProgram>();
    if (!program)
        QUARN_THROW(GraphicsException, std::string("Type '") + className + "' made no shader program!");
    return program;
}

ShaderProgram* ShaderProgram::createShaderProgram(const Display& display, const std::string& extension)
{
    const std::uint32_t language = languageForExtension(extension, display.getApi());
    if (language == LANGUAGE_UNSUPPORTED)
        QUARN_THROW(quarn::core::Exception, "Unsupported shader program with extension '" + extension + "'");
    return createShaderProgram(display, language);
}

void ShaderProgram::checkType(std::int32_t type)
{
    // TYPE_UNDEFINED is 3 and is refused like a negative value.
    if (type < shaderprogram::TYPE_VERTEX_PROGRAM || type > shaderprogram::TYPE_GEOMETRY_PROGRAM)
        QUARN_THROW(GraphicsException, "Invalid shader program type " + std::to_string(type));
}

ShaderProgramRefPtr ShaderProgram::loadFromFileWithEntryPoint(const std::string& fileName,
                                                              const std::string& entryPoint, std::int32_t type)
{
    checkType(type);
    // "a.cg" with entry point "main" gives the key "a.cgmain", with an empty one just "a.cg", so
    // the two requests use separate keys although both compile "main".
    const std::string key = fileName + entryPoint;
    quarn::assets::ResourceManager& resources = quarn::assets::ResourceManager::instance();
    // The resource manager also files a program under its source's name, so
    // the key of the empty entry point may name a program of another entry
    // point; that one is never handed out for it.
    const std::string& wanted = entryPoint.empty() ? std::string("main") : entryPoint;
    // The cast gives null both for a missing resource and for one of another kind; either way the
    // file is loaded.
    auto* known = dynamic_cast<ShaderProgram*>(resources.getResource(key));
    if (known && known->getEntryPoint() == wanted)
        return known;

    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openFile(fileName);
    if (!asset)
        QUARN_THROW(quarn::io::FileNotFoundException, fileName);
    const std::string extension = asset->getExtension();
    if (extension.empty())
        QUARN_THROW(quarn::core::Exception,
                    "Couldn't detect shader program language for file '" + fileName + "'!");

    ShaderProgramRefPtr program(createShaderProgram(Display::instance(), extension));
    // Stage and entry point have to be in place before loadFromAsset, because the code is compiled
    // during the load. An empty entry point keeps the member's default, "main".
    program->m_type = type;
    if (!entryPoint.empty())
        program->m_entryPoint = entryPoint;
    program->loadFromAsset(asset.get());
    // Comes after the load, so a load that throws registers nothing under this key.
    resources.registerResource(key, program.get());
    return program;
}

ShaderProgramRefPtr ShaderProgram::loadFromFile(const std::string& fileName, std::int32_t type)
{
    return loadFromFileWithEntryPoint(fileName, std::string(), type);
}

ShaderProgramRefPtr ShaderProgram::loadFromString(std::uint32_t language, const std::string& source,
                                                  std::int32_t type)
{
    // The empty name bypasses the resource manager, so each call makes a new program.
    return loadFromStringWithName(std::string(), source, language, type);
}

ShaderProgramRefPtr ShaderProgram::loadFromStringWithName(const std::string& name, const std::string& source,
                                                          std::uint32_t language, std::int32_t type)
{
    quarn::assets::ResourceManager& resources = quarn::assets::ResourceManager::instance();
    if (!name.empty()) {
        // A name already registered wins: the source, language and stage passed in are not looked
        // at. The result is null when the resource of that name is not a shader program.
        if (quarn::assets::Resource* known = resources.getResource(name))
            return dynamic_cast<ShaderProgram*>(known);
    }
    std::istringstream stream(source);
    ShaderProgramRefPtr program = loadFromStream(stream, language, type);
    if (!name.empty())
        resources.registerResource(name, program.get());
    return program;
}

ShaderProgramRefPtr ShaderProgram::loadFromStream(std::istream& stream, std::uint32_t language, std::int32_t type)
{
    ShaderProgramRefPtr program(createShaderProgram(Display::instance(), language));
    program->m_type = type;
    // Stream buffer iterators keep spaces and line breaks, which formatted reading would skip. The
    // extra parentheses stop the line from being parsed as a function declaration.
    const std::string source((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    program->loadString(source, "");
    return program;
}

} // namespace quarn::graphics
