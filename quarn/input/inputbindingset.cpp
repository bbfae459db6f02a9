/*
 * Keeps an ordered list of bindings that is itself a binding, so sets can be nested and updated as
 * one. Adding refuses a binding that is already a direct member, and a set through which this one
 * would reach itself. saveBindings and loadBindings exchange the whole list with the current input
 * manager; a save replaces what the set held before.
 */
#include "quarn/input/inputbindingset.h"

#include <algorithm>

#include "quarn/core/logger.h"
#include "quarn/input/inputmanager.h"

namespace quarn::input {

void InputBindingSet::update(double time, double deltaTime)
{
    // The copied references also keep alive a member that is removed during the loop; it still
    // gets this frame's update.
    const std::vector<InputBindingRefPtr> members = m_inputBindings;
    for (const InputBindingRefPtr& member : members)
        member->update(time, deltaTime);
}

void InputBindingSet::dump(std::ostream& out) const
{
    for (const InputBindingRefPtr& member : m_inputBindings)
        member->dump(out);
}

bool InputBindingSet::contains(const InputBinding* binding) const
{
    for (const InputBindingRefPtr& member : m_inputBindings) {
        if (member.get() == binding)
            return true;
        // Goes down into nested sets: when this set holds B and B holds C, C is found through B.
        if (auto* set = dynamic_cast<const InputBindingSet*>(member.get()); set && set->contains(binding))
            return true;
    }
    return false;
}

void InputBindingSet::addInputBinding(InputBinding* binding)
{
    if (!binding || binding == this)
        return;
    if (auto* set = dynamic_cast<const InputBindingSet*>(binding); set && set->contains(this)) {
        QUARN_LOG(LOG_WARNING) << "Attempt to add an input binding set which contains this one!" << std::endl;
        return;
    }
    // Looks at direct members only, so a binding that also sits in a nested set is accepted and is
    // updated through both.
    if (std::find(m_inputBindings.begin(), m_inputBindings.end(), binding) != m_inputBindings.end()) {
        QUARN_LOG(LOG_WARNING) << "Attempt to add input binding which already belongs to this input binding set!"
                               << std::endl;
        return;
    }
    m_inputBindings.emplace_back(binding);
}

void InputBindingSet::removeInputBinding(InputBinding* binding)
{
    if (!binding)
        return;
    auto found = std::find(m_inputBindings.begin(), m_inputBindings.end(), binding);
    if (found == m_inputBindings.end()) {
        QUARN_LOG(LOG_WARNING) << "Attempt to remove input binding which doesn't belong to this input binding set!"
                               << std::endl;
        return;
    }
    m_inputBindings.erase(found);
}

void InputBindingSet::saveBindings()
{
    m_inputBindings = InputManager::instance().bindings();
}

void InputBindingSet::loadBindings()
{
    InputManager& manager = InputManager::instance();
    manager.clearInputBindings();
    for (const InputBindingRefPtr& member : m_inputBindings)
        manager.addInputBinding(member.get());
}

} // namespace quarn::input
