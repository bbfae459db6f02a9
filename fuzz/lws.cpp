// Scenes may load "a.lwo", a small object served from memory.
#include <cstdint>
#include <string>

#include "fuzz/importfuzz.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/modules/import/lwsimporter.h"
#include "quarn/scene/scene.h"

namespace {

// A degenerate triangle: three points at the origin.
std::string object()
{
    // Puts the most significant byte first, as IFF chunk sizes need it: 36 becomes the bytes 0, 0,
    // 0, 36.
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
    };
    // The explicit length 8 keeps the embedded NULs. The bytes are a two-byte corner count of 3
    // and the point indices 0, 1 and 2.
    std::string polygons = "FACE" + std::string("\0\3\0\0\0\1\0\2", 8);
    // Three points of three 4-byte floats make the 36 bytes.
    std::string body = "LWO2PNTS" + u32(36) + std::string(36, '\0') + "POLS" + u32(std::uint32_t(polygons.size())) +
                       polygons;
    // The size leaves out the FORM tag and itself: 12 + 36 + 8 + 12 = 68.
    return "FORM" + u32(std::uint32_t(body.size())) + body;
}

// Has to stay above g_setUp, which reads it during static initialization in order of definition.
const std::string g_object = object();

const bool g_setUp = [] {
    quarn::graphics::Display::setInstance(new quarn::graphics::NullDisplay);
    quarn::assets::providers::VirtualAssetProviderRefPtr provider(new quarn::assets::providers::VirtualAssetProvider);
    provider->addBuffer("a.lwo", g_object.data(), std::uint32_t(g_object.size()));
    quarn::assets::AssetManager::instanceMutable().registerProvider(quarn::assets::AssetProviderRefPtr(provider.get()));
    return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quarn::scene::SceneRefPtr scene(new quarn::scene::Scene);
    quarn::import::LWSImporter importer;
    quarn::fuzz::importBytes(data, size, importer, *scene);
    return 0;
}
