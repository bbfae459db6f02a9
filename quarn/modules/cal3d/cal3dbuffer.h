#pragma once

#include <string>

#include "quarn/assets/asset.h"

namespace quarn::cal3d {

// The whole asset read from its start. An empty asset or a failed read
// throws FileReadException naming the asset.
std::string loadAssetToBuffer(quarn::assets::Asset& asset);
// The named asset through the asset manager; FileNotFoundException when no
// provider has it.
std::string loadFileToBuffer(const std::string& name);

} // namespace quarn::cal3d
