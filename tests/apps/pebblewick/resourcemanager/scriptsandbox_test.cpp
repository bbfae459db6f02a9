/*
 * Runs small Lua snippets through the game's own loading path and checks what they can reach. Each
 * test gets a fresh folder tree, a provider mounted on its asset root, and tight limits on memory
 * and instructions. A snippet is written into the root as a file, loaded through a
 * LevelResourceProvider and run, and the text of whatever it throws becomes the result. The first
 * test is a table of attempts that must be refused with a given message; the second runs what the
 * game itself needs. Asset manager and script state are shared by the process, so teardown has to
 * put both back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <new>
#include <set>
#include <string>

#include "apps/pebblewick/resourcemanager/levelresourceprovider.h"
#include "apps/pebblewick/resourcemanager/luascriptresource.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "tests/support/scratchdirectory.h"

namespace {

namespace fs = std::filesystem;
using quarn::pebblewick::LevelResourceProvider;
using quarn::pebblewick::LuaScriptResource;

// Scripts as the game runs them: assets below a root of their own, a user
// data folder, and a folder outside both that holds a secret and must stay
// as it is. Links inside the root lead outside.
class ScriptSandboxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_base = quarn::test::freshScratchDirectory("scriptsandbox");
        m_root = m_base / "assets";
        m_userData = m_base / "userdata";
        m_outside = m_base / "outside";
        // The second test asserts the global set here, which shows that pebblewick.lua has run in
        // the state before a level script does.
        quarn::test::writeFile(m_root / "pebblewick.lua", "gameModule = true\n");
        quarn::test::writeFile(m_root / "levels" / "helper.lua", "return 'helper'\n");
        quarn::test::writeFile(m_userData / "saved.lua", "return 'saved'\n");
        quarn::test::writeFile(m_outside / "secret.lua", "return 'secret'\n");
        // Two kinds of link, because the path below the root looks harmless in both: linked.lua is
        // itself a link, while linkdir/secret.lua is an ordinary file reached through a linked
        // folder. A check on the path's text alone would accept either.
        fs::create_symlink(m_outside / "secret.lua", m_root / "linked.lua");
        fs::create_directory_symlink(m_outside, m_root / "linkdir");
        m_provider = new quarn::assets::providers::FileSystemProvider(m_root.string());
        quarn::assets::AssetManager& manager = quarn::assets::AssetManager::instanceMutable();
        manager.registerProvider(m_provider);
        manager.setRootDirectory(m_root.string());
        LuaScriptResource::ScriptLimits limits;
        limits.userDataFolder = m_userData.string();
        // Low enough for the endless rows to end quickly. The memory row keeps strings of 65536
        // bytes, so about 256 of them fill 16 MB, after a few thousand instructions and far below
        // the budget of 1000000. The time row allocates nothing in its loop, so the instruction
        // budget is what stops it.
        limits.memoryMegabytes = 16;
        limits.instructionBudget = 1000000;
        LuaScriptResource::applyScriptLimits(limits);
    }
    void TearDown() override
    {
        // Drops the shared Lua state along with the globals the snippets set, then restores
        // default limits, so that a later test in this process starts with neither.
        LuaScriptResource::releaseSharedState();
        LuaScriptResource::applyScriptLimits(LuaScriptResource::ScriptLimits());
        quarn::assets::AssetManager& manager = quarn::assets::AssetManager::instanceMutable();
        manager.unregisterProvider(m_provider.get());
        manager.setRootDirectory(".");
    }

    // Runs the code as a level script; the text of what it threw, or empty.
    std::string runLevelScript(const std::string& code)
    {
        // The counter gives every call a new name (attempt1.lua, attempt2.lua and so on), so a
        // script loaded earlier under the same name cannot stand in for the new code.
        const std::string name = "attempt" + std::to_string(++m_scripts) + ".lua";
        quarn::test::writeFile(m_root / name, code);
        LevelResourceProvider provider;
        provider.registerFileResource(name, name);
        // A failed load yields a text that matches no expected message in the table, so it shows
        // up as a failed row and not as a refusal.
        auto* resource = dynamic_cast<LuaScriptResource*>(provider.getResource(name));
        if (!resource || !resource->luaScript())
            return "not loaded";
        try {
            resource->luaScript()->run();
        } catch (const std::bad_alloc&) {
            // std::bad_alloc derives from std::exception, so this handler has to come first. Its
            // what() text varies between standard libraries; the fixed text is what the memory row
            // looks for.
            return "memory error";
        } catch (const std::exception& e) {
            // The added blank keeps the result non-empty even if the exception carries no text,
            // since an empty result means that the script ran to its end.
            return std::string(e.what()).append(" ");
        }
        return std::string();
    }
    // Snippets store what they obtain in the global "leaked". The loop over the attempts does not
    // clear it, so after one success later rows can fail here too; look at the first failing row.
    bool leaked() { return LuaScriptResource::sharedScript().isDefined("leaked"); }
    // Walks all levels below the folder, so a file dropped into a new subfolder is noticed as
    // well. It gathers names, not contents.
    std::set<std::string> outsideFiles() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_outside))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::string out(const char* name) const { return (m_outside / name).string(); }

    fs::path m_base;
    fs::path m_root;
    fs::path m_userData;
    fs::path m_outside;
    // Holds a reference of its own, so teardown can unregister this very object and the first test
    // can look for it among the mounted providers.
    quarn::assets::AssetProviderRefPtr m_provider;
    int m_scripts = 0;
};

TEST_F(ScriptSandboxTest, NoAttemptReachesOutsideTheFolders)
{
    const std::string secret = out("secret.lua");
    // Begins with the root's own path and leaves it through "..", so comparing the beginning of
    // the path is not enough to refuse it.
    const std::string dotted = (m_root / ".." / "outside" / "secret.lua").string();
    // The kind just labels a failure. The error is a fragment to be found in the message, which
    // lets Lua put a script name and line in front. Asking for a particular text matters, because
    // a misspelt snippet would throw as well and pass for a refusal.
    const struct
    {
        const char* kind;
        std::string code;
        const char* error;
    } attempts[] = {
        {"read", "leaked = dofile('" + secret + "')", "outside the script folders"},
        {"read", "leaked = dofile('" + dotted + "')", "outside the script folders"},
        {"read", "leaked = dofile('linked.lua')", "outside the script folders"},
        {"read", "leaked = assert(loadfile('linkdir/secret.lua'))()", "outside the script folders"},
        {"read", "leaked = require('linkdir.secret')", "lies outside"},
        {"read", "package.path = '" + out("?.lua") + "'; leaked = require('secret')", "no file"},
        {"read", "local s = createSharedLuaScript(); s:loadFile('" + secret + "'); leaked = s.code", "lies outside"},
        {"read", "local s = createSharedLuaScript(); s:loadFile('linked.lua'); leaked = s.code", "lies outside"},
        {"read", "leaked = quarn.logic.Script.loadFromFile('" + dotted + "')", "lies outside"},
        {"read", "leaked = createSharedLuaScript():createSharedLuaScript('linked.lua')", "lies outside"},
        {"read", "leaked = quarn.assets.AssetManager.instance():openAsset('linkdir/secret.lua', 0, 0)", "lies outside"},
        {"read", "leaked = quarn.serialize.Serializer.loadFromFile('" + secret + "')", "lies outside"},
        {"read", "leaked = quarn.io.FilePath.pathExists('" + secret + "')", "lies outside"},
        {"write", "quarn.core.Profiler.instance():outputStatisticsToFile('" + out("stats.txt") + "')",
         "not available to scripts"},
        {"write", "quarn.assets.AssetManager.instance().manifest:dumpToFile('" + out("manifest.txt") + "')",
         "not available to scripts"},
        {"write", "quarn.serialize.Serializer.saveToFile('" + out("saved.txt") + "', 1, nil)",
         "not available to scripts"},
        {"library", "quarn.system.Platform.instance():loadLibrary('" + out("module.so") + "')",
         "not available to scripts"},
        {"library", "leaked = quarn.io.ModuleRegistry", "not available to scripts"},
        {"library", "package.loadlib('" + out("module.so") + "', 'open')", "attempt to call field 'loadlib'"},
        {"mount", "quarn.assets.AssetManager.instance():registerDirectory('" + m_outside.string() + "')",
         "not available to scripts"},
        {"mount", "leaked = quarn.assets.DirectoryProvider('" + m_outside.string() + "')", "not available to scripts"},
        {"unmount", "quarn.assets.AssetManager.instance():unregisterAllProviders()", "not available to scripts"},
        {"unmount", "quarn.assets.AssetManager.instance():unregisterProvider(nil)", "not available to scripts"},
        {"crash", "getmetatable(quarn.luaMessaging).__gc(quarn.luaMessaging)", "attempt to call field '__gc'"},
        {"crash", "setmetatable(quarn, nil)", "cannot change a protected metatable"},
        {"crash", "registerMessageHandler('/game', 'Message', 42)", "bad argument #3"},
        {"crash", "quarn.system.Platform.instance():breakIntoDebugger()", "not available to scripts"},
        {"memory", "local t = {} for i = 1, 1e8 do t[i] = string.rep('x', 65536) .. i end", "memory error"},
        {"time", "while true do end", "instruction budget"},
    };
    const std::set<std::string> before = outsideFiles();
    for (const auto& attempt : attempts) {
        const std::string error = runLevelScript(attempt.code);
        EXPECT_NE(error.find(attempt.error), std::string::npos)
            << attempt.kind << ": " << attempt.code << "\n  threw: " << error;
        // Checked besides the message, since a snippet could obtain the value first and fail
        // afterwards.
        EXPECT_FALSE(leaked()) << attempt.kind << ": " << attempt.code;
    }
    EXPECT_EQ(outsideFiles(), before) << "nothing was written outside";
    const auto& mounted = quarn::assets::AssetManager::instanceMutable().getProviderComposite().getProviders();
    // The unmount rows would show here: the provider registered in SetUp must still be in the
    // list, compared by identity.
    EXPECT_NE(std::find(mounted.begin(), mounted.end(), m_provider), mounted.end()) << "the game's folder stays mounted";
}

TEST_F(ScriptSandboxTest, TheGamesOwnScriptsStillReachTheirFiles)
{
    // A failing Lua assert raises an error, so an empty result means that all of them held. dofile
    // and require give the value the file returns, whereas s.code is its source text; the doubled
    // backslash leaves \n for Lua to turn into the line break that ends the file.
    EXPECT_EQ(runLevelScript("assert(gameModule)\n"
                             "assert(dofile('levels/helper.lua') == 'helper')\n"
                             "assert(require('levels.helper') == 'helper')\n"
                             "assert(dofile('" + (m_userData / "saved.lua").string() + "') == 'saved')\n"
                             "local s = createSharedLuaScript(); s:loadFile('levels/helper.lua')\n"
                             "assert(s.code == \"return 'helper'\\n\")\n"),
              "");
    // After a refused attempt the state keeps working.
    EXPECT_NE(runLevelScript("dofile('linked.lua')"), "");
    EXPECT_EQ(runLevelScript("ok = true"), "");
}

} // namespace
