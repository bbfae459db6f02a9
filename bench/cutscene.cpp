// A Lua cutscene of 1,000 scripting calls up to its first scheduled task,
// against the same calls made through reflection from C++. Goals: the Lua
// cutscene within one 16.7 ms frame; at most 3x the reflected calls.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <lua.hpp>

#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenariolevel.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "bench/ratioreporter.h"
#include "quarn/core/logger.h"
#include "quarn/modules/lua/luaexportvalue.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/propertysetter.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

namespace {

using quarn::core::RefPtr;
using quarn::pebblewick::Scenario;
using quarn::pebblewick::Scheduler;

// Drives one Scenario with the same sequence of steps in two ways, from a generated Lua script and
// through reflected methods, and reports the ratio of the two. BenchLevel supplies the clock and
// the scheduler, and Bench ties a director to it. Both loops issue the steps, then call
// firstStepAndReset, so an iteration starts with an empty scheduler at time zero. The two
// sequences must stay alike, or the ratio compares different work.
constexpr int CALLS = 1000;

// The least a director needs from its level. Nothing here advances the clock, so it stays at 0
// during the whole run.
class BenchLevel : public quarn::pebblewick::ScenarioLevel
{
public:
    // The scheduler's clock function captures this object's address, so a BenchLevel must not be
    // copied or moved. The clock is declared before the scheduler and is thus set first.
    BenchLevel() : scheduler(new Scheduler([this]() { return clock; })) {}
    double getDirectorClock() override { return clock; }
    Scheduler* getDirectorScheduler() override { return scheduler.get(); }

    double clock = 0.0;
    RefPtr<Scheduler> scheduler;
};

// Four kinds of call, in turn, with the clock moved every fourth: a step
// with two names, one with a name and a flag, one with a number, a colour.
std::string cutsceneCode()
{
    std::string code = "local Color = quarn.graphics.Color\n";
    for (int i = 0; i < CALLS; ++i) {
        switch (i % 4) {
        // The time for the three calls that follow: i = 400 writes "100 * 0.25", which is 25
        // seconds. The last group, at i = 996, gets 62.25.
        case 0: code += "director.time = " + std::to_string(i / 4) + " * 0.25\n"; break;
        case 1: code += "director:actorLookAt('pellix', 'lamp')\n"; break;
        case 2: code += "director:showEntity('lamp', false)\n"; break;
        default: code += "director:setTimeFactor(0.5)\n"; break;
        }
    }
    return code;
}

struct Bench
{
    Bench()
    {
        quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
        // The director is given the level's address, so the level is declared first and outlives
        // it.
        director = new Scenario(&level);
    }
    // Up to the first scheduled step, then everything goes for the next run.
    void firstStepAndReset()
    {
        director->pollTasks();
        // Clearing comes after the poll, which needs the scheduled steps. Without it the steps of
        // earlier iterations would pile up and later ones would take longer.
        director->clearScheduler(false);
        director->setTime(0.0);
    }

    BenchLevel level;
    RefPtr<Scenario> director;
};

void BM_LuaCutscene(benchmark::State& state)
{
    Bench bench;
    RefPtr<quarn::lua::LuaScript> script(new quarn::lua::LuaScript);
    // Loaded once, outside the loop, so building and loading the text is not timed, only running
    // it.
    script->loadString(cutsceneCode(), "cutscenes.bench");
    quarn::lua::pushValue(script->getState(), quarn::reflect::Value(bench.director.get()), nullptr, false);
    // Takes the value just pushed off the Lua stack and binds it to the name that the generated
    // lines use.
    lua_setglobal(script->getState(), "director");
    for (auto _ : state) {
        script->run();
        bench.firstStepAndReset();
    }
}

void BM_ReflectedCutscene(benchmark::State& state)
{
    Bench bench;
    quarn::reflect::Type* type = quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::pebblewick::Scenario");
    // The lookup goes by the registered name and gives null if the type is unknown; the benchmark
    // then ends with an error instead of a figure.
    if (!type) {
        state.SkipWithError("the director is not registered");
        return;
    }
    // Methods and property are looked up once, so the loop times the calls and not the search by
    // name.
    const quarn::reflect::Method* lookAt = type->findOwnMethod("actorLookAt");
    const quarn::reflect::Method* show = type->findOwnMethod("showEntity");
    const quarn::reflect::Method* factor = type->findOwnMethod("setTimeFactor");
    const quarn::reflect::Property* time = type->findOwnProperty("time");
    const quarn::reflect::Value object(bench.director.get());
    for (auto _ : state) {
        for (int i = 0; i < CALLS; ++i) {
            quarn::reflect::Value result;
            switch (i % 4) {
            // Integer division first, as in the script's text: i = 8 gives 2 * 0.25 = 0.5.
            case 0: time->setter()->set(object, quarn::reflect::Value((i / 4) * 0.25)); break;
            case 1: {
                // The strings and values are built anew for each call, so their cost is part of
                // the reflected figure.
                const quarn::reflect::Value arguments[] = {quarn::reflect::Value(std::string("pellix")),
                                                           quarn::reflect::Value(std::string("lamp"))};
                lookAt->invoke(result, object, arguments, 2);
                break;
            }
            case 2: {
                const quarn::reflect::Value arguments[] = {quarn::reflect::Value(std::string("lamp")),
                                                           quarn::reflect::Value(false)};
                show->invoke(result, object, arguments, 2);
                break;
            }
            default: {
                const quarn::reflect::Value argument(0.5);
                factor->invoke(result, object, &argument, 1);
                break;
            }
            }
        }
        bench.firstStepAndReset();
    }
}

BENCHMARK(BM_LuaCutscene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReflectedCutscene)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The first name is measured against the second. Both must match the registered function names
    // exactly.
    quarnbench::RatioReporter reporter(quarnbench::RatioPairs{{"BM_LuaCutscene", "BM_ReflectedCutscene"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
