// The input is split at NUL bytes into the model, "ldconfig.ldr" and up to
// four part files "p0.dat" to "p3.dat", all served from memory; the library
// is forgotten after each run, so every file is parsed anew.
#include <string>
#include <vector>

#include "fuzz/importfuzz.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/modules/import/ldrawimporter.h"
#include "quarn/scene/scene.h"

namespace {

const bool g_display = (quarn::graphics::Display::setInstance(new quarn::graphics::NullDisplay), true);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && pieces.size() < 6)
            pieces.emplace_back();
        else
            pieces.back() += char(data[i]);
    }
    quarn::assets::providers::VirtualAssetProviderRefPtr provider(new quarn::assets::providers::VirtualAssetProvider);
    if (pieces.size() > 1)
        provider->addBuffer("ldconfig.ldr", pieces[1].data(), std::uint32_t(pieces[1].size()));
    for (std::size_t i = 2; i < pieces.size(); ++i)
        provider->addBuffer("p" + std::to_string(i - 2) + ".dat", pieces[i].data(), std::uint32_t(pieces[i].size()));
    quarn::assets::AssetManager& manager = quarn::assets::AssetManager::instanceMutable();
    manager.registerProvider(quarn::assets::AssetProviderRefPtr(provider.get()));

    quarn::scene::SceneRefPtr scene(new quarn::scene::Scene);
    quarn::import::LDrawImporter importer;
    quarn::fuzz::importBytes(reinterpret_cast<const std::uint8_t*>(pieces[0].data()), pieces[0].size(), importer,
                             *scene);

    quarn::import::LDrawImporter::clearLibrary();
    manager.unregisterAllProviders();
    return 0;
}
