#pragma once

namespace quarn::objects {
class Node;
class Visual;
} // namespace quarn::objects

namespace quarn::pebblewick {

// The node's own visual, else the first one found depth first among its
// children in order; null when the tree has none.
quarn::objects::Visual* findVisual(quarn::objects::Node* node);

} // namespace quarn::pebblewick
