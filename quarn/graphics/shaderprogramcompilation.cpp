/*
 * Keeps up to three programs with their uniform slots ready for drawing: setProgram fills a
 * record, bind links on first use and then binds each present program, and unbind releases them.
 * The serial in a record tells bind when cached slot values are out of date. A listener,
 * registered at construction if the display exists, turns the closing of the display into an
 * unlink.
 */
#include "quarn/graphics/shaderprogramcompilation.h"

#include "quarn/graphics/display.h"
#include "quarn/graphics/graphicsexception.h"

namespace quarn::graphics {

void ShaderProgramCompilation::Listener::resized(std::uint32_t width, std::uint32_t height)
{
    // A size of 0 by 0 stands for closing; 800 by 0 does nothing. The pointer is null once
    // removed() has run.
    if (width == 0 && height == 0 && m_compilation)
        m_compilation->displayClosed();
}

ShaderProgramCompilation::ShaderProgramCompilation() : m_listener(std::make_unique<Listener>(this))
{
    if (Display::displayCreated())
        Display::instance().addListener(m_listener.get());
}

ShaderProgramCompilation::~ShaderProgramCompilation()
{
    if (m_listener->getCompilation() == this)
        Display::forgetListener(m_listener.get());
}

void ShaderProgramCompilation::link()
{
    for (ProgramRecord& record : m_programs) {
        if (!record.program)
            continue;
        // Locations found before belong to the program as it was linked then.
        resetSlots(record.uniforms);
        linkProgram(*record.program, record.uniforms);
        // Read after linkProgram, so a serial that the hook itself changes does not make the next
        // bind throw away fresh locations.
        record.linkedSerial = record.program->getSerial();
    }
    m_linked = true;
}

void ShaderProgramCompilation::unlink() { m_linked = false; }

void ShaderProgramCompilation::bindGenericVertexAttribute(const VertexAttribute&, std::int32_t, const void*)
{
    QUARN_THROW(GraphicsException, "Generic vertex attributes not supported with this shader language!");
}

void ShaderProgramCompilation::setProgram(ShaderProgram* program, const UniformList& uniforms)
{
    if (!program)
        return;
    // The type becomes an array index below, so it must be checked first.
    ShaderProgram::checkType(program->getType());
    ProgramRecord& record = m_programs[static_cast<std::size_t>(program->getType())];
    record.program = program;
    record.uniforms.clear();
    for (const UniformRefPtr& uniform : uniforms)
        record.uniforms.push_back(UniformSlot{uniform});
    record.linkedSerial = 0;
}

void ShaderProgramCompilation::bind(const void* context)
{
    if (!m_linked)
        link();
    for (ProgramRecord& record : m_programs) {
        if (!record.program)
            continue;
        // With linkedSerial 4 and a program now at 5, the slots go back to location -1 and handle
        // 0 before the program is bound.
        if (record.program->getSerial() != record.linkedSerial) {
            resetSlots(record.uniforms);
            record.linkedSerial = record.program->getSerial();
        }
        bindProgram(*record.program, record.uniforms, context);
    }
}

void ShaderProgramCompilation::unbind()
{
    for (ProgramRecord& record : m_programs) {
        if (record.program)
            unbindProgram(*record.program);
    }
}

void ShaderProgramCompilation::linkProgram(ShaderProgram&, UniformSlots&) {}

void ShaderProgramCompilation::bindProgram(ShaderProgram& program, UniformSlots&, const void*) { program.restore(); }

void ShaderProgramCompilation::unbindProgram(ShaderProgram&) {}

void ShaderProgramCompilation::resetSlots(UniformSlots& uniforms)
{
    for (UniformSlot& slot : uniforms)
        slot.reset();
}

void ShaderProgramCompilation::displayClosed()
{
    // Programs and uniforms stay in their records, so a later bind can link them again.
    unlink();
    for (ProgramRecord& record : m_programs) {
        if (record.program)
            record.program->unload();
        resetSlots(record.uniforms);
    }
}

} // namespace quarn::graphics
