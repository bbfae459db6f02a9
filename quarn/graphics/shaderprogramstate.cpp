/*
 * Holds the programs and uniform lists of the three shader stages and turns them into one
 * compilation on demand. The setters and the add, remove and clear helpers call
 * programsOrUniformsChanged, which reports the change and deletes the compilation; the next apply
 * builds it again from the current lists. The per-object flag is derived from the three lists and
 * makes differs report a difference even for the state already current. New code that edits a list
 * should go through the helpers, or the compilation and the flag fall behind.
 */
#include "quarn/graphics/shaderprogramstate.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>

#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/graphics/uniform.h"

namespace quarn::graphics {

namespace {

// Searches in list order, so with duplicates the earliest entry wins. The list goes on owning the
// result. Entries are used without a null test because addUniform refuses null.
Uniform* findByName(const ShaderProgramState::UniformList& list, const std::string& name)
{
    for (const UniformRefPtr& uniform : list) {
        if (uniform->getName() == name)
            return uniform.get();
    }
    return nullptr;
}

// The same object, or values of the same size that are equal byte for byte.
bool sameValue(const Uniform& a, const Uniform& b)
{
    if (&a == &b)
        return true;
    if (a.getCount() != b.getCount())
        return false;
    const void* left = a.getValue(nullptr);
    const void* right = b.getValue(nullptr);
    // Two missing values count as equal, one missing value as different; memcmp never sees null.
    if (!left || !right)
        return left == right;
    // Compares bits, not numbers: 0.0f and -0.0f differ here although == calls them equal.
    return std::memcmp(left, right, a.getCount() * sizeof(float)) == 0;
}

bool sameUniforms(const ShaderProgramState::UniformList& a, const ShaderProgramState::UniformList& b)
{
    // With both ends given, lists of different length are unequal. Position counts: values {1, 2}
    // do not match {2, 1}.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const UniformRefPtr& x, const UniformRefPtr& y) { return sameValue(*x, *y); });
}

void warnAboutDuplicates(const ShaderProgramState::UniformList& list)
{
    std::set<std::string> names;
    for (const UniformRefPtr& uniform : list) {
        // insert reports false for a name already seen, so three entries with one name log two
        // warnings. Nothing is removed.
        if (!names.insert(uniform->getName()).second)
            QUARN_LOG(LOG_WARNING) << "Duplicate uniform " << uniform->getName() << "!" << std::endl;
    }
}

bool anyPerObject(const ShaderProgramState::UniformList& list)
{
    return std::any_of(list.begin(), list.end(), [](const UniformRefPtr& uniform) { return uniform->isPerObject(); });
}

} // namespace

ShaderProgramState::ShaderProgramState(RenderStateCache* cache) : RenderState(ID_SHADER_PROGRAM, cache) {}

// The compilation is not copied: it is held by a raw pointer that the destructor deletes, so
// sharing it would delete it twice. The copy starts with null and compiles at its own first apply.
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
    // Can be copied rather than worked out again, as the three lists it depends on were just
    // copied.
    m_perObject = other.m_perObject;
    return *this;
}

void ShaderProgramState::setVertexProgram(const ShaderProgramRefPtr& program)
{
    // Setting the program already held keeps the compilation, which would otherwise be rebuilt for
    // nothing.
    if (m_vertexProgram == program)
        return;
    // The stage's uniforms stay and go to the new program at the next compile.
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

Uniform* ShaderProgramState::getVertexUniformByName(const std::string& name) const
{
    return findByName(m_vertexUniforms, name);
}

Uniform* ShaderProgramState::getFragmentUniformByName(const std::string& name) const
{
    return findByName(m_fragmentUniforms, name);
}

// The pointers are borrowed, and the vector is not emptied first; a uniform held by two stages
// appears twice.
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
    const std::pair<const ShaderProgramRefPtr*, const UniformList*> stages[] = {
        {&m_vertexProgram, &m_vertexUniforms},
        {&m_fragmentProgram, &m_fragmentUniforms},
        {&m_geometryProgram, &m_geometryUniforms}};
    for (const auto& [program, uniforms] : stages) {
        if (!*program)
            continue;
        // The first present program picks the kind of compilation for all stages. With just a
        // fragment program, the vertex entry is skipped and the fragment program creates it. If
        // the result is null, the next present program is asked.
        if (!m_compilation)
            m_compilation = (*program)->createCompilation();
        // setProgram copies the list into slots, which is why a later edit must discard the
        // compilation.
        if (m_compilation)
            m_compilation->setProgram(program->get(), *uniforms);
    }
}

bool ShaderProgramState::differs(const RenderState& current) const
{
    // The same object would normally need no second sending, but per-object uniforms can change
    // value between two drawn objects.
    return &current != this || m_perObject;
}

bool ShaderProgramState::equalsImpl(const RenderState& state) const
{
    // The cast is unchecked, so the caller must pass a state of this class.
    const ShaderProgramState& other = static_cast<const ShaderProgramState&>(state);
    return m_vertexProgram == other.m_vertexProgram && m_fragmentProgram == other.m_fragmentProgram &&
           m_geometryProgram == other.m_geometryProgram && sameUniforms(m_vertexUniforms, other.m_vertexUniforms) &&
           sameUniforms(m_fragmentUniforms, other.m_fragmentUniforms) &&
           sameUniforms(m_geometryUniforms, other.m_geometryUniforms);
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

// With the same program on both sides, a list {a=1, b=2} merged with {b=3, c=4} becomes {a=1, b=3,
// c=4}. With a different incoming program the list is emptied first and ends as {b=3, c=4}. If the
// other state has no program, this one keeps its own and still takes the uniforms.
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
        // If two incoming uniforms share a name new to the list, the later one replaces the
        // earlier.
        if (Uniform* sameName = findByName(list, uniform->getName()))
            removeUniform(list, UniformRefPtr(sameName));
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
    if (m_vertexProgram) {
        out << "Vertex program: ";
        m_vertexProgram->print(out);
    }
    if (m_fragmentProgram) {
        out << "fragment program: ";
        m_fragmentProgram->print(out);
    }
    if (m_geometryProgram) {
        out << "Geometry program: ";
        m_geometryProgram->print(out);
    }
}

void ShaderProgramState::update(double time, double deltaTime)
{
    for (const UniformList* list : {&m_vertexUniforms, &m_fragmentUniforms, &m_geometryUniforms}) {
        for (const UniformRefPtr& uniform : *list)
            uniform->update(time, deltaTime);
    }
}

void ShaderProgramState::addUniform(UniformList& list, const UniformRefPtr& uniform)
{
    if (!uniform)
        return;
    list.push_back(uniform);
    programsOrUniformsChanged();
    // Adding can only switch the flag on, so no scan of the lists is needed.
    if (uniform->isPerObject())
        m_perObject = true;
    warnAboutDuplicates(list);
}

void ShaderProgramState::removeUniform(UniformList& list, const UniformRefPtr& uniform)
{
    if (!uniform)
        return;
    // std::remove moves the kept entries forward and erase cuts off the rest, so duplicates go
    // too. Without a match the change is still reported.
    list.erase(std::remove(list.begin(), list.end(), uniform), list.end());
    programsOrUniformsChanged();
    // Another entry or stage may still hold a per-object uniform, so the flag is worked out from
    // all three lists.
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
    delete m_compilation;
    // Null is what makes apply compile again, and it keeps a second call from deleting twice.
    m_compilation = nullptr;
}

void ShaderProgramState::updatePerObjectFlag()
{
    m_perObject = anyPerObject(m_vertexUniforms) || anyPerObject(m_fragmentUniforms) ||
                  anyPerObject(m_geometryUniforms);
}

} // namespace quarn::graphics
