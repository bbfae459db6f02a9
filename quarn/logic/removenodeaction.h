#pragma once

#include "quarn/core/weakptr.h"
#include "quarn/logic/action.h"
#include "quarn/objects/node.h"

namespace quarn::logic {

// Takes a node out of its parent when performed. The node usually owns this
// action through a controller, so it is held weakly: a node that died before
// the action ran leaves nothing to remove.
class RemoveNodeAction : public Action
{
public:
    explicit RemoveNodeAction(quarn::objects::Node* node) : m_node(node) {}

    void perform() override;

    quarn::objects::Node* getNode() const { return m_node.get(); }

private:
    quarn::core::WeakPtr<quarn::objects::Node> m_node;
};

using RemoveNodeActionRefPtr = quarn::core::RefPtr<RemoveNodeAction>;

} // namespace quarn::logic
