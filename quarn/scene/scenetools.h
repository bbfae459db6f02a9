#pragma once

#include "quarn/objects/node.h"

namespace quarn::scene {

// Bakes every node's scale into its mesh data so that all nodes end with
// unit scale; translations below a scaled node are scaled instead.
void freezeScaling(quarn::objects::Node* root);

// Lifts every deeper node to be a direct child of the root, keeping where it
// is in space.
void flattenHierarchy(quarn::objects::Node* root);

} // namespace quarn::scene
