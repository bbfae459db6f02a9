#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::pellix {

class Hud;

// One piece of the player's HUD: everything it draws hangs below its own
// scene node, placed in pixels of the HUD.
class HudComponent : public quarn::core::RefCounted, public quarn::core::Updateable
{
public:
    explicit HudComponent(Hud* hud);
    ~HudComponent() override;

    void update(double time, double dt) override;

    // The node and all below it are shown or hidden.
    void show();
    void hide();
    bool isVisible() const { return m_visible; }

    Hud* getHud() const { return m_hud; }
    quarn::objects::Node* getNode() const { return m_node.get(); }

protected:
    Hud* m_hud;
    quarn::objects::NodeRefPtr m_node;
    bool m_visible = true;
};

using HudComponentRefPtr = quarn::core::RefPtr<HudComponent>;

} // namespace quarn::pebblewick::pellix
