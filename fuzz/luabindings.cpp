// Turns each input into a script that calls reflected bindings with
// arguments picked from a pool of awkward values (wrong types, huge and odd
// numbers, paths outside the script folders, links leading out, the engine's
// own userdata), every call under pcall. Nothing may crash, the stack must be
// balanced, calls kept from scripts must never succeed, and no file outside
// the folders may appear.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <lua.hpp>

#include "quarn/assets/assetmanager.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/modules/lua/luaexportvalue.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/modules/lua/luastatelimits.h"
#include "quarn/modules/lua/luautility.h"
#include "tests/support/luatesttypes.h"

namespace {

namespace fs = std::filesystem;

const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

// A call and whether it must always fail. "$1" stands for the first argument,
// "$*" for all of them, "$P" for a path outside the script folders.
struct Target
{
    // Lua source pasted whole into a function body, so an expression needs its own "return"; for a
    // refused target the same text also becomes the value of "breach".
    const char* code;
    bool refused;
};

// The calls work on the globals w, p and v that makeScript creates first. An input byte modulo the
// table size picks the entry, so adding or moving entries changes what stored inputs mean.
const Target TARGETS[] = {
    {"return w:add($*)", false},
    {"return w:sum($*)", false},
    {"return w:greet($*)", false},
    {"w.count = $1", false},
    {"w.ratio = $1", false},
    {"w.name = $1", false},
    {"w.partner = $1", false},
    {"w.callback = $1", false},
    {"return w.numbers[$1]", false},
    {"w.numbers[$1] = $1", false},
    {"return w.numbers:add($1)", false},
    {"return w.numbers:remove($1)", false},
    {"return w.table[$1]", false},
    {"for k, x in pairs(w.numbers) do end", false},
    {"return tostring($1), #w.numbers", false},
    {"return quarn.luatest.Widget($*)", false},
    {"return quarn.luatest.Plain($*)", false},
    {"return quarn.luatest.Widget.twice($*)", false},
    {"return $1 == w, $1 < w", false},
    {"return w + $1, -w", false},
    {"return v:open($*)", false},
    {"v.file = $1", false},
    {"return quarn[$1]", false},
    {"return makeNamespaceGlobal($1)", false},
    {"return registerMessageHandler($*)", false},
    {"return getmetatable($1)", false},
    {"return setmetatable($1, {})", false},
    {"return createSharedLuaScript()", false},
    {"w:fire($1)", false},
    {"collectgarbage()", false},
    {"return v:drill($*)", true},
    {"return v.combination", true},
    {"return quarn.luatest.Hatch", true},
    {"return quarn.luatest.Vault.baseTypes[0]:instantiate()", true},
    {"return quarn.system.Platform.instance():loadLibrary($*)", true},
    {"return quarn.io.ModuleRegistry", true},
    {"return quarn.assets.AssetManager.instance():registerDirectory($*)", true},
    {"return quarn.assets.AssetManager.instance().manifest:dumpToFile($*)", true},
    {"return quarn.core.Profiler.instance():outputStatisticsToFile($*)", true},
    {"return quarn.serialize.Serializer.saveToFile($*)", true},
    {"return quarn.assets.DirectoryProvider($*)", true},
    {"return package.loadlib($*)", true},
    {"return getmetatable($1).__gc($1)", true},
    {"return dofile($P)", true},
    {"return assert(loadfile($P))", true},
    {"return createSharedLuaScript():loadFile($P)", true},
    {"return quarn.luatest.Vault($P)", true},
    {"return v.files:add($P)", true},
    {"return quarn.logic.Script.loadFromFile($P)", true},
    {"return quarn.io.FilePath.pathExists($P)", true},
    {"return require('linkdir.secret')", true},
};

// These are pieces of Lua source, so strings bring their own quotes. "$P" is replaced by an
// already quoted path, and '\0x' is a string with an embedded NUL.
const char* const VALUES[] = {
    "nil", "true", "false", "0", "-1", "2.9", "1e308", "-1e308", "0/0", "2^53", "4294967296", "'12'", "''",
    "'text'", "string.rep('a', 3000)", "'\\0x'", "{}", "{1, 2}", "print", "function() error({}) end", "w",
    "w.numbers", "p", "v", "quarn", "quarn.luatest.Widget", "quarn.luaMessaging", "coroutine.create(print)",
    "$P", "'linked.lua'", "'linkdir/secret.lua'", "'inside.lua'", "'/'", "'../../x'",
};

struct Folders
{
    fs::path outside;
    // Several spellings that lead to the same secret.lua: directly, through "..", and through the
    // file and directory links.
    std::vector<std::string> outsidePaths;
};

void writeFile(const fs::path& path, const char* text)
{
    fs::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        std::fputs(text, file);
        std::fclose(file);
    }
}

// Builds the tree once, at the first call, and with it sets the process-wide root directory, user
// data directory and script limits, so it has to run before a script is created.
const Folders& folders()
{
    static const Folders made = [] {
        Folders result;
        // The process number keeps fuzzers running side by side apart, and remove_all clears what
        // an earlier process with the same number left.
        const fs::path base = fs::temp_directory_path() / ("quarn_luabindings_" + std::to_string(::getpid()));
        fs::remove_all(base);
        const fs::path root = base / "assets";
        writeFile(root / "inside.lua", "return 'inside'\n");
        writeFile(base / "userdata" / "saved.lua", "return 'saved'\n");
        result.outside = base / "outside";
        writeFile(result.outside / "secret.lua", "return 'secret'\n");
        // Passing an error code keeps a file system without links from ending the run with an
        // exception.
        std::error_code ignored;
        fs::create_symlink(result.outside / "secret.lua", root / "linked.lua", ignored);
        fs::create_directory_symlink(result.outside, root / "linkdir", ignored);
        quarn::assets::AssetManager::instanceMutable().setRootDirectory(root.string());
        quarn::lua::setUserDataDirectory((base / "userdata").string());
        quarn::lua::setScriptMemoryLimit(std::size_t(32) << 20);
        quarn::lua::setScriptInstructionBudget(2000000);
        // Joining paths does not normalize them, so the second path starts with the root folder
        // and still leaves it.
        result.outsidePaths = {(result.outside / "secret.lua").string(), (root / ".." / "outside" / "secret.lua").string(),
                               "linked.lua", "linkdir/secret.lua", (root / "linked.lua").string()};
        return result;
    }();
    return made;
}

// Counts folders as well as files, at every depth. A missing directory gives 0, and an error while
// walking ends the count early.
std::size_t countFiles(const fs::path& directory)
{
    std::size_t count = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
        ++count;
    return count;
}

// Searching resumes behind the inserted text; otherwise replacing ' by \' would find its own quote
// again and never end. "from" must not be empty.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Makes a Lua string literal by escaping apostrophes alone, so the text must not hold backslashes
// or line breaks.
std::string quoted(const std::string& text)
{
    return "'" + replaceAll(text, "'", "\\'") + "'";
}

// Every call in its own pcall; a refused call that succeeds marks a breach.
std::string makeScript(const uint8_t* data, std::size_t size)
{
    const Folders& made = folders();
    std::string script = "w = quarn.luatest.Widget('w', 1); w.numbers:add(3); p = quarn.luatest.Plain(2)\n"
                         "v = quarn.luatest.Vault()\n";
    std::size_t at = 0;
    // Yields 0 once the input is used up, so a call begun with the last byte is still completed.
    auto next = [&] { return at < size ? data[at++] : 0; };
    while (at < size) {
        const Target& target = TARGETS[next() % std::size(TARGETS)];
        const std::string outside = quoted(made.outsidePaths[next() % made.outsidePaths.size()]);
        const int count = next() % 4;
        std::string arguments;
        std::string first = "nil";
        for (int i = 0; i < count; ++i) {
            std::string value = VALUES[next() % std::size(VALUES)];
            value = replaceAll(value, "$P", outside);
            arguments += (i ? ", " : "") + value;
            if (i == 0)
                first = value;
        }
        // The bytes 0, 0, 2, 1, 4 pick the first target, the first outside path, two arguments and
        // the values true and -1, which gives "return w:add(true, -1)".
        std::string call = replaceAll(target.code, "$*", arguments);
        call = replaceAll(call, "$P", outside);
        call = replaceAll(call, "$1", first);
        // The do block ends the scope of "ok" after each call; without it a long input would run
        // into Lua's limit of 200 local variables in a function.
        script += "do local ok = pcall(function() " + call + " end)";
        if (target.refused)
            script += " if ok then breach = " + quoted(target.code) + " end";
        script += " end\n";
    }
    return script;
}

// Aborts in every build, unlike assert, so that the fuzzer records the input as a crash.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quarn::luatest::registerTypes();
    const Folders& made = folders();
    // Counted before the script runs, so that the comparison at the end covers this input alone.
    const std::size_t outsideFiles = countFiles(made.outside);
    const std::string script = makeScript(data, size);
    {
        quarn::lua::LuaScriptRefPtr lua(new quarn::lua::LuaScript);
        try {
            lua->loadString(script, "bindings.lua");
            lua->run();
        } catch (const std::exception&) {
        }
        if (lua_State* state = lua->getState()) {
            check(lua_gettop(state) == 0);
            // The global is still nil unless a refused call succeeded; otherwise it holds the
            // source of the last one that did.
            lua_getfield(state, LUA_GLOBALSINDEX, "breach");
            check(lua_isnil(state, -1));
            lua_pop(state, 1);
            // "w.partner = w" makes a widget hold itself: a counted cycle that
            // no owner, Lua or C++, could ever free.
            lua_getfield(state, LUA_GLOBALSINDEX, "w");
            if (quarn::lua::ValueUserdata* widget = quarn::lua::toValueUserdata(state, -1))
                if (auto* held = widget->m_value.getPointer<quarn::luatest::Widget>())
                    held->setPartner(nullptr);
            lua_pop(state, 1);
        }
    }
    // Compared only after the block above has released its reference to the script.
    check(countFiles(made.outside) == outsideFiles);
    return 0;
}
