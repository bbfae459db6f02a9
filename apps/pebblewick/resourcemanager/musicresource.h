#pragma once

#include "apps/pebblewick/resourcemanager/assetresource.h"

namespace quarn::pebblewick {

// A piece of Ogg Vorbis music as a sound. Long pieces stream from their
// asset, which then stays open; short ones are decoded whole.
class MusicResource : public AssetResource
{
public:
    // Seconds above which music streams.
    static constexpr double STREAMING_THRESHOLD = 30.0;

protected:
    void loadImpl(quarn::assets::Asset& asset) override;
};

} // namespace quarn::pebblewick
