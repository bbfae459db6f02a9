/*
 * Runs small Lua snippets against a state that carries the exported interface and checks their
 * results or error texts from C++. The snippets of one test share that state's globals, so a later
 * line often reads what an earlier one stored, such as f and message after a refused load. Chunks
 * come either from the asset texts listed in the fixture or from real files in scratch
 * directories. Tests of the second kind register a user data directory before loading, which
 * TearDown clears again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "quarn/io/parseexception.h"
#include "quarn/logic/script.h"
#include "quarn/modules/lua/luaexport.h"
#include "tests/quarn/modules/lua/luafixture.h"
#include "tests/support/logcapture.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::lua::test {
namespace {

class LuaExportTest : public LuaFixture
{
protected:
    std::vector<std::pair<std::string, std::string>> assets() const override
    {
        return {{"mods/util.lua", "local M = {}\nfunction M.twice(x) return 2 * x end\nreturn M\n"},
                {"mods/broken.lua", "local x =\n"},
                {"scripts/syntax.lua", "x = 1\ny = 2\nz = = 3\n"},
                {"scripts/values.lua", "return 1, 'two'\n"},
                {"scripts/source.lub", "function answer() return 42 end\n"}};
    }
    // The directory is set without naming a Lua state, so it is not tied to the one torn down
    // here. Clearing it keeps a scratch path from reaching the next test.
    void TearDown() override
    {
        setUserDataDirectory(std::string());
        LuaFixture::TearDown();
    }
};

TEST_F(LuaExportTest, NamespacesResolveTypesOnEveryAccess)
{
    EXPECT_EQ(number("quarn.luatest.Widget('a', 3).count"), 3);
    EXPECT_TRUE(truth("quarn.luatest ~= quarn.luatest")) << "every step makes a new table";
    // The namespace tables on both sides differ, yet the type reached through them must compare
    // equal.
    EXPECT_TRUE(truth("quarn.luatest.Widget == quarn.luatest.Widget"));
    EXPECT_TRUE(contains(failure("local x = quarn.luatest.Nothing"), "Unknown type 'quarn::luatest::Nothing'!"));
    EXPECT_TRUE(contains(failure("local x = quarn[string.rep('n', 300)]"), "Type name too long!"));
    EXPECT_TRUE(contains(failure("local x = quarn[true]"), "bad argument #2"));
    run("makeNamespaceGlobal('quarn::luatest')");
    EXPECT_EQ(number("Widget('b', 4).count"), 4);
    EXPECT_EQ(lua_gettop(state()), 0);
}

TEST_F(LuaExportTest, ASecondExportChangesNothing)
{
    // One value is added and one exported function removed. A second export that rebuilt the
    // tables would lose the marker or bring print back.
    run("quarn.marker = 1; print = nil");
    exportLuaInterface(state());
    EXPECT_EQ(number("quarn.marker"), 1);
    EXPECT_TRUE(truth("print == nil"));
    EXPECT_EQ(lua_gettop(state()), 0);
}

TEST_F(LuaExportTest, PrintLogsOneInfoLine)
{
    quarn::test::LogCapture log;
    run("print('a', 1, nil)");
    EXPECT_TRUE(log.contains("[luaexport] a\t1\tnil")) << log.text();
    // The replacement tostring is found because print looks it up when called. It stays in the
    // globals, so this check has to come last.
    EXPECT_TRUE(contains(failure("tostring = function() return {} end; print(1)"),
                         "'tostring' must return a string to 'print'"));
}

TEST_F(LuaExportTest, TheGlobalsNameThePlatform)
{
    EXPECT_EQ(text("QUARN_PLATFORM"), "QUARN_PLATFORM_LINUX");
    EXPECT_EQ(text("QUARN_COMPILER"), "QUARN_COMPILER_GCC");
    EXPECT_FALSE(truth("QUARN_DEBUG"));
    EXPECT_TRUE(truth("QUARN_STATIC"));
    EXPECT_FALSE(text("QUARN_EXECUTABLE_PATH").empty());
    EXPECT_TRUE(truth("type(quarn.luaMessaging) == 'userdata'"));
}

TEST_F(LuaExportTest, ChunksAndModulesComeFromAssets)
{
    EXPECT_EQ(number("loadfile('mods/util.lua')().twice(4)"), 8);
    // The chunk returns 1 and 'two'; taking the second result shows that dofile passes on more
    // than the first.
    EXPECT_EQ(text("select(2, dofile('scripts/values.lua'))"), "two");
    EXPECT_EQ(number("require('mods.util').twice(5)"), 10);
    // The leading newline and tab are how require lists the reason of each loader that found
    // nothing, so a missing asset is a reason in that list and not an error of its own.
    EXPECT_TRUE(contains(failure("require('mods.none')"), "\n\tLua asset not found: mods/none.lua"));
    // A module that is found but does not parse ends the search with its own position.
    EXPECT_TRUE(contains(failure("require('mods.broken')"), "mods/broken.lua:2:"));
    EXPECT_EQ(number("require('mods.util').twice(1)"), 2) << "the state stays usable after a failed require";
    run("f, message = loadfile('nowhere/none.lua')");
    EXPECT_TRUE(truth("f == nil"));
    EXPECT_TRUE(contains(text("message"), "cannot open nowhere/none.lua"));
}

TEST_F(LuaExportTest, SyntaxErrorsNameTheAssetAndLine)
{
    try {
        quarn::logic::ScriptRefPtr script(quarn::logic::Script::loadFromFile("scripts/syntax.lua"));
        FAIL() << "no exception";
    } catch (const quarn::io::ParseException& e) {
        EXPECT_EQ(e.getFileName(), "scripts/syntax.lua");
        EXPECT_EQ(e.getLineNumber(), 3);
    }
    quarn::logic::ScriptRefPtr lub(quarn::logic::Script::loadFromFile("scripts/source.lub"));
    EXPECT_NE(dynamic_cast<LuaScript*>(lub.get()), nullptr) << "lub files are Lua scripts";
    EXPECT_EQ(lub->call("answer", {}).getValue<double>(), 42) << "a lub file holding source loads";
}

TEST_F(LuaExportTest, ScriptsGetARestrictedLibrarySet)
{
    // The dotted names index os, debug and package, so these tables must exist even though the
    // listed members are gone.
    const char* absent[] = {"io", "os.execute", "os.getenv", "os.exit", "os.remove", "debug.getinfo",
                            "debug.sethook", "package.loadlib"};
    for (const char* name : absent)
        EXPECT_TRUE(truth(std::string(name) + " == nil")) << name;
    const char* present[] = {"os.time", "os.clock", "os.date", "os.difftime", "debug.traceback", "string.format"};
    for (const char* name : present)
        EXPECT_TRUE(truth(std::string(name) + " ~= nil")) << name;
    EXPECT_EQ(text("package.cpath"), "");
    EXPECT_EQ(number("#package.loaders"), 3) << "preload, assets, Lua files";
    // require returns what package.loaded holds, so a full library left there would bring the
    // removed functions back through require('os').
    EXPECT_TRUE(truth("package.loaded.os == os and package.loaded.debug == debug"));
}

TEST_F(LuaExportTest, FilesAreReadOnlyBelowTheScriptFolders)
{
    const std::filesystem::path outside = quarn::test::freshScratchDirectory("lua_outside");
    quarn::test::writeFile(outside / "secret.lua", "return 'secret'\n");
    const std::filesystem::path userData = quarn::test::freshScratchDirectory("lua_userdata");
    quarn::test::writeFile(userData / "saved.lua", "return 'saved'\n");
    quarn::test::writeFile(userData / "lib" / "mod.lua", "return 'module'\n");
    setUserDataDirectory(userData.string());

    EXPECT_EQ(text("dofile('" + (userData / "saved.lua").string() + "')"), "saved");
    run("f, message = loadfile('" + (outside / "secret.lua").string() + "')");
    EXPECT_TRUE(truth("f == nil"));
    EXPECT_TRUE(contains(text("message"), "outside the script folders"));
    // This path starts with the permitted folder but climbs out of it through the parent
    // directory, so comparing the text of the paths would not be enough to refuse it.
    EXPECT_TRUE(contains(failure("dofile('" + (userData / ".." / outside.filename() / "secret.lua").string() + "')"),
                         "outside the script folders"));
    // Without a name the standard loadfile reads from standard input; here it must give a message
    // instead.
    run("f, message = loadfile()");
    EXPECT_TRUE(contains(text("message"), "loadfile needs a file name"));

    // The forbidden pattern comes first. Its file exists but is reported as not found, and the
    // search for mod still goes on to the second pattern.
    run("package.path = '" + (outside / "?.lua").string() + ";" + (userData / "lib" / "?.lua").string() + "'");
    EXPECT_TRUE(contains(failure("require('secret')"), "no file '" + (outside / "secret.lua").string() + "'"));
    EXPECT_EQ(text("require('mod')"), "module");
    std::filesystem::remove_all(outside);
    std::filesystem::remove_all(userData);
}

TEST_F(LuaExportTest, PrecompiledChunksAreRefusedEverywhere)
{
    run("bytes = string.dump(function() return 1 end)");
    run("f, message = loadstring(bytes)");
    EXPECT_TRUE(truth("f == nil"));
    EXPECT_TRUE(contains(text("message"), "precompiled chunks are not accepted"));
    // load calls its reader until it returns nil, so the done flag hands over the bytes once and
    // then ends the chunk.
    run("local done = false; f, message = load(function() if done then return nil end done = true return bytes end)");
    EXPECT_TRUE(truth("f == nil"));
    EXPECT_EQ(number("loadstring('return 5')()"), 5) << "source still loads";

    const std::filesystem::path userData = quarn::test::freshScratchDirectory("lua_bytecode");
    setUserDataDirectory(userData.string());
    // Bytecode contains zero bytes, so the string is copied with its length, and before the pop,
    // after which Lua may free it.
    lua_getfield(state(), LUA_GLOBALSINDEX, "bytes");
    std::size_t length = 0;
    const char* data = lua_tolstring(state(), -1, &length);
    const std::string bytes(data, length);
    lua_pop(state(), 1);
    quarn::test::writeFile(userData / "compiled.lua", bytes);
    // Lua skips a first line that starts with a hash sign when it loads a file, so the check must
    // also look at what follows that line.
    quarn::test::writeFile(userData / "shebang.lua", "#!/usr/bin/lua\n" + bytes);
    for (const char* file : {"compiled.lua", "shebang.lua"}) {
        run("f, message = loadfile('" + (userData / file).string() + "')");
        EXPECT_TRUE(contains(text("message"), "precompiled chunks are not accepted")) << file;
    }
    run("package.path = '" + (userData / "?.lua").string() + "'");
    EXPECT_TRUE(contains(failure("require('compiled')"), "precompiled chunks are not accepted"));

    LuaScriptRefPtr script(new LuaScript);
    EXPECT_THROW(script->loadString(bytes, "compiled.lub"), quarn::io::ParseException);
    std::filesystem::remove_all(userData);
}

TEST_F(LuaExportTest, RegisterMessageHandlerNeedsThreeArguments)
{
    EXPECT_TRUE(contains(failure("registerMessageHandler('/a', 'b')"), "'registerMessageHandler' missing parameters"));
    EXPECT_TRUE(contains(failure("registerMessageHandler({}, 'b', print)"), "bad argument #1"));
}

TEST_F(LuaExportTest, PairsHonoursPairsMetamethods)
{
    run("n = 0; for k, v in pairs({a = 1, b = 2}) do n = n + v end");
    EXPECT_EQ(number("n"), 3);
    // Lua 5.1 itself ignores __pairs. The second argument of pairs arrives as extra, and the
    // iterator steps from 0 to 1, 2 and 3 giving 5 each time, which makes 15.
    run("t = setmetatable({}, {__pairs = function(t, extra) return function(_, i) if i < 3 then return i + 1, extra end end, t, 0 end})");
    run("n = 0; for i, v in pairs(t, 5) do n = n + v end");
    EXPECT_EQ(number("n"), 15);
    EXPECT_TRUE(contains(failure("pairs()"), "bad argument #1"));
}

} // namespace
} // namespace quarn::lua::test
