/*
 * Keeps a level's uniforms in a plain list and mirrors that list onto a Pacemaker while one is
 * attached. Uniforms added or removed during that time are passed on at once; those added earlier
 * are handed over by attach(). Two things are shared by all managers: the brightness maker and the
 * set of live managers, which constructor and destructor keep up to date.
 */
#include "apps/pebblewick/renderer/uniformmanager.h"

#include <algorithm>
#include <set>

#include "quarn/core/pacemaker.h"
#include "quarn/graphics/timeuniform.h"

namespace quarn::pebblewick::renderer {

namespace {

// Returns a reference to the static, so the setter and the caller work on the same pointer; it is
// null until set.
UniformManager::BrightnessMaker& brightnessMaker()
{
    static UniformManager::BrightnessMaker maker = nullptr;
    return maker;
}

std::set<const UniformManager*>& liveManagers()
{
    static std::set<const UniformManager*> managers;
    return managers;
}

bool isSlot(int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < UniformManager::UNIFORM_COUNT;
}

} // namespace

UniformManager::UniformManager()
{
    liveManagers().insert(this);
}

UniformManager::~UniformManager()
{
    liveManagers().erase(this);
}

bool UniformManager::isLive(const UniformManager* manager)
{
    // The pointer is compared and never dereferenced, so a caller may ask about a manager that has
    // been destroyed.
    return liveManagers().count(manager) != 0;
}

quarn::graphics::Uniform* UniformManager::createTimeUniform()
{
    auto* uniform = new quarn::graphics::uniforms::TimeUniform();
    // This reference stays until the manager is destroyed, even if removeUniform() takes the
    // uniform off the list.
    m_created.emplace_back(uniform);
    addUniform(uniform);
    return uniform;
}

quarn::graphics::Uniform* UniformManager::createBrightnessUniform()
{
    return brightnessMaker() ? brightnessMaker()() : nullptr;
}

void UniformManager::setBrightnessMaker(BrightnessMaker maker)
{
    brightnessMaker() = maker;
}

void UniformManager::registerUniform(int index, quarn::graphics::Uniform* uniform)
{
    if (isSlot(index))
        m_slots[index] = uniform;
}

quarn::graphics::Uniform* UniformManager::getUniform(int index) const
{
    return isSlot(index) ? m_slots[index] : nullptr;
}

void UniformManager::addUniform(quarn::graphics::Uniform* uniform)
{
    m_uniforms.push_back(uniform);
    if (m_composite)
        m_composite->addUpdateable(uniform);
}

void UniformManager::removeUniform(quarn::graphics::Uniform* uniform)
{
    auto found = std::find(m_uniforms.begin(), m_uniforms.end(), uniform);
    if (found != m_uniforms.end())
        m_uniforms.erase(found);
    // The composite is asked first because the uniform may have been taken off it by other code.
    if (m_composite && m_composite->contains(uniform))
        m_composite->removeUpdateable(uniform);
}

void UniformManager::attach(quarn::logic::Pacemaker& composite)
{
    for (quarn::graphics::Uniform* uniform : m_uniforms)
        if (!composite.contains(uniform))
            composite.addUpdateable(uniform);
    // From here on addUniform() forwards new uniforms; the loop above has covered the ones listed
    // before.
    m_composite = &composite;
}

void UniformManager::detach(quarn::logic::Pacemaker& composite)
{
    for (quarn::graphics::Uniform* uniform : m_uniforms)
        if (composite.contains(uniform))
            composite.removeUpdateable(uniform);
    // The list itself is kept, so a later attach() puts the same uniforms back.
    m_composite = nullptr;
}

} // namespace quarn::pebblewick::renderer
