#pragma once

namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick::maya {

// The volume enclosed by the node's visual, in the node's world scale; 0
// without a node or a visual. Stone boxes weigh their stones by it, and the
// level building reuses it.
float nodeVolume(quarn::objects::Node* node);

} // namespace quarn::pebblewick::maya
