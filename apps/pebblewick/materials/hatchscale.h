#pragma once

namespace quarn::objects {
class Node;
}
namespace quarn::pebblewick::settings {
class SettingsRegistry;
}

namespace quarn::pebblewick {

// The factor that keeps the hatch pattern's size in the world: the largest
// extent of the node's visual / the setting "hatch.scale" x 0.01; 1 without
// a visual, and 1 (with a warning) when the setting is missing or not
// positive.
float hatchScaleFactor(quarn::objects::Node& node);
float hatchScaleFactor(quarn::objects::Node& node, const settings::SettingsRegistry& settings);
// Scales the first two texture coordinates of the node's visual by the factor.
void applyHatchScale(quarn::objects::Node& node);
void applyHatchScale(quarn::objects::Node& node, const settings::SettingsRegistry& settings);

} // namespace quarn::pebblewick
