#pragma once

#include <vector>

#include "quarn/input/inputbinding.h"

namespace quarn::input {

// A group of bindings that an owner (a level, a screen) swaps in and out of
// the input manager as a whole.
class InputBindingSet : public InputBinding
{
public:
    // Updates a copy of the list, so a member may change the set meanwhile.
    void update(double time, double deltaTime) override;
    void dump(std::ostream& out) const override;

    // The set itself, or a set that holds it, is refused: updating it would
    // never end.
    void addInputBinding(InputBinding* binding);
    void removeInputBinding(InputBinding* binding);
    void clearInputBindings() { m_inputBindings.clear(); }
    const std::vector<InputBindingRefPtr>& inputBindings() const { return m_inputBindings; }
    bool contains(const InputBinding* binding) const;

    // Takes the input manager's bindings; puts them back.
    void saveBindings();
    void loadBindings();

private:
    std::vector<InputBindingRefPtr> m_inputBindings;
};

} // namespace quarn::input
