// Reads arbitrary bytes as a level cache through LevelSerialization::read,
// into a world model over the null physics. The first byte chooses the
// form: even, the rest is the whole file; odd, the rest gets a valid header
// made for it, so that the object graph behind the header check is reached
// too. Broken files must be refused by exception; crashes, hangs and leaks
// are the findings.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "apps/pebblewick/level/levelcachefile.h"
#include "apps/pebblewick/level/levelserialization.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "fuzz/isolatedimports.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/objects/node.h"
#include "quarn/physics/nullspace.h"

namespace {

bool setUp()
{
    quarn::fuzz::isolateImports();
    // Refusals come by the thousand; a stack trace for each would only slow
    // the search.
    quarn::core::debug::StackTrace::enabled = false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = setUp();
    (void)ready;
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string bytes = (data[0] & 1) ? quarn::pebblewick::LevelCacheFile::header(rest) + rest : rest;

    quarn::core::RefPtr<quarn::assets::providers::VirtualAssetProvider> provider(
        new quarn::assets::providers::VirtualAssetProvider);
    provider->addBuffer("fuzz.level", bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    quarn::assets::AssetManager& assets = quarn::assets::AssetManager::instanceMutable();
    assets.registerProvider(provider);
    quarn::core::RefPtr<quarn::physics::Space> space(new quarn::physics::NullSpace);
    {
        quarn::pebblewick::WorldModel world(space.get());
        quarn::objects::NodeRefPtr levelNode;
        try {
            quarn::pebblewick::LevelSerialization::read(
                "fuzz.level", world, [&levelNode](quarn::objects::Node* node) { levelNode = node; });
        } catch (const std::exception&) {
        }
        world.shutdown();
    }
    assets.unregisterProvider(provider.get());
    return 0;
}
