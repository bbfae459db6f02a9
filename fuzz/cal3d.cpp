// Imports arbitrary bytes as a Cal3D character: the input is a model
// configuration followed by the skeleton, mesh, animation and material it
// may name, each after a line "@@@". The parts are served from memory, so
// nothing outside the input is read. The character is then animated and
// skinned once. Crashes, hangs and leaks are the findings.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/importfuzz.h"
#include "fuzz/isolatedimports.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/cal3d/cal3dcontroller.h"
#include "quarn/modules/cal3d/cal3dimporter.h"
#include "quarn/scene/scene.h"

namespace {

const char* const PART_NAMES[] = {"s.csf", "m.cmf", "a.caf", "r.crf"};

bool setUp()
{
    quarn::fuzz::isolateImports();
    quarn::assets::AssetManager::instanceMutable().setUniqueNameCheckEnabled(false);
    return true;
}

std::vector<std::string> split(const std::string& input)
{
    static const std::string marker = "\n@@@\n";
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t found; (found = input.find(marker, start)) != std::string::npos; start = found + marker.size())
        pieces.push_back(input.substr(start, found - start));
    pieces.push_back(input.substr(start));
    return pieces;
}

void animate(quarn::scene::Scene& scene)
{
    quarn::objects::Visual* visual = scene.getVisual();
    if (!visual || visual->getControllers().empty())
        return;
    auto* controller = dynamic_cast<quarn::cal3d::Cal3DAnimationController*>(visual->getControllers().front());
    if (!controller)
        return;
    for (std::size_t i = 0; i < controller->getAnimations().size(); ++i)
        controller->animationAt(i)->setWeight(1.0f);
    controller->evaluate(0.0, 0.0);
    controller->evaluate(0.0, 0.3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = setUp();
    (void)ready;
    const std::vector<std::string> pieces = split(std::string(reinterpret_cast<const char*>(data), size));
    quarn::assets::providers::VirtualAssetProviderRefPtr provider(new quarn::assets::providers::VirtualAssetProvider);
    for (std::size_t i = 1; i < pieces.size() && i <= std::size(PART_NAMES); ++i)
        provider->addBuffer(PART_NAMES[i - 1], pieces[i].data(), std::uint32_t(pieces[i].size()));
    auto& manager = quarn::assets::AssetManager::instanceMutable();
    manager.registerProvider(provider);
    {
        std::istringstream configuration(pieces[0]);
        quarn::core::RefPtr<quarn::scene::Scene> scene(new quarn::scene::Scene);
        try {
            if (quarn::cal3d::Cal3DImporter().importStream(configuration, *scene))
                animate(*scene);
        } catch (const std::exception&) {
        }
    }
    manager.unregisterProvider(provider.get());
    return 0;
}
