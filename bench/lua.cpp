// The Lua binding against hand-written lua_CFunctions doing the same work
// on a plain userdata: a method call obj:add(x), a property get and set, and
// a constructor call. Each run makes CALLS calls from one Lua loop; the rate
// is calls/s, and "allocs" counts heap allocations (C++ and Lua) per call.
// Then the engine-to-Lua call with a 1 MB and a 10 MB live heap, with and
// without the full collection after every call.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <lua.hpp>

#include "quarn/modules/lua/luafunctionwrapper.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/modules/lua/luautility.h"
#include "tests/support/luatesttypes.h"

namespace {

// Shared by operator new and countingAlloc, so C++ and Lua allocations add up in one figure. It is
// constant-initialised, which matters because operator new can run in static constructors before
// main.
std::atomic<long long> s_allocations{0};

} // namespace

// Replaces the global operator for the whole program. The standard new[] forwards here, so arrays
// are counted as well.
void* operator new(std::size_t size)
{
    ++s_allocations;
    // malloc(0) may return null, which would look like a failed allocation, so an empty request
    // asks for one byte.
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
// The replaced new above takes its blocks from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept
{
    std::free(block);
}
// The compiler may choose this sized form for a delete expression, so it has to match the malloc
// above just as the unsized one does.
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
#pragma GCC diagnostic pop

namespace {

const int CALLS = std::getenv("QUARN_BENCH_SMOKE") ? 100 : 10000;

// The state's own allocator and its data, saved by Fixture. countingAlloc forwards to it, so it
// must be set before countingAlloc is installed.
lua_Alloc s_luaAlloc = nullptr;
void* s_luaAllocData = nullptr;

void* countingAlloc(void* data, void* block, std::size_t oldSize, std::size_t newSize)
{
    // Counts new blocks and growing ones. Shrinking and freeing, where newSize is 0, pass through
    // uncounted.
    if (newSize > oldSize)
        ++s_allocations;
    return s_luaAlloc(data, block, oldSize, newSize);
}

// The hand-written binding: a counter in a plain userdata.
struct Counter
{
    int count = 0;
};

int handAdd(lua_State* state)
{
    auto* counter = static_cast<Counter*>(luaL_checkudata(state, 1, "bench.Counter"));
    // The cast drops any fraction, so adding 1.9 adds 1. A wrong argument type leaves through a
    // Lua error instead of returning here.
    counter->count += static_cast<int>(luaL_checknumber(state, 2));
    lua_pushnumber(state, counter->count);
    return 1;
}

int handIndex(lua_State* state)
{
    auto* counter = static_cast<Counter*>(luaL_checkudata(state, 1, "bench.Counter"));
    const char* key = luaL_checkstring(state, 2);
    // Only the first letter is tested, which keeps the property path short: "count" is answered
    // here and "add" goes on to the metatable. A method whose name begins with c would never be
    // found.
    if (key[0] == 'c') {
        lua_pushnumber(state, counter->count);
        return 1;
    }
    lua_getmetatable(state, 1);
    lua_getfield(state, -1, key);
    return 1;
}

int handNewIndex(lua_State* state)
{
    auto* counter = static_cast<Counter*>(luaL_checkudata(state, 1, "bench.Counter"));
    // The value is the third argument; the key in the second is not read, so an assignment to any
    // field sets the count.
    counter->count = static_cast<int>(luaL_checknumber(state, 3));
    return 0;
}

int handNew(lua_State* state)
{
    // The name is checked but not kept, so that the call takes and converts the same arguments as
    // Widget('a', i).
    luaL_checkstring(state, 1);
    const int count = static_cast<int>(luaL_checknumber(state, 2));
    // Lua owns the memory and Counter has no destructor to run, so the metatable needs no __gc
    // entry. The metatable must already be registered under this name when the function is called.
    new (lua_newuserdata(state, sizeof(Counter))) Counter{count};
    luaL_getmetatable(state, "bench.Counter");
    lua_setmetatable(state, -2);
    return 1;
}

struct Fixture
{
    quarn::lua::LuaScriptRefPtr script;
    lua_State* state = nullptr;

    Fixture()
    {
        // The types have to be registered before the script runs, since its first line looks up
        // quarn.luatest.Widget.
        quarn::luatest::registerTypes();
        script = new quarn::lua::LuaScript;
        // The object and the count come in as locals, so the method and property loops pay for no
        // global lookup. Widget is made a global of its own so that constructB does one lookup per
        // call, as constructH does for newCounter.
        script->loadString("w = quarn.luatest.Widget('w', 0); Widget = quarn.luatest.Widget\n"
                           "function methodCall(o, n) for i = 1, n do o:add(1) end end\n"
                           "function propertyGet(o, n) local x for i = 1, n do x = o.count end end\n"
                           "function propertySet(o, n) for i = 1, n do o.count = i end end\n"
                           "function constructB(n) for i = 1, n do local o = Widget('a', i) end end\n"
                           "function constructH(n) for i = 1, n do local o = newCounter('a', i) end end\n",
                           "bench.lua");
        script->run();
        state = script->getState();
        static const luaL_Reg methods[] = {{"add", handAdd}, {"__index", handIndex}, {"__newindex", handNewIndex},
                                           {nullptr, nullptr}};
        luaL_newmetatable(state, "bench.Counter");
        // With a null name the functions go into the table on top of the stack, so one table
        // serves as metatable and as the method table that handIndex searches.
        luaL_register(state, nullptr, methods);
        lua_pop(state, 1);
        lua_register(state, "newCounter", handNew);
        // Calls newCounter('h', 0) and stores the result as the global h, the counterpart of the w
        // made by the script.
        lua_getfield(state, LUA_GLOBALSINDEX, "newCounter");
        lua_pushstring(state, "h");
        lua_pushnumber(state, 0);
        lua_call(state, 2, 1);
        lua_setfield(state, LUA_GLOBALSINDEX, "h");
        // Installed last, so the set-up is not counted. The data pointer stays the same because
        // countingAlloc hands it on to the saved allocator.
        s_luaAlloc = lua_getallocf(state, &s_luaAllocData);
        lua_setallocf(state, countingAlloc, s_luaAllocData);
    }
    ~Fixture()
    {
        // The destructor body runs before the script member is released, so the original allocator
        // is back in place by then.
        lua_setallocf(state, s_luaAlloc, s_luaAllocData);
    }
};

Fixture& fixture()
{
    // Constructed on first use, after main has started, and then shared by the benchmarks that go
    // through runLoop, which find w and h in the same state.
    static Fixture instance;
    return instance;
}

// Calls the Lua function with the object global (when given) and CALLS.
void runLoop(benchmark::State& state, const char* function, const char* object)
{
    lua_State* lua = fixture().state;
    long long allocations = 0;
    for (auto _ : state) {
        lua_getfield(lua, LUA_GLOBALSINDEX, function);
        int arguments = 1;
        if (object) {
            lua_getfield(lua, LUA_GLOBALSINDEX, object);
            arguments = 2;
        }
        lua_pushnumber(lua, CALLS);
        // Read after the arguments are pushed, so the difference covers the protected call alone.
        const long long before = s_allocations.load();
        if (lua_pcall(lua, arguments, 0, 0) != 0) {
            // The message belongs to Lua, so it is read before it is popped. The pop leaves the
            // stack as it was before the call.
            state.SkipWithError(lua_tostring(lua, -1));
            lua_pop(lua, 1);
            break;
        }
        allocations += s_allocations.load() - before;
    }
    // Clears the garbage of this run outside the timed loop, so that the next benchmark does not
    // pay for it.
    lua_gc(lua, LUA_GCCOLLECT, 0);
    state.SetItemsProcessed(state.iterations() * CALLS);
    // Total allocations over total calls: 200000 allocations in 10 iterations of 10000 calls give
    // 2.
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * CALLS));
}

void BM_MethodCall_Binding(benchmark::State& state) { runLoop(state, "methodCall", "w"); }
void BM_MethodCall_Hand(benchmark::State& state) { runLoop(state, "methodCall", "h"); }
void BM_PropertyGet_Binding(benchmark::State& state) { runLoop(state, "propertyGet", "w"); }
void BM_PropertyGet_Hand(benchmark::State& state) { runLoop(state, "propertyGet", "h"); }
void BM_PropertySet_Binding(benchmark::State& state) { runLoop(state, "propertySet", "w"); }
void BM_PropertySet_Hand(benchmark::State& state) { runLoop(state, "propertySet", "h"); }
// The constructor loops take only the count, so no object is named and lua_pcall gets one
// argument.
void BM_Constructor_Binding(benchmark::State& state) { runLoop(state, "constructB", nullptr); }
void BM_Constructor_Hand(benchmark::State& state) { runLoop(state, "constructH", nullptr); }

BENCHMARK(BM_MethodCall_Binding);
BENCHMARK(BM_MethodCall_Hand);
BENCHMARK(BM_PropertyGet_Binding);
BENCHMARK(BM_PropertyGet_Hand);
BENCHMARK(BM_PropertySet_Binding);
BENCHMARK(BM_PropertySet_Hand);
BENCHMARK(BM_Constructor_Binding);
BENCHMARK(BM_Constructor_Hand);

// An engine call into Lua (callLuaFunction) with a live heap of the given
// size in MB; the second argument switches the per-call collection.
void BM_EngineCall(benchmark::State& state)
{
    const bool smoke = std::getenv("QUARN_BENCH_SMOKE") != nullptr;
    const int megabytes = smoke ? 1 : static_cast<int>(state.range(0));
    // A script of its own keeps the live heap at the chosen size, apart from what the shared
    // fixture holds.
    quarn::lua::LuaScriptRefPtr script(new quarn::lua::LuaScript);
    // Each string ends in its index because Lua keeps equal strings only once; without it the
    // whole table would share a single string. 1024 strings of about 1000 bytes make roughly 1 MB.
    script->loadString("heap = {}\n"
                       "function fill(mb) for i = 1, mb * 1024 do heap[i] = string.rep('x', 1000) .. i end end\n"
                       "function step(x) return x + 1 end\n",
                       "engine.lua");
    quarn::reflect::Value size(static_cast<double>(megabytes));
    script->call("fill", {size});
    // Switched after the fill, so the setting under test applies to the timed calls.
    quarn::lua::setCollectAfterCalls(state.range(1) != 0);
    quarn::reflect::Value argument(1.0);
    quarn::reflect::Value result;
    for (auto _ : state) {
        quarn::lua::callLuaFunction("step", script->getState(), &argument, 1, &result);
        benchmark::DoNotOptimize(result);
    }
    // The setting is not tied to this script and would carry over into whatever runs next, so it
    // is put back on.
    quarn::lua::setCollectAfterCalls(true);
    state.counters["heap_kb"] = lua_gc(script->getState(), LUA_GCCOUNT, 0);
}
// Each pair is the heap size in MB and the collection switch, 0 for off and 1 for on.
BENCHMARK(BM_EngineCall)->Args({1, 0})->Args({1, 1})->Args({10, 0})->Args({10, 1})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
