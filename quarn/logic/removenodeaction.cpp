#include "quarn/logic/removenodeaction.h"

namespace quarn::logic {

void RemoveNodeAction::perform()
{
    quarn::objects::Node* node = m_node.get();
    if (!node || !node->getParent())
        return;
    // Removing the node may drop its last reference, and with it the
    // controller that owns this action: both stay alive until we return.
    // The node (held by its parent, so counted) is released first, while
    // this action still stands. An action nobody counts is left uncounted.
    quarn::core::RefPtr<RemoveNodeAction> self(getReferenceCount() > 0 ? this : nullptr);
    quarn::objects::NodeRefPtr keep(node);
    node->getParent()->removeChild(node);
}

} // namespace quarn::logic
