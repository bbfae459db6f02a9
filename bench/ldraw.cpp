// Importing an LDraw model that places 1000 distinct part files, each read,
// parsed and executed anew every iteration: bytes and faces per second. No
// Debian library reads LDraw, so there is no anchor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/modules/import/ldrawimporter.h"
#include "quarn/objects/mesh.h"
#include "quarn/scene/scene.h"

namespace {

// The variable only has to be set; its value is not looked at.
const int PARTS = std::getenv("QUARN_BENCH_SMOKE") ? 10 : 1000;

// names and parts run in parallel: names[i] is the file name under which parts[i] is served. bytes
// sums the parts and the model but leaves out config.
struct Library
{
    std::string config;
    std::string model;
    std::vector<std::string> names;
    std::vector<std::string> parts;
    std::size_t bytes = 0;
};

// A brick-like part: a certified shell of quadrilaterals and triangles with
// its edges and optional lines.
std::string part(int index)
{
    // The index goes only into the title and the name, so all parts share one geometry under
    // different file names. Each of the 20 steps writes a quadrilateral, a triangle, an edge and
    // an optional line: step 3 has x = 30, and its quadrilateral spans 30 to 40 by 0 to 20.
    std::ostringstream out;
    out << "0 Generated part " << index << "\n0 Name: p" << index << ".dat\n0 BFC CERTIFY CCW\n";
    for (int step = 0; step < 20; ++step) {
        const float x = float(step * 10);
        out << "4 16 " << x << " 0 0 " << x + 10 << " 0 0 " << x + 10 << " 0 20 " << x << " 0 20\n";
        out << "3 16 " << x << " 0 0 " << x + 10 << " -8 0 " << x + 10 << " 0 0\n";
        out << "2 24 " << x << " 0 0 " << x + 10 << " 0 0\n";
        // The first two points are the line itself; the last two are its control points, ten units
        // to either side of it.
        out << "5 24 " << x << " 0 0 " << x << " 0 20 " << x + 10 << " 0 0 " << x - 10 << " 0 0\n";
    }
    return out.str();
}

const Library& library()
{
    static const Library made = [] {
        Library lib;
        lib.config = "0 !COLOUR Black CODE 0 VALUE #05131D EDGE #595959\n"
                     "0 !COLOUR Red CODE 4 VALUE #C91A09 EDGE #333333\n"
                     "0 !COLOUR Edge CODE 24 VALUE #7F7F7F EDGE #333333\n";
        std::ostringstream model;
        model << "0 Generated model\n0 BFC CERTIFY CCW\n";
        // Parts stand 40 to a row, unrotated, in alternating colours. Part 85 gets colour 4, x = 5
        // * 220 = 1100 and y = 2 * 24 = 48.
        for (int i = 0; i < PARTS; ++i) {
            lib.names.push_back("p" + std::to_string(i) + ".dat");
            lib.parts.push_back(part(i));
            lib.bytes += lib.parts.back().size();
            model << "1 " << (i % 2 ? 4 : 0) << " " << (i % 40) * 220 << " " << (i / 40) * 24
                  << " 0 1 0 0 0 1 0 0 0 1 " << lib.names.back() << "\n";
        }
        lib.model = model.str();
        lib.bytes += lib.model.size();
        return lib;
    }();
    return made;
}

// The benchmark library may call this function several times while it settles the number of
// iterations, so each call sets up its own display and provider and takes them down again. Only
// the generated text is kept between calls.
void LDrawImport(benchmark::State& state)
{
    quarn::graphics::Display::setInstance(new quarn::graphics::NullDisplay);
    const Library& lib = library();
    quarn::assets::providers::VirtualAssetProviderRefPtr provider(new quarn::assets::providers::VirtualAssetProvider);
    // The provider is given bare pointers into lib. They stay valid because the library is static
    // and no longer changes once it is made.
    provider->addBuffer("ldconfig.ldr", lib.config.data(), std::uint32_t(lib.config.size()));
    for (std::size_t i = 0; i < lib.parts.size(); ++i)
        provider->addBuffer(lib.names[i], lib.parts[i].data(), std::uint32_t(lib.parts[i].size()));
    quarn::assets::AssetManager::instanceMutable().registerProvider(quarn::assets::AssetProviderRefPtr(provider.get()));
    std::int64_t faces = 0;
    for (auto _ : state) {
        // Every part is read again, as by the first import of a process.
        quarn::import::LDrawImporter::clearLibrary();
        std::istringstream in(lib.model);
        quarn::scene::SceneRefPtr scene(new quarn::scene::Scene);
        quarn::import::LDrawImporter importer;
        // A failed import leaves the loop with break, not return, so that the clean-up below still
        // runs.
        if (!importer.importStream(in, *scene)) {
            state.SkipWithError("not read");
            break;
        }
        auto* mesh = dynamic_cast<quarn::objects::Mesh*>(scene->getVisual());
        // Three indices make a face, so a sub-mesh with 360 indices adds 120. The sum runs over
        // all iterations.
        for (const auto& subMesh : mesh->getSubMeshes())
            faces += subMesh->getIndexBuffer()->getIndexCount() / 3;
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(lib.bytes));
    // faces is already the total of the run, so it is divided by the time alone, whereas the bytes
    // above are first multiplied by the iterations.
    state.counters["faces/s"] = benchmark::Counter(double(faces), benchmark::Counter::kIsRate);
    quarn::import::LDrawImporter::clearLibrary();
    quarn::assets::AssetManager::instanceMutable().unregisterAllProviders();
    quarn::graphics::Display::destroyDisplay();
}
BENCHMARK(LDrawImport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
