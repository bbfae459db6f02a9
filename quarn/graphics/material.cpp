/*
 * Builds a material's shader on demand and shares it between copies. A reader calls shader(),
 * which runs getShader() while the material is dirty; that builds in place when nobody else uses
 * the shader or its states, and otherwise goes through rebuildShared(). Assignments to m_shader
 * after construction pass through setShader(), which keeps the reference counts right.
 */
#include "quarn/graphics/material.h"

#include <ostream>

#include "quarn/graphics/display.h"
#include "quarn/graphics/renderstate/renderstatelistener.h"
#include "quarn/graphics/shader.h"

namespace quarn::graphics {

Material::Material() : m_fileRule(quarn::assets::ScriptFileRule::current()) {}

Material::Material(const Material& other)
    : RefCounted(other), Controllable(other), m_fileRule(quarn::assets::ScriptFileRule::taken(other.m_fileRule)),
      m_surface(other.m_surface), m_name(other.m_name)
{
    // Copies share the built shader, so the source builds it first.
    Material& source = const_cast<Material&>(other);
    source.shader();
    m_dirty = source.m_dirty;
    // A source that is its own shader is not shared; m_shader then stays null here.
    if (source.m_shader != &source)
        setShader(source.m_shader);
}

Material::~Material()
{
    setShader(nullptr);
}

void Material::getColors(std::int32_t, std::int32_t, std::int32_t, Color& first, Color& second)
{
    first = Color(0.0f, 0.0f, 0.0f, 1.0f);
    second = Color(0.0f, 0.0f, 1.0f, 1.0f);
}

bool Material::equals(Material& other)
{
    if (&other == this)
        return true;
    // Either side is built first if it is dirty, so comparing can run buildShader().
    return shader()->equals(*other.shader());
}

Material* Material::cloneUnshared()
{
    Material* copy = clone();
    // The clone shares this material's shader; dropping it leaves the copy dirty, and its next
    // reader creates a new one.
    copy->dropShader();
    return copy;
}

void Material::print(std::ostream& out)
{
    out << (m_name.empty() ? "<unnamed material>" : m_name) << "\n";
    out << "Shader: ";
    shader()->print(out);
    out << "\n";
}

Shader* Material::createShader(Display&)
{
    return new Shader;
}

Shader* Material::shader()
{
    if (m_dirty) {
        const quarn::assets::ScriptFileRule::Scope rule(m_fileRule);
        getShader();
        // Cleared only after the build, so a build that throws leaves the material dirty and the
        // next reader tries again.
        m_dirty = false;
    }
    return m_shader;
}

void Material::dropShader()
{
    setShader(nullptr);
    m_dirty = true;
}

void Material::setShader(Shader* shader)
{
    if (shader == m_shader)
        return;
    Shader* old = m_shader;
    m_shader = shader;
    // A shader never counts itself as its own user.
    if (m_shader && m_shader != this)
        m_shader->addReference();
    // Released last, so that an old shader holding a reference to the new one cannot take it
    // along.
    if (old && old != this)
        old->release();
}

void Material::getShader()
{
    if (!m_shader) {
        Shader* created = createShader(Display::instance());
        created->setName(m_name);
        setShader(created);
    }
    if (m_shader == this)
        return;
    // One shared state is enough to rule out building in place, even if the shader itself has a
    // single user.
    bool shared = m_shader->shared();
    for (std::uint32_t slot = 0; slot < RenderState::RENDER_STATE_COUNT && !shared; ++slot) {
        RenderState* state = m_shader->getRenderState(slot);
        shared = state && state->shared();
    }
    if (!shared) {
        buildShader(*m_shader);
        return;
    }
    rebuildShared();
}

// Builds into clones of the current states, watching which of them the
// build changes, then swaps in only those (and the states it made anew),
// into a copy of the shader when others use it too.
void Material::rebuildShared()
{
    ShaderRefPtr fresh(createShader(Display::instance()));
    renderstate::RenderStateModificationListener listener;
    for (std::uint32_t slot = 0; slot < RenderState::RENDER_STATE_COUNT; ++slot) {
        RenderState* state = m_shader->getRenderState(slot);
        if (!state)
            continue;
        RenderState* copy = state->clone();
        copy->setListener(&listener);
        fresh->setRenderStateSlot(copy, slot);
    }
    // Taken before the build to record which state object sits in each slot; a different pointer
    // afterwards means the build replaced that state.
    ShaderRefPtr snapshot(fresh->clone());
    buildShader(*fresh);

    ShaderRefPtr target(m_shader->shared() ? m_shader->clone() : m_shader);
    bool changed = false;
    for (std::uint32_t slot = 0; slot < RenderState::RENDER_STATE_COUNT; ++slot) {
        RenderState* built = fresh->getRenderState(slot);
        RenderState* current = target->getRenderState(slot);
        if (!built) {
            if (current) {
                target->clearRenderState(slot);
                changed = true;
            }
            continue;
        }
        // The listener is a local, while the built state may live on in the target, so it must be
        // detached here.
        built->setListener(nullptr);
        // Untouched clones are left out and the target keeps its original state: if the build
        // alters one state of five, one is swapped and four stay shared.
        if (!current || built != snapshot->getRenderState(slot) || listener.wasModified(built)) {
            target->setRenderStateSlot(built, static_cast<std::uint32_t>(built->getID()));
            changed = true;
        }
    }
    // With no change a cloned target is simply dropped, and the material goes on sharing the old
    // shader.
    if (changed && target.get() != m_shader)
        setShader(target.get());
}

} // namespace quarn::graphics
