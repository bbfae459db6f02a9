/*
 * Defines the two ways to build a detail level, of which only the one taking a distance allocates
 * a node.
 */
#include "apps/pebblewick/renderer/detaillevel.h"

namespace quarn::pebblewick::renderer {

DetailLevel::DetailLevel() = default;

DetailLevel::DetailLevel(float distance) : m_distance(distance), m_node(new quarn::objects::Node) {}

DetailLevel::~DetailLevel() = default;

} // namespace quarn::pebblewick::renderer
