#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/modules/cg/cgruntime.h"

namespace quarn::cg {

// A vertex, fragment or geometry program in Cg, compiled for the newest
// profile of the display's interface in the shared Cg context. A source
// whose origin ends in ".asm" is taken as compiled assembly.
class CgShaderProgram : public quarn::graphics::ShaderProgram
{
public:
    struct Record
    {
        CGcontext context = nullptr;
        CGprogram program = nullptr;
        CGprofile profile = CG_PROFILE_UNKNOWN;
        // 0 until the first load makes it OpenGL.
        std::uint8_t api = 0;
    };

    CgShaderProgram() = default;
    explicit CgShaderProgram(std::int32_t type) : ShaderProgram(type) {}
    ~CgShaderProgram() override;

    // The runtime's compiled text, when it has one.
    void getListing(std::string& listing) const override;
    quarn::graphics::ShaderProgramCompilation* createCompilation() override;

    const Record& getRecord() const { return m_record; }

protected:
    // Only while the display is open: afterwards the handles are kept, with
    // a warning, since the runtime may need the gone context to free them.
    void unloadImpl() override;
    void restoreImpl() override;
    void loadCodeImpl(const char* code, std::size_t length, const std::string& origin) override;

private:
    Record m_record;
};

// Binds the Cg programs of a program state and sets their parameters from
// the uniforms: uniforms that are fixed and not per object once at link,
// the others at every bind.
class CgShaderProgramCompilation : public quarn::graphics::ShaderProgramCompilation
{
public:
    explicit CgShaderProgramCompilation(int api);
    ~CgShaderProgramCompilation() override;

    void link() override;
    void unlink() override;

    // The uniforms set at every bind for the program type.
    std::size_t getPerBindCount(int type) const { return m_bindings.at(static_cast<std::size_t>(type)).pairs.size(); }

    // Sends a uniform's value to a Cg parameter by its type.
    static void setParameter(CGparameter parameter, const quarn::graphics::Uniform& uniform, const void* context,
                             int api);

protected:
    void linkProgram(quarn::graphics::ShaderProgram& program, UniformSlots& uniforms) override;
    void bindProgram(quarn::graphics::ShaderProgram& program, UniformSlots& uniforms, const void* context) override;
    void unbindProgram(quarn::graphics::ShaderProgram& program) override;

private:
    struct Binding
    {
        std::vector<std::pair<CGparameter, quarn::graphics::Uniform*>> pairs;
        std::int32_t serial = 0;
    };

    int m_api;
    CGcontext m_context = nullptr;
    std::array<Binding, 3> m_bindings;
};

} // namespace quarn::cg
