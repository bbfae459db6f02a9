#pragma once

#include <vector>

#include "apps/pebblewick/pellix/hudcomponent.h"

namespace quarn::pebblewick::pellix {

// A HUD component that holds others: their nodes hang below its node and
// its update runs theirs in the order they were added.
class HudContainer : public HudComponent
{
public:
    explicit HudContainer(Hud* hud);
    ~HudContainer() override;

    void update(double time, double dt) override;
    void add(HudComponent* component);

    const std::vector<HudComponentRefPtr>& getComponents() const { return m_components; }

protected:
    std::vector<HudComponentRefPtr> m_components;
};

} // namespace quarn::pebblewick::pellix
