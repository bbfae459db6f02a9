#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "quarn/graphics/displaylistener.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/uniform.h"

namespace quarn::graphics {

class VertexAttribute;

// The linked set of one vertex, one fragment and one geometry program with
// the uniforms of each; binds the programs and hands the uniforms to the back
// end when a shader is applied. Owned by its shader program state.
//
// Back ends cache where they found a uniform in the slot of that uniform in
// this compilation, never in the uniform, which other programs share: a
// location is valid for one linked program only. The caches start again
// whenever the compilation links or a program changed.
class ShaderProgramCompilation
{
public:
    using UniformList = std::vector<UniformRefPtr>;

    // A uniform with the back-end caches of this compilation.
    struct UniformSlot
    {
        UniformRefPtr uniform;
        // -1 while not looked up.
        std::int32_t location = -1;
        std::uintptr_t handle = 0;

        void reset()
        {
            location = -1;
            handle = 0;
        }
    };
    using UniformSlots = std::vector<UniformSlot>;

    struct ProgramRecord
    {
        ShaderProgramRefPtr program;
        UniformSlots uniforms;
        // The program's serial when the record was last linked.
        std::int32_t linkedSerial = 0;
    };

    // Unlinks and unloads everything when the display closes.
    class Listener : public DisplayListener
    {
    public:
        explicit Listener(ShaderProgramCompilation* compilation) : m_compilation(compilation) {}
        void resized(std::uint32_t width, std::uint32_t height) override;
        void removed() override { m_compilation = nullptr; }
        ShaderProgramCompilation* getCompilation() const { return m_compilation; }

    private:
        ShaderProgramCompilation* m_compilation;
    };

    ShaderProgramCompilation();
    ShaderProgramCompilation(const ShaderProgramCompilation&) = delete;
    ShaderProgramCompilation& operator=(const ShaderProgramCompilation&) = delete;
    virtual ~ShaderProgramCompilation();

    // Links every present program (with fresh uniform caches).
    virtual void link();
    virtual void unlink();
    virtual void bindGenericVertexAttribute(const VertexAttribute& attribute, std::int32_t stride, const void* data);

    // Null is ignored; the record of the program's type gets the program and
    // the uniforms. GraphicsException for a type outside 0 to 2.
    void setProgram(ShaderProgram* program, const UniformList& uniforms);
    // Links when needed, then binds each present program with its uniforms;
    // the context goes to the uniforms' value queries.
    void bind(const void* context);
    void unbind();

    bool isLinked() const { return m_linked; }
    const ProgramRecord& getRecord(std::uint32_t index) const { return m_programs.at(index); }
    const Listener* getListener() const { return m_listener.get(); }

protected:
    virtual void linkProgram(ShaderProgram& program, UniformSlots& uniforms);
    // Base: restores an unloaded program.
    virtual void bindProgram(ShaderProgram& program, UniformSlots& uniforms, const void* context);
    virtual void unbindProgram(ShaderProgram& program);

    static void resetSlots(UniformSlots& uniforms);

    std::array<ProgramRecord, 3> m_programs;
    bool m_linked = false;

private:
    void displayClosed();

    std::unique_ptr<Listener> m_listener;
};

} // namespace quarn::graphics
