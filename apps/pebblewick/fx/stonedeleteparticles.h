#pragma once

namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick {

// The two particle bursts where a stone is deleted, chips and dust, on the
// current level's particle scene, tinted with the colour of the stone's
// texture at a random point; given the deleted stone's scene node (null
// for a stone without one: the bursts come at the origin, untinted). The
// world calls it with its entities' nodes, as the effects sit below it.
void spawnStoneDeleteParticles(quarn::objects::Node* stoneNode);

} // namespace quarn::pebblewick
