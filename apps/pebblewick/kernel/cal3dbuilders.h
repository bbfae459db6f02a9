#pragma once

namespace quarn::assets {
class AssetManager;
}

namespace quarn::pebblewick::kernel {

// The builders that turn Cal3D's XML files into its binary ones ("caf",
// "crf", "cmf", "csf"), in that order, between the DDS builders and the
// scene builder.
void addCal3DBuilders(quarn::assets::AssetManager& manager);

} // namespace quarn::pebblewick::kernel
