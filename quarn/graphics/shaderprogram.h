#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "quarn/assets/coderesource.h"
#include "quarn/core/refptr.h"
#include "quarn/graphics/displaylistener.h"

namespace quarn::graphics {

class Display;
class ShaderProgramCompilation;

namespace shaderprogram {
// The stage a program runs in; only the first two are offered to scripts.
enum Type : std::int32_t {
    TYPE_VERTEX_PROGRAM = 0,
    TYPE_FRAGMENT_PROGRAM = 1,
    TYPE_GEOMETRY_PROGRAM = 2,
    TYPE_UNDEFINED = 3
};
} // namespace shaderprogram

// One vertex, fragment or geometry program in one shading language, kept as
// source text and compiled by the subclass of its language and back end.
// Loaded programs are cached in the resource manager under the file name
// followed by the entry point.
class ShaderProgram : public quarn::assets::CodeResource
{
public:
    using Type = shaderprogram::Type;

    // What a file extension or a string loader names.
    enum Language : std::uint32_t {
        LANGUAGE_OPENGL_ASSEMBLY = 0,
        LANGUAGE_DIRECT3D_ASSEMBLY = 1,
        LANGUAGE_GLSL = 2,
        LANGUAGE_HLSL = 3,
        LANGUAGE_CG = 4,
        LANGUAGE_UNSUPPORTED = 5
    };

    // Drops the program's device object when the display closes.
    class Listener : public DisplayListener
    {
    public:
        explicit Listener(ShaderProgram* program) : m_program(program) {}
        void resized(std::uint32_t width, std::uint32_t height) override;
        void removed() override { m_program = nullptr; }
        ShaderProgram* getProgram() const { return m_program; }

    private:
        ShaderProgram* m_program;
    };

    ShaderProgram();
    explicit ShaderProgram(std::int32_t type);
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram() override;

    // Vertex, fragment or geometry stage, then the source text and listing.
    virtual void print(std::ostream& out) const;
    // The compiled listing of the back end.
    virtual void getListing(std::string& listing) const = 0;
    // A new compilation of the back end's kind; the caller owns it.
    virtual ShaderProgramCompilation* createCompilation() = 0;

    std::int32_t getType() const { return m_type; }
    const std::string& getEntryPoint() const { return m_entryPoint; }
    void setEntryPoint(const std::string& entryPoint) { m_entryPoint = entryPoint; }
    const Listener* getListener() const { return m_listener.get(); }

    // ---- choosing the class ----

    // By the lower-case extension; the display's interface bits pick the
    // assembly language.
    static std::uint32_t languageForExtension(const std::string& extension, std::uint32_t api);
    // The reflected class name for the language, or null.
    static const char* classForLanguage(std::uint32_t language, std::uint32_t api, bool cgLoaded, bool d3dxLoaded);
    // A new program of the class of the language on the display.
    static ShaderProgram* createShaderProgram(const Display& display, std::uint32_t language);
    static ShaderProgram* createShaderProgram(const Display& display, const std::string& extension);

    // ---- loading ----

    // Cached under the file name followed by the entry point; an empty entry
    // point compiles "main". Types outside 0 to 2 are refused.
    static quarn::core::RefPtr<ShaderProgram> loadFromFileWithEntryPoint(const std::string& fileName,
                                                                          const std::string& entryPoint,
                                                                          std::int32_t type);
    static quarn::core::RefPtr<ShaderProgram> loadFromFile(const std::string& fileName, std::int32_t type);
    static quarn::core::RefPtr<ShaderProgram> loadFromString(std::uint32_t language, const std::string& source,
                                                              std::int32_t type);
    // Registered under the name unless it is empty.
    static quarn::core::RefPtr<ShaderProgram> loadFromStringWithName(const std::string& name,
                                                                      const std::string& source,
                                                                      std::uint32_t language, std::int32_t type);
    static quarn::core::RefPtr<ShaderProgram> loadFromStream(std::istream& stream, std::uint32_t language,
                                                              std::int32_t type);

    // Throws GraphicsException unless the type is 0, 1 or 2.
    static void checkType(std::int32_t type);

protected:
    // A loaded program drops its device object before new code compiles.
    void beginLoadCode() override;
    void endLoadCode(bool success) override;

    std::int32_t m_type;
    std::string m_entryPoint = "main";

private:
    std::unique_ptr<Listener> m_listener;
};

using ShaderProgramRefPtr = quarn::core::RefPtr<ShaderProgram>;

} // namespace quarn::graphics
