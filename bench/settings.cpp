// Reading a setting through the four layers of a running level, against one
// std::map find; writing one with the game's five settings handlers
// listening, against one std::map assignment.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "apps/pebblewick/settings/audiosettings.h"
#include "apps/pebblewick/settings/displaysettings.h"
#include "apps/pebblewick/settings/inputsettings.h"
#include "apps/pebblewick/settings/recordsettings.h"
#include "apps/pebblewick/settings/rendersettings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "bench/ratioreporter.h"

namespace {

using quarn::pebblewick::settings::SettingsRegistry;

// About as many keys per layer as the game's files hold.
constexpr int KEYS_PER_LAYER = 200;
const char* const LAYERS[] = {"defaults", "options", "commandline", "level"};

std::string keyName(int layer, int index)
{
    return "section" + std::to_string(index % 10) + ".key" + std::to_string(layer) + "_" + std::to_string(index);
}

void fill(SettingsRegistry& registry)
{
    for (int layer = 0; layer < 4; ++layer) {
        registry.pushLayer(LAYERS[layer]);
        for (int i = 0; i < KEYS_PER_LAYER; ++i)
            registry.setValue(keyName(layer, i), "value");
    }
}

std::vector<std::string> bottomKeys()
{
    std::vector<std::string> keys;
    for (int i = 0; i < KEYS_PER_LAYER; i += 7)
        keys.push_back(keyName(0, i));
    return keys;
}

void StdMapFind(benchmark::State& state)
{
    std::map<std::string, std::string> map;
    for (int i = 0; i < KEYS_PER_LAYER; ++i)
        map[keyName(0, i)] = "value";
    const std::vector<std::string> keys = bottomKeys();
    std::size_t next = 0;
    for (auto _ : state) {
        auto found = map.find(keys[next]);
        benchmark::DoNotOptimize(found->second);
        next = (next + 1) % keys.size();
    }
}

// The key lies in the bottom layer: every layer above is searched first.
void GetValueFourLayers(benchmark::State& state)
{
    SettingsRegistry registry;
    fill(registry);
    const std::vector<std::string> keys = bottomKeys();
    std::size_t next = 0;
    for (auto _ : state) {
        std::string value = registry.getValue(keys[next]);
        benchmark::DoNotOptimize(value);
        next = (next + 1) % keys.size();
    }
}

void StdMapAssign(benchmark::State& state)
{
    std::map<std::string, std::string> map;
    for (int i = 0; i < KEYS_PER_LAYER; ++i)
        map[keyName(3, i)] = "value";
    const std::string key = "display.width";
    const std::string values[] = {"640", "800"};
    int next = 0;
    for (auto _ : state) {
        map[key] = values[next];
        next ^= 1;
    }
}

// A width change: the display settings rebuild their mode, the other four
// handlers look at the key and pass.
void SetValueFiveHandlers(benchmark::State& state)
{
    using namespace quarn::pebblewick::settings;
    SettingsRegistry registry;
    AudioSettings audio(registry);
    DisplaySettings display(registry);
    InputSettings input(registry);
    RecordSettings record(registry);
    RenderSettings render(registry);
    for (SettingsHandler* handler : std::vector<SettingsHandler*>{&audio, &display, &input, &record, &render})
        registry.addListener(handler);
    fill(registry);
    const std::string key = "display.width";
    const std::string values[] = {"640", "800"};
    int next = 0;
    for (auto _ : state) {
        registry.setValue(key, values[next]);
        next ^= 1;
    }
    benchmark::DoNotOptimize(display.getDisplayMode().width);
}

BENCHMARK(StdMapFind);
BENCHMARK(GetValueFourLayers);
BENCHMARK(StdMapAssign);
BENCHMARK(SetValueFiveHandlers);

} // namespace

int main(int argc, char** argv)
{
    return quarnbench::runWithRatios(argc, argv,
                                     {{"GetValueFourLayers", "StdMapFind"}, {"SetValueFiveHandlers", "StdMapAssign"}});
}
