// Showing an object in the property panel: an object of 200 mixed
// properties (floats, ints, bools, texts) against one of 20 of the same mix
// (linear when the ratio stays near 10; the goal is under 20 ms for 200).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ratioreporter.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/modules/gui/propertypanel/propertypanel.h"
#include "quarn/reflect/reflector.h"
#include "tests/support/bufferdisplay.h"

namespace {

using namespace quarn::gui;

// Plain memory buffers, so that visuals really build.
using BufferDisplay = quarn::test::BufferDisplay<>;

// Many property names sharing four members, one of each kind per group.
template <int N>
struct Mixed
{
    float f = 1.5f;
    int i = 2;
    bool b = true;
    std::string s = "text";

    static void reflect()
    {
        quarn::reflect::Reflector<Mixed> reflector("quarn::bench::Mixed" + std::to_string(N));
        for (int k = 0; k < N / 4; ++k) {
            const std::string suffix = std::to_string(k);
            reflector.property("f" + suffix, &Mixed::f)
                .property("i" + suffix, &Mixed::i)
                .property("b" + suffix, &Mixed::b)
                .property("s" + suffix, &Mixed::s);
        }
    }
};

template <int N>
void showObject(benchmark::State& state)
{
    static const bool done = [] {
        quarn::graphics::Display::setInstance(new BufferDisplay);
        Mixed<N>::reflect();
        return true;
    }();
    (void)done;
    PropertyPanelRefPtr panel = new PropertyPanel;
    panel->setWindowModel(WindowModel::create("PropertyPanel", u"PropertyPanel", 300, 400, 0, 0));
    Mixed<N> object;
    for (auto _ : state)
        panel->setObject(quarn::reflect::Value(&object), false);
    state.SetItemsProcessed(state.iterations() * N);
}

void BM_AnchorShow20(benchmark::State& state) { showObject<20>(state); }
void BM_Show200(benchmark::State& state) { showObject<200>(state); }

BENCHMARK(BM_AnchorShow20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Show200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    quarnbench::RatioReporter reporter(quarnbench::RatioPairs{{"BM_Show200", "BM_AnchorShow20"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
