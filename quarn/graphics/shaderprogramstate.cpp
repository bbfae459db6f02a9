#include "quarn/graphics/shaderprogramstate.h"

#include <algorithm>
#include <ostream>

#include "quarn/graphics/display.h"

namespace quarn::graphics {

// What waits for the shader-program and uniform classes, which this file
// cannot call into yet: making, handing programs to and destroying the
// compilation, printing programs, the uniforms' names (duplicate warning,
// replacement by name in merge), their per-object flags, value comparison
// and update. Until then no program or uniform object can exist, so the
// compilation stays null and only identity matters.

ShaderProgramState::ShaderProgramState(RenderStateCache* cache) : RenderState(ID_SHADER_PROGRAM, cache) {}

ShaderProgramState::ShaderProgramState(const ShaderProgramState& other)
    : RenderState(other), Updateable(other), m_vertexProgram(other.m_vertexProgram),
      m_fragmentProgram(other.m_fragmentProgram), m_geometryProgram(other.m_geometryProgram),
      m_vertexUniforms(other.m_vertexUniforms), m_fragmentUniforms(other.m_fragmentUniforms),
      m_geometryUniforms(other.m_geometryUniforms), m_perObject(other.m_perObject)
{
}

ShaderProgramState::~ShaderProgramState()
{
    destroyCompilation();
}

ShaderProgramState& ShaderProgramState::operator=(const ShaderProgramState& other)
{
    RenderState::operator=(other);
    m_vertexProgram = other.m_vertexProgram;
    m_fragmentProgram = other.m_fragmentProgram;
    m_geometryProgram = other.m_geometryProgram;
    m_vertexUniforms = other.m_vertexUniforms;
    m_fragmentUniforms = other.m_fragmentUniforms;
    m_geometryUniforms = other.m_geometryUniforms;
    m_perObject = other.m_perObject;
    return *this;
}

void ShaderProgramState::setVertexProgram(const ShaderProgramRefPtr& program)
{
    if (m_vertexProgram == program)
        return;
    m_vertexProgram = program;
    programsOrUniformsChanged();
}

void ShaderProgramState::setFragmentProgram(const ShaderProgramRefPtr& program)
{
    if (m_fragmentProgram == program)
        return;
    m_fragmentProgram = program;
    programsOrUniformsChanged();
}

void ShaderProgramState::addVertexUniform(const UniformRefPtr& uniform)
{
    addUniform(m_vertexUniforms, uniform);
}

void ShaderProgramState::addFragmentUniform(const UniformRefPtr& uniform)
{
    addUniform(m_fragmentUniforms, uniform);
}

void ShaderProgramState::removeVertexUniform(const UniformRefPtr& uniform)
{
    removeUniform(m_vertexUniforms, uniform);
}

void ShaderProgramState::removeFragmentUniform(const UniformRefPtr& uniform)
{
    removeUniform(m_fragmentUniforms, uniform);
}

void ShaderProgramState::clearVertexUniforms()
{
    clearUniforms(m_vertexUniforms);
}

void ShaderProgramState::clearFragmentUniforms()
{
    clearUniforms(m_fragmentUniforms);
}

void ShaderProgramState::collectUniforms(std::vector<Uniform*>& uniforms) const
{
    for (const UniformList* list : {&m_vertexUniforms, &m_fragmentUniforms, &m_geometryUniforms}) {
        for (const UniformRefPtr& uniform : *list)
            uniforms.push_back(uniform.get());
    }
}

Uniform* ShaderProgramState::createProjectionMatrixUniform()
{
    return Display::instance().createMatrixUniform(Display::MATRIX_PROJECTION);
}

Uniform* ShaderProgramState::createViewMatrixUniform()
{
    return Display::instance().createMatrixUniform(Display::MATRIX_VIEW);
}

Uniform* ShaderProgramState::createModelViewMatrixUniform()
{
    return Display::instance().createMatrixUniform(Display::MATRIX_MODELVIEW);
}

Uniform* ShaderProgramState::createModelViewProjectionMatrixUniform()
{
    return Display::instance().createMatrixUniform(Display::MATRIX_MODELVIEW_PROJECTION);
}

void ShaderProgramState::apply()
{
    if (!m_compilation)
        compile();
}

void ShaderProgramState::compile()
{
    // The first present program makes the compilation and every present
    // program is handed to it with its stage's uniforms, vertex first; a
    // state without programs keeps none. Waits for the program classes.
}

bool ShaderProgramState::differs(const RenderState& current) const
{
    return &current != this || m_perObject;
}

bool ShaderProgramState::equalsImpl(const RenderState& state) const
{
    const ShaderProgramState& other = static_cast<const ShaderProgramState&>(state);
    return m_vertexProgram == other.m_vertexProgram && m_fragmentProgram == other.m_fragmentProgram &&
           m_geometryProgram == other.m_geometryProgram && m_vertexUniforms == other.m_vertexUniforms &&
           m_fragmentUniforms == other.m_fragmentUniforms && m_geometryUniforms == other.m_geometryUniforms;
}

void ShaderProgramState::merge(const RenderState& state)
{
    if (&state == this)
        return;
    const ShaderProgramState& other = sameKind<ShaderProgramState>(state);
    mergeStage(m_vertexProgram, m_vertexUniforms, other.m_vertexProgram, other.m_vertexUniforms);
    mergeStage(m_fragmentProgram, m_fragmentUniforms, other.m_fragmentProgram, other.m_fragmentUniforms);
    mergeStage(m_geometryProgram, m_geometryUniforms, other.m_geometryProgram, other.m_geometryUniforms);
}

void ShaderProgramState::mergeStage(ShaderProgramRefPtr& program, UniformList& list,
                                    const ShaderProgramRefPtr& otherProgram, const UniformList& otherList)
{
    if (otherProgram && otherProgram != program) {
        program = otherProgram;
        clearUniforms(list);
    }
    // A copy: the other list may be this state's own through a clone.
    const UniformList incoming = otherList;
    for (const UniformRefPtr& uniform : incoming) {
        removeUniform(list, uniform);
        addUniform(list, uniform);
    }
}

RenderState* ShaderProgramState::clone() const
{
    return new ShaderProgramState(*this);
}

void ShaderProgramState::print(std::ostream& out) const
{
    RenderState::print(out);
    out << "\n";
}

void ShaderProgramState::update(double, double)
{
    // The uniforms' own update (their controllers) waits for the uniform
    // class.
}

void ShaderProgramState::addUniform(UniformList& list, const UniformRefPtr& uniform)
{
    if (!uniform)
        return;
    list.push_back(uniform);
    programsOrUniformsChanged();
}

void ShaderProgramState::removeUniform(UniformList& list, const UniformRefPtr& uniform)
{
    if (!uniform)
        return;
    list.erase(std::remove(list.begin(), list.end(), uniform), list.end());
    programsOrUniformsChanged();
    updatePerObjectFlag();
}

void ShaderProgramState::clearUniforms(UniformList& list)
{
    list.clear();
    programsOrUniformsChanged();
    updatePerObjectFlag();
}

void ShaderProgramState::programsOrUniformsChanged()
{
    changed();
    destroyCompilation();
}

void ShaderProgramState::destroyCompilation()
{
    // Deleting the compilation (which releases its device programs) waits
    // for the compilation class; none can be made before it exists.
    m_compilation = nullptr;
}

void ShaderProgramState::updatePerObjectFlag()
{
    // Recomputed over the three lists from the uniforms' per-object flags,
    // which wait for the uniform class.
    m_perObject = false;
}

} // namespace quarn::graphics
