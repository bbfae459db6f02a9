#pragma once

#include "quarn/core/controller.h"

namespace quarn::objects {
class Node;
}

namespace quarn::logic {

// A controller that drives one scene node: it keeps a plain pointer to the
// node behind its controllable and is told when that node changes.
class NodeController : public quarn::core::Controller
{
public:
    NodeController() = default;
    NodeController(const NodeController& other) = default;

    quarn::objects::Node* getNode() const { return m_node; }

protected:
    void controllableChanged(quarn::core::Controllable* controllable) override;
    // Told with the new node (null when detached) only when it differs.
    virtual void nodeChanged(quarn::objects::Node*) {}

private:
    quarn::objects::Node* m_node = nullptr;
};

} // namespace quarn::logic
