// Imports the bytes as an OBJ file. The part after the first "\n#mtl\n" is
// served from memory as the material library "f.mtl", so material statements
// and libraries naming each other are reached too.
#include <cstring>
#include <string>

#include "fuzz/importfuzz.h"
#include "quarn/core/logger.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/modules/import/objimporter.h"
#include "quarn/scene/scene.h"

namespace {

const char SEPARATOR[] = "\n#mtl\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Warnings for broken input come by the thousand and only slow the search.
    static const int quiet = quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find(SEPARATOR);
    const std::string obj = bytes.substr(0, split);
    const std::string mtl = split == std::string::npos ? std::string() : bytes.substr(split + std::strlen(SEPARATOR));

    quarn::assets::providers::VirtualAssetProviderRefPtr memory(new quarn::assets::providers::VirtualAssetProvider);
    memory->addBuffer("f.mtl", mtl.data(), std::uint32_t(mtl.size()));
    quarn::assets::AssetManager& manager = quarn::assets::AssetManager::instanceMutable();
    manager.registerProvider(memory);
    quarn::core::RefPtr<quarn::scene::Scene> scene(new quarn::scene::Scene);
    quarn::import::OBJImporter importer;
    quarn::fuzz::importBytes(reinterpret_cast<const std::uint8_t*>(obj.data()), obj.size(), importer, *scene);
    manager.unregisterProvider(memory.get());
    return 0;
}
