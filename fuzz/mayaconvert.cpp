// Reads arbitrary bytes as a Maya ASCII level the way the level code does:
// the scene is interpreted, default cameras and hidden nodes are pruned, and
// what is left is converted into meshes, transforms, cameras, keyframers and
// materials. Crashes, hangs and leaks are the findings.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "fuzz/importfuzz.h"
#include "fuzz/isolatedimports.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/maya/mayaattribute.h"
#include "quarn/modules/maya/mayaconversion.h"
#include "quarn/modules/maya/mayaimportcontext.h"
#include "quarn/objects/node.h"

namespace {

bool setUp()
{
    // Counts stay small so that one input cannot ask for more memory than
    // the fuzzer allows.
    quarn::maya::setMaxElementCount(1 << 12);
    quarn::fuzz::isolateImports();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = setUp();
    (void)ready;
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    quarn::objects::NodeRefPtr root = new quarn::objects::Node;
    quarn::maya::MayaConversion conversion;
    {
        quarn::maya::MayaImportContext context;
        try {
            if (context.interpretStream(stream)) {
                context.removeDefaultCameras();
                context.removeHiddenNodes();
                context.convertMayaNodes(*root, conversion);
            }
        } catch (const std::exception&) {
        }
    }
    // Engine objects go before nothing else: the display stays for all runs.
    conversion.converted.clear();
    return 0;
}
