/*
 * Tests the limits put on scripts: which files they may name, which members they may reach, how
 * much memory a state may take and how many instructions a call may run. The fixture builds a
 * scratch tree with links leading out of the asset root and points process-wide settings at it;
 * TearDown resets them. The path tests go from the bare rule to loaders, materials and shader
 * includes, some with the program's own request as a contrast. The memory tests push a state to
 * its ceiling and compare object, state or heap counts with those taken before.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <new>
#include <string>

#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/assets/scriptfilerule.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/modules/cg/cgfxmaterial.h"
#include "quarn/io/parseexception.h"
#include "quarn/logic/message/genericmessage.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetyperegistry.h"
#include "quarn/modules/lua/luasandbox.h"
#include "quarn/modules/lua/luastatelimits.h"
#include "tests/quarn/graphics/texturetestfiles.h"
#include "tests/quarn/modules/lua/luafixture.h"
#include "tests/support/scratchdirectory.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer replaces the allocator, so glibc's own statistics would not show the blocks in
// use; its runtime provides this count instead.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace quarn::lua::test {
namespace {

namespace fs = std::filesystem;
using quarn::reflect::Value;

// Bytes the process's allocator has handed out and not yet taken back.
std::size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// An asset root and a user data folder with a file each, and a file outside
// both, with links from inside the root to the outside.
class LuaSandboxTest : public LuaFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because it makes the script and its state; the folders
        // below are set on the asset manager and the sandbox, not on that state.
        LuaFixture::SetUp();
        m_base = quarn::test::freshScratchDirectory("lua_sandbox");
        m_root = m_base / "assets";
        m_userData = m_base / "userdata";
        m_outside = m_base / "outside";
        quarn::test::writeFile(m_root / "inside.lua", "return 'inside'\n");
        quarn::test::writeFile(m_userData / "saved.lua", "return 'saved'\n");
        quarn::test::writeFile(m_outside / "secret.lua", "return 'secret'\n");
        // One link to a file and one to a folder: the first hides the outside in the last part of
        // a path, the second in the middle of it.
        fs::create_symlink(m_outside / "secret.lua", m_root / "linked.lua");
        fs::create_directory_symlink(m_outside, m_root / "linkdir");
        quarn::assets::AssetManager::instanceMutable().setRootDirectory(m_root.string());
        setUserDataDirectory(m_userData.string());
    }
    void TearDown() override
    {
        // Root folder, user data folder, memory limit and budget belong to the process and not to
        // one script, so whatever a test left there would reach the tests that run after it.
        quarn::assets::AssetManager::instanceMutable().setRootDirectory(".");
        setUserDataDirectory(std::string());
        setScriptMemoryLimit(DEFAULT_SCRIPT_MEMORY_LIMIT);
        setScriptInstructionBudget(0);
        LuaFixture::TearDown();
    }
    std::string path(const fs::path& file) const { return file.string(); }

    fs::path m_base;
    fs::path m_root;
    fs::path m_userData;
    fs::path m_outside;
};

TEST_F(LuaSandboxTest, ThePathRuleFollowsLinksAndClimbs)
{
    // A folder the game mounts itself counts for the files it serves, not for where its links lead.
    quarn::test::writeFile(m_base / "mounted" / "level.lua", "return 'level'\n");
    fs::create_symlink(m_outside / "secret.lua", m_base / "mounted" / "escape.lua");
    quarn::assets::AssetProviderRefPtr mounted(new quarn::assets::DirectoryProvider((m_base / "mounted").string()));
    quarn::assets::AssetManager::instanceMutable().registerProvider(mounted);
    // A missing file is allowed as long as its place is. The mounted folder's level.lua passes by
    // the name its provider serves, yet its full path is refused, because that folder is neither
    // the root nor the user data folder. The case with the zero byte gives its length, 10 + 1 + 25
    // = 36, so that the part behind the zero is kept; cut off at the zero it would read as the
    // permitted inside.lua.
    const struct
    {
        std::string path;
        bool allowed;
    } cases[] = {
        {"inside.lua", true},
        {path(m_root / "inside.lua"), true},
        {path(m_userData / "saved.lua"), true},
        {path(m_userData / "not-yet-written.lua"), true},
        {"no-such-asset.lua", true},
        {path(m_outside / "secret.lua"), false},
        {path(m_root / ".." / "outside" / "secret.lua"), false},
        {"../outside/secret.lua", false},
        {"linked.lua", false},
        {path(m_root / "linked.lua"), false},
        {"linkdir/secret.lua", false},
        {"linkdir", false},
        {std::string("inside.lua\0/../../outside/secret.lua", 36), false},
        {"/", false},
        {"level.lua", true},
        {"escape.lua", false},
        {path(m_base / "mounted" / "level.lua"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isAllowedScriptPath(c.path), c.allowed) << c.path;
    quarn::assets::AssetManager::instanceMutable().unregisterProvider(mounted.get());
    // The loop above used the form that answers yes or no; this one throws, and scripts get to see
    // its message.
    try {
        checkScriptPath(path(m_outside / "secret.lua"));
        ADD_FAILURE() << "no error";
    } catch (const LuaScriptError& e) {
        EXPECT_TRUE(contains(e.what(), path(m_outside / "secret.lua"))) << "the error names the path";
    }
}

TEST_F(LuaSandboxTest, AnnotatedMembersAreKeptFromScripts)
{
    // Wide text, as a text field gives it back, naming a file outside and one inside.
    run("v = quarn.luatest.Vault()");
    // Widens character by character, which is right for the plain ASCII paths used here.
    // pushValue() puts the value on the stack and lua_setfield() takes it off again, so the stack
    // ends level.
    auto setWide = [this](const char* name, const std::string& text) {
        pushValue(state(), quarn::reflect::Value(std::u16string(text.begin(), text.end())), nullptr, false);
        lua_setfield(state(), LUA_GLOBALSINDEX, name);
    };
    setWide("outside", path(m_outside / "secret.lua"));
    setWide("inside", "inside.lua");
    const struct
    {
        std::string code;
        // Only a part of the message, so that each case can name what matters to it.
        const char* error;
    } refused[] = {
        {"v:drill()", "is not available to scripts"},
        {"local m = v.drill; m(v)", "is not available to scripts"},
        {"local x = v.combination", "Property 'combination' of type 'quarn::luatest::Vault' is not available"},
        {"v:open('" + path(m_outside / "secret.lua") + "')", "lies outside the asset and user data folders"},
        {"v:open('linkdir/secret.lua')", "lies outside the asset and user data folders"},
        {"v.file = '" + path(m_root / "linked.lua") + "'", "lies outside the asset and user data folders"},
        {"local h = quarn.luatest.Hatch", "Type 'quarn::luatest::Hatch' is not available to scripts!"},
        {"quarn.luatest.Vault.baseTypes[0]:instantiate()", "is not available to scripts"},
        {"v:open(outside)", "lies outside the asset and user data folders"},
        {"v.file = outside", "lies outside the asset and user data folders"},
        {"createSharedLuaScript():loadFile(outside)", "lies outside the asset and user data folders"},
        {"quarn.assets.Resource.loadFile(createSharedLuaScript(), outside)", "lies outside the asset and user data folders"},
        {"quarn.graphics.Texture.loadFromFile(outside)", "lies outside the asset and user data folders"},
        {"quarn.graphics.ShaderProgram.loadFromFile(outside, 0)", "lies outside the asset and user data folders"},
        {"quarn.serialize.Serializer.loadFromFile(outside)", "lies outside the asset and user data folders"},
        {"quarn.luatest.Vault('" + path(m_outside / "secret.lua") + "')", "lies outside the asset and user data folders"},
        {"v.files:add(outside)", "lies outside the asset and user data folders"},
        {"quarn.scene.SpriteNode('" + path(m_outside / "secret.lua") + "')", "lies outside the asset and user data folders"},
        {"quarn.framework.SoundNode('" + path(m_outside / "secret.lua") + "', false)", "lies outside the asset and user data folders"},
        {"quarn.pebblewick.materials.ScriptMaterial('" + path(m_outside / "secret.lua") + "')", "lies outside the asset and user data folders"},
        {"quarn.pebblewick.materials.HatchMaterial('" + path(m_outside / "secret.lua") + "', 'hatching_fp.cg')", "lies outside the asset and user data folders"},
        {"quarn.pebblewick.LuaFunctionResource(outside)", "lies outside the asset and user data folders"},
        {"quarn.pebblewick.Stage('stage', '" + path(m_outside / "secret.lua") + "')", "lies outside the asset and user data folders"},
        {"quarn.pebblewick.Level('level', '" + path(m_outside / "secret.lua") + "')", "lies outside the asset and user data folders"},
        {"quarn.pebblewick.Cutscene('scene', '" + path(m_outside / "secret.lua") + "')", "lies outside the asset and user data folders"},
        {"quarn.pebblewick.Menu('menu', '" + path(m_outside / "secret.lua") + "')", "lies outside the asset and user data folders"},
        {"quarn.pebblewick.RetroLevelCollection():addLevel('level', '" + path(m_outside / "secret.lua") + "')", "lies outside the asset and user data folders"},
        {"quarn.luatest.Widget.name = 'quarn::luatest::Renamed'", "Attempt to modify read-only property 'name'"},
        {"quarn.luatest.Widget.priority = 9", "Attempt to modify read-only property 'priority'"},
        {"quarn.luatest.Widget.properties['count'].hidden = true", "Attempt to modify read-only property 'hidden'"},
    };
    // The failure() in the streamed text is evaluated only when the expectation fails, and it then
    // runs the snippet a second time.
    for (const auto& c : refused)
        EXPECT_TRUE(contains(failure(c.code), c.error)) << c.code << ": " << failure(c.code);
    // The refusal has to come before the C++ method runs. The count covers both ways to it, the
    // direct call and the method first read into a local.
    EXPECT_EQ(quarn::luatest::Vault::drilled, 0);
    // Type objects are shared by the whole process, so a write that got through would outlast this
    // script; the old values have to be there still.
    EXPECT_EQ(text("quarn.luatest.Widget.name"), "quarn::luatest::Widget");
    EXPECT_EQ(number("quarn.luatest.Widget.priority"), 0);
    EXPECT_TRUE(truth("not quarn.luatest.Widget.properties['count'].hidden"));
    EXPECT_EQ(text("v:open(inside)"), "opened inside.lua") << "wide text inside the folders passes";
    EXPECT_EQ(text("v:open('inside.lua')"), "opened inside.lua");
    EXPECT_EQ(text("quarn.luatest.Vault('inside.lua').file"), "inside.lua");
    run("v.files:add('inside.lua')");
    EXPECT_EQ(number("#v.files"), 1) << "only the file outside was refused";
    run("v.file = '" + path(m_userData / "saved.lua") + "'");
    EXPECT_EQ(text("v.file"), path(m_userData / "saved.lua"));
    // This copies a namespace's classes into the globals, a second way to a hidden class besides
    // naming it in full.
    run("makeNamespaceGlobal('quarn::luatest')");
    EXPECT_TRUE(truth("Hatch == nil and Vault ~= nil")) << "hidden classes are not made global";
}

TEST_F(LuaSandboxTest, LoadersReadOnlyBelowTheFolders)
{
    EXPECT_EQ(text("dofile('inside.lua')"), "inside");
    EXPECT_EQ(text("dofile('" + path(m_userData / "saved.lua") + "')"), "saved");
    // The dots in the name given to require() become folder separators, so linkdir.secret leads to
    // linkdir/secret.lua. The assert() around loadfile() turns a returned error into a raised one,
    // so that failure() sees it in either form.
    const std::string refused[] = {
        "result = dofile('linked.lua')",
        "result = assert(loadfile('linkdir/secret.lua'))()",
        "result = dofile('" + path(m_root / "linked.lua") + "')",
        "result = require('linkdir.secret')",
        "result = require('linked')",
    };
    for (const std::string& code : refused) {
        // Cleared in each round, because truth() itself writes to this global: after "result ==
        // nil" was evaluated it holds true, and the next round's check would fail.
        run("result = nil");
        EXPECT_TRUE(contains(failure(code), "outside")) << code << ": " << failure(code);
        EXPECT_TRUE(truth("result == nil")) << code;
    }
}

// Every loader reaches a file outside the providers through the asset
// manager, which holds it to the rule while a script's call runs, whichever
// member handed the name on; members that load mark their file names besides,
// which catches names served through a link as well.
TEST_F(LuaSandboxTest, LoadersReadNoFileOutsideTheFoldersForAScript)
{
    quarn::test::writeFile(m_outside / "height.png", "not to be read");
    quarn::test::writeFile(m_outside / "program.vp", "not to be read");
    run("v = quarn.luatest.Vault(); t = quarn.objects.Terrain()");
    const std::string refused[] = {
        "t:importHeightMap('linkdir/height.png', 1)",
        "t:importBaseTexture('linkdir/height.png')",
        "quarn.framework.MaterialBuilder.createTextureState('" + path(m_outside / "height.png") + "')",
        "quarn.framework.MaterialBuilder.createShaderProgramState('" + path(m_outside / "program.vp") + "', '')",
        "v:peek('" + path(m_outside / "height.png") + "')",
        "v:peek('" + path(m_root / "linkdir" / "height.png") + "')",
        "v:peek('" + path(m_root / ".." / "outside" / "height.png") + "')",
    };
    for (const std::string& code : refused)
        EXPECT_TRUE(contains(failure(code), "lies outside the asset and user data folders"))
            << code << ": " << failure(code);
    EXPECT_TRUE(truth("v:peek('inside.lua')")) << "files below the folders are served";
    // A file that does not exist is no breach of the rule: the answer is false and not an error.
    EXPECT_TRUE(truth("not v:peek('no-such-picture.png')"));

    quarn::assets::AssetManager& manager = quarn::assets::AssetManager::instanceMutable();
    {
        // Puts the rule in force for this block, as it is during a script's call. It ends with the
        // scope, and the same outside path then opens below.
        const quarn::assets::ScriptFileRule::Scope script(&checkScriptPath);
        EXPECT_THROW(manager.openFile(path(m_outside / "height.png")), LuaScriptError);
        EXPECT_TRUE(manager.openFile(path(m_root / "inside.lua"))) << "files below the folders are read";
    }
    EXPECT_TRUE(manager.openFile(path(m_outside / "height.png"))) << "the program's own paths are its own affair";
}

// An effect whose one sampler shows the picture.
std::string effectShowing(const std::string& picture)
{
    // The picture's path goes in as it is, so it must hold no quotes. The tests also wrap the
    // whole text in Lua's [[ ]] brackets, which it must therefore not close by itself.
    return "texture t <string ResourceName = \"" + picture + "\";>;\n"
           "sampler2D s = sampler_state { Texture = <t>; };\n"
           "float4 paint(float2 uv : TEXCOORD0) : COLOR { return tex2D(s, uv); }\n"
           "technique T { pass P { FragmentProgram = compile arbfp1 paint(); } }\n";
}

// Builds the material's shader as its first draw does. With no driver to
// take the programs the build fails after the textures were read; only the
// refusal of the path rule counts.
bool refusedWhenDrawn(quarn::graphics::Material& material)
{
    try {
        material.shader();
    } catch (const LuaScriptError&) {
        // This handler has to stand before the one for std::exception, since the first that
        // matches is taken and the general one would swallow the refusal. Any other error falls
        // through to the false below.
        return true;
    } catch (const std::exception&) {
    }
    return false;
}

// A texture that was read is known to the resource manager under its path, and stays known for
// later questions. The test therefore uses a different picture for each case.
bool textureRead(const std::string& path)
{
    return quarn::assets::ResourceManager::instance().getResource(path) != nullptr;
}

// A material builds its shader, and so opens its textures, when it is first
// drawn, long after the script's call that made it: it keeps the script's
// rule for that, whether the script gave the effect as text or as a file.
TEST_F(LuaSandboxTest, MaterialsAScriptMadeReadNoFileOutsideTheFoldersWhenDrawn)
{
    using quarn::graphics::test::writeColorTGA;
    // Three small pictures: one only the script's materials ask for, one only the program's
    // material asks for, and one inside the root. The first two lie in the same folder, so only
    // who asks can make the difference.
    const std::string secret = writeColorTGA(m_outside / "secret.tga", 2, 2, 255, 0, 0);
    const std::string own = writeColorTGA(m_outside / "own.tga", 2, 2, 0, 255, 0);
    const std::string inside = writeColorTGA(m_root / "inside.tga", 2, 2, 0, 0, 255);
    // The effect file itself lies inside the root, so the script may load it; the only thing to
    // refuse is the picture it names, and that happens at the first draw.
    quarn::test::writeFile(m_root / "secret.cgfx", effectShowing(secret));
    run("fromText = quarn.cg.CgFXMaterial(); fromText:loadFromString([[" + effectShowing(secret) + "]])\n"
        "fromFile = quarn.cg.CgFXMaterial(); fromFile:loadFromFile('secret.cgfx')\n"
        "inside = quarn.cg.CgFXMaterial(); inside:loadFromString([[" + effectShowing(inside) + "]])");
    for (const char* name : {"fromText", "fromFile"}) {
        auto* material = global(name).getPointer<quarn::cg::CgFXMaterial>();
        ASSERT_TRUE(material) << name;
        EXPECT_TRUE(refusedWhenDrawn(*material)) << name;
    }
    // The exception alone does not show this: the picture must not have been read before the
    // refusal came.
    EXPECT_FALSE(textureRead(secret));
    auto* allowed = global("inside").getPointer<quarn::cg::CgFXMaterial>();
    ASSERT_TRUE(allowed);
    EXPECT_FALSE(refusedWhenDrawn(*allowed));
    EXPECT_TRUE(textureRead(inside)) << "files below the folders are read";

    // Made with no script call running, so no script's rule is kept for its first draw.
    quarn::core::RefPtr<quarn::cg::CgFXMaterial> engines(new quarn::cg::CgFXMaterial);
    engines->loadFromString(effectShowing(own));
    EXPECT_FALSE(refusedWhenDrawn(*engines));
    EXPECT_TRUE(textureRead(own)) << "the program's own materials are its own affair";
    run("fromText = nil; fromFile = nil; inside = nil");
}

// A script's effect includes what the script could load itself, however the
// folder the game mounted serves the name.
TEST_F(LuaSandboxTest, AScriptsEffectIncludesNoFileOutsideTheFolders)
{
    const fs::path pack = m_base / "pack";
    quarn::test::writeFile(pack / "tint.cg", "float4 tint(float4 c) { return c; }\n");
    // The word is no valid Cg. Had the file been included, the compiler's complaint could quote
    // it, which is what the check for "secretword" looks for.
    quarn::test::writeFile(m_outside / "words.cg", "secretword\n");
    fs::create_symlink(m_outside / "words.cg", pack / "escape.cg");
    quarn::assets::AssetProviderRefPtr mounted(new quarn::assets::DirectoryProvider(pack.string()));
    quarn::assets::AssetManager::instanceMutable().registerProvider(mounted);
    auto effect = [](const char* include) {
        return std::string("m = quarn.cg.CgFXMaterial(); m:loadFromString([[#include \"") + include +
               "\"\nfloat4 paint(float4 c : COLOR0) : COLOR { return c; }\n"
               "technique T { pass P { FragmentProgram = compile arbfp1 paint(); } }\n]])";
    };
    // The include name has no folder in it and the mounted provider does serve it, so only
    // following the link shows that it leads outside.
    const std::string refused = failure(effect("escape.cg"));
    EXPECT_TRUE(contains(refused, "cannot open include file")) << refused;
    EXPECT_FALSE(contains(refused, "secretword")) << refused;
    // An empty text means that nothing was thrown, so the refusal above concerned the link and not
    // includes from a mounted folder as such.
    EXPECT_EQ(failure(effect("tint.cg")), "") << "files the mounted folder holds are included";
    run("m = nil");
    quarn::assets::AssetManager::instanceMutable().unregisterProvider(mounted.get());
}

// The compiler keeps what it included for later effects while any effect
// lives; a script's effect is held to its rule for a name the program's own
// effect included first.
TEST_F(LuaSandboxTest, AScriptsEffectIsNotServedWhatTheProgramIncludedBefore)
{
    const fs::path pack = m_base / "pack";
    // Valid Cg this time, so that the program's own effect compiles and the compiler has something
    // to keep.
    quarn::test::writeFile(m_outside / "words.cg", "float4 secretword(float4 c) { return c; }\n");
    fs::create_directories(pack);
    fs::create_symlink(m_outside / "words.cg", pack / "leak.cg");
    quarn::assets::AssetProviderRefPtr mounted(new quarn::assets::DirectoryProvider(pack.string()));
    quarn::assets::AssetManager::instanceMutable().registerProvider(mounted);
    const std::string effect = "#include \"leak.cg\"\n"
                               "float4 paint(float4 c : COLOR0) : COLOR { return secretword(c); }\n"
                               "technique T { pass P { FragmentProgram = compile arbfp1 paint(); } }\n";
    // This effect has to stay alive until the script has made its attempt. Without a living effect
    // the compiler would drop what it included, and the test would no longer cover the kept copy.
    quarn::core::RefPtr<quarn::cg::CgFXMaterial> engines(new quarn::cg::CgFXMaterial);
    engines->loadFromString(effect);
    const std::string refused = failure("m = quarn.cg.CgFXMaterial(); m:loadFromString([[" + effect + "]])");
    EXPECT_TRUE(contains(refused, "cannot open include file")) << refused;
    run("m = nil");
    engines = nullptr;
    quarn::assets::AssetManager::instanceMutable().unregisterProvider(mounted.get());
}

TEST_F(LuaSandboxTest, EngineMetatablesAreOutOfReach)
{
    run("w = quarn.luatest.Widget('w', 1); w.numbers:add(5)");
    // Lua's getmetatable() returns the __metatable field in place of the table when there is one,
    // and setmetatable() refuses to replace such a table.
    for (const char* value : {"w", "w.numbers", "quarn", "quarn.luatest", "quarn.luatest.Widget"})
        EXPECT_EQ(text(std::string("getmetatable(") + value + ")"), "locked") << value;
    EXPECT_TRUE(contains(failure("setmetatable(quarn, {})"), "cannot change a protected metatable"));
    run("ok, gc = pcall(function() return w.numbers.__gc end)");
    // If the read raised an error, gc holds its message, and if it gave nothing, gc is nil. Both
    // are accepted; only a function is not.
    EXPECT_TRUE(truth("type(gc) ~= 'function'")) << "a container hands out its methods, no metamethod";
    EXPECT_EQ(number("#w.numbers"), 1);
}

// The collectors as anything might call them: twice on one userdata, on
// userdata of another kind, on a table, on nothing.
TEST_F(LuaSandboxTest, CollectorsReleaseOnceAndOnlyWhatIsTheirs)
{
    // These counters run on through the whole process, so the test compares with the values it
    // starts from.
    const int destroyed = quarn::luatest::Plain::destroyed;
    const int live = quarn::luatest::Widget::live;
    run("p = quarn.luatest.Plain(4); w = quarn.luatest.Widget('w', 1); w.numbers:add(1)\n"
        "iterate, iterator = pairs(w.numbers)");
    lua_State* lua = state();
    // Fetches the collector from the metatable in the registry, drops that table from below it and
    // calls it with whatever pushArgument() left on the stack. The callback returns how many
    // arguments it pushed. Going through the registry is needed because scripts cannot get at the
    // metatable.
    auto collect = [lua](auto pushArgument) {
        lua_getfield(lua, LUA_REGISTRYINDEX, VALUE_METATABLE);
        lua_getfield(lua, -1, "__gc");
        lua_remove(lua, -2);
        const int count = pushArgument();
        EXPECT_EQ(lua_pcall(lua, count, 0, 0), 0);
    };
    // Naming "p" and "w" twice hands the collector a record it has already emptied.
    for (const char* global : {"p", "p", "w", "w", "iterator"})
        collect([&] {
            lua_getfield(lua, LUA_GLOBALSINDEX, global);
            return 1;
        });
    collect([&] {
        // A bare block without a metatable: the collector has to recognise that it is none of its
        // own before it reads anything from it.
        lua_newuserdata(lua, 64);
        return 1;
    });
    collect([&] {
        lua_newtable(lua);
        return 1;
    });
    collect([] { return 0; });
    // The collector ran twice on the same userdata, but the object behind it went once.
    EXPECT_EQ(quarn::luatest::Plain::destroyed, destroyed + 1);
    // The global still holds the emptied userdata, so reading a member has to fail with an error
    // and not reach the destroyed object.
    EXPECT_TRUE(contains(failure("local x = p.value"), "not found"));
    // With the globals gone the full collection runs the real finalizers, which meet the records
    // emptied by hand above.
    run("p = nil; w = nil; iterate = nil; iterator = nil; collectgarbage()");
    EXPECT_EQ(quarn::luatest::Plain::destroyed, destroyed + 1) << "the emptied record releases nothing again";
    EXPECT_EQ(quarn::luatest::Widget::live, live) << "the widget went once, with its last holder";
}

TEST_F(LuaSandboxTest, RegisterMessageHandlerTakesOnlyFunctions)
{
    // Covers a number, a text, two tables and nil. The refusal has to come at registration, not
    // when a message first arrives.
    for (const char* handler : {"5", "'text'", "{}", "nil", "quarn"})
        EXPECT_TRUE(contains(failure(std::string("registerMessageHandler('/a', 'b', ") + handler + ")"),
                             "bad argument #3"))
            << handler;
    EXPECT_EQ(failure("registerMessageHandler('/a', 'b', function() end)"), "");
}

TEST_F(LuaSandboxTest, AStateStaysBelowItsMemoryCeiling)
{
    // 4 << 20 is 4194304 bytes. Each string grow() keeps takes a little over 10000, so fewer than
    // 420 of them fit and the loop ends long before its 1e7 rounds.
    setScriptMemoryLimit(std::size_t(4) << 20);
    LuaScriptRefPtr script(new LuaScript);
    script->loadString("function grow() local t = {} for i = 1, 1e7 do t[i] = string.rep('x', 10000) .. i end end\n"
                       "function guarded() return (pcall(grow)) end\n"
                       "function small() return #string.rep('y', 1000) end\n",
                       "memory.lua");
    EXPECT_THROW(script->call("grow", {}), std::bad_alloc);
    EXPECT_LE(limitedStateMemory(script->getState()), std::size_t(4) << 20);
    // The extra parentheses around pcall() in guarded() cut its results down to the first, the
    // success flag.
    EXPECT_FALSE(script->call("guarded", {}).getValue<bool>()) << "a script can catch the memory error";
    EXPECT_EQ(script->call("small", {}).getValue<double>(), 1000) << "the state stays usable";

    // Zero means no ceiling. The script below keeps 1000 strings of 10000 bytes, about 10 MB,
    // which the 4 MiB used before would not have allowed.
    setScriptMemoryLimit(0);
    LuaScriptRefPtr unlimited(new LuaScript);
    unlimited->loadString("local t = {} for i = 1, 1000 do t[i] = string.rep('x', 10000) .. i end\n", "free.lua");
    EXPECT_NO_THROW(unlimited->run());
}

// A binding whose result takes the state far above its ceiling: Lua may
// raise the memory error only once the binding's frames are gone, or what
// they held (the result, the arguments' copies) would leak.
TEST_F(LuaSandboxTest, AResultFarAboveTheCeilingFailsOnlyAtTheBindingsBoundary)
{
    const std::size_t limit = std::size_t(4) << 20;
    setScriptMemoryLimit(limit);
    LuaScriptRefPtr script(new LuaScript);
    // With pcall() the second value is the greeting on success and the message on failure, so
    // greet() returns a text in both cases.
    script->loadString("w = quarn.luatest.Widget('w', 1)\n"
                       "function greet(whom) local ok, err = pcall(w.greet, w, whom) return tostring(err) end\n",
                       "large.lua");
    script->run();
    // Passed in from the engine, where the ceiling does not apply.
    const Value whom(std::string(3 << 20, 'x'));
    // The argument alone is 3 MiB and fits under the ceiling of 4. The greeting contains it once
    // more, which makes at least 6 MiB and has to fail.
    EXPECT_TRUE(contains(script->call("greet", {whom}).getValue<std::string>(), "not enough memory"));
    // Measured after a first failed call, so that what is set up only once does not count as lost.
    const std::size_t before = heapInUse();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(contains(script->call("greet", {whom}).getValue<std::string>(), "not enough memory"));
    // If each of the four calls left one 3 MiB copy behind, the heap would grow by 12 MiB.
    // Allowing 4 MiB leaves room for ordinary fluctuation and still catches that.
    EXPECT_LT(heapInUse(), before + limit) << "each failed call left its frames' objects behind";
    EXPECT_TRUE(contains(script->call("greet", {Value(std::string("you"))}).getValue<std::string>(), "w greets you"));
}

// The ceiling reached inside each kind of binding call, at every few bytes
// of room: the error reaches the script at the binding's boundary, and
// nothing the binding made or held is left behind (the leak checker sees
// what the counts below do not).
TEST_F(LuaSandboxTest, TheCeilingReachedInsideABindingLeavesNothingBehind)
{
    using namespace quarn::logic::message;
    const std::size_t limit = std::size_t(1) << 20;
    setScriptMemoryLimit(limit);
    const int states = openLuaStateCount();
    const int live = quarn::luatest::Widget::live;
    // Each entry is the body of a Lua function and goes through another kind of binding:
    // constructors, methods, properties, iteration, containers, namespaces, the message pump and
    // operators.
    const char* const cases[] = {
        "return quarn.luatest.Widget('made', 2)",
        "return quarn.luatest.Plain(3)",
        "return w:greet('someone at some length')",
        "return w.name, w.partner",
        "w.callback = function() end",
        "w.name = string.rep('n', 40)",
        "for k, v in pairs(w.numbers) do end",
        "return tostring(w.numbers), #w.numbers, w.numbers[1]",
        "w.numbers:add(4)",
        "return createSharedLuaScript()",
        "return quarn.luatest.Vault, quarn.logic",
        "makeNamespaceGlobal('quarn::luatest')",
        "quarn.luaMessaging:update(0, 0)",
        "return w + 1, w == w, tostring(w)",
    };
    std::string code = "delivered = 0\n"
                       "w = quarn.luatest.Widget('w', 1); w.partner = quarn.luatest.Widget('p', 2)\n"
                       "w.numbers:add(1); w.numbers:add(2); w.numbers:add(3)\n"
                       "registerMessageHandler('/luatest/ceiling', 'LuaTestCeiling', "
                       "function(m) delivered = delivered + 1 end)\n"
                       "cases = {\n";
    for (const char* body : cases)
        code += std::string("  function() ") + body + " end,\n";
    // Reduces each outcome to a text, "ok" or the error message, so that the loops below need only
    // compare strings.
    code += "}\nfunction attempt(i) local ok, err = pcall(cases[i]) return ok and 'ok' or tostring(err) end\n";
    LuaScriptRefPtr script(new LuaScript);
    script->loadString(code, "ceiling.lua");
    script->run();
    lua_State* lua = script->getState();
    // Takes the C++ index and adds one, as Lua counts the entries of the table from 1.
    auto attempt = [&](std::size_t i) {
        try {
            return script->call("attempt", {quarn::reflect::Value(double(i + 1))}).getValue<std::string>();
        } catch (const std::bad_alloc&) {
            // The ceiling can be hit while the call is still being set up, before the script's
            // pcall() is there to catch it. The wording contains "not enough memory" so that the
            // loop counts this as a failure of the expected kind.
            return std::string("not enough memory before the binding");
        }
    };
    int sent = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        int failed = 0;
        int succeeded = 0;
        // The room goes from 0 to 1584 bytes in steps of 16, 100 rounds for each case. Small steps
        // make the error strike at a different allocation inside the binding from one round to the
        // next.
        for (std::size_t room = 0; room < 1600; room += 16) {
            MessageRefPtr message(new GenericMessage(MessageTypeRegistry::instance().getMessageType("LuaTestCeiling")));
            // Sent in each round so that the case that pumps has something to deliver.
            MessageTopic::findOrCreate("/luatest/ceiling")->deliverToSubscribers(message.get());
            ++sent;
            // A full collection first, so that the measured use is what really lives and the
            // ballast of the last round is gone.
            lua_gc(lua, LUA_GCCOLLECT, 0);
            const std::size_t used = limitedStateMemory(lua);
            // The size below is an unsigned difference; without this check a state already too
            // full would wrap it to a huge number.
            ASSERT_LT(used + room + 64, limit);
            // Fills the state up to the wanted room. With 200000 bytes in use and a room of 160
            // the block has 1048576 - 200000 - 160 - 64 = 848352 bytes; the 64 are left for what
            // Lua adds to the block itself.
            lua_newuserdata(lua, limit - used - room - 64);
            // Held in a global, or the collector could free the block during the attempt and the
            // ceiling would be out of reach.
            lua_setfield(lua, LUA_GLOBALSINDEX, "ballast");
            const std::string outcome = attempt(i);
            lua_pushnil(lua);
            lua_setfield(lua, LUA_GLOBALSINDEX, "ballast");
            if (outcome == "ok")
                ++succeeded;
            else if (contains(outcome, "not enough memory"))
                ++failed;
            else
                ADD_FAILURE() << cases[i] << ": " << outcome;
        }
        // Both counts have to be above zero: only then did the rounds cross the point where the
        // memory just suffices. If a case comes to need more than the largest room, the range
        // above has to grow with it.
        EXPECT_GT(failed, 0) << cases[i];
        EXPECT_GT(succeeded, 0) << cases[i];
    }
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(attempt(i), "ok") << "the state stays usable: " << cases[i];
    lua_getfield(lua, LUA_GLOBALSINDEX, "delivered");
    // An upper bound and not an equality, since a delivery may be lost to the memory error.
    EXPECT_LE(lua_tonumber(lua, -1), sent) << "no message was delivered twice";
    lua_pop(lua, 1);
    // The two counts below are taken only after the last holder let go, as closing the state is
    // what releases its objects.
    script = nullptr;
    EXPECT_EQ(openLuaStateCount(), states) << "no binding kept a holder of the state";
    EXPECT_EQ(quarn::luatest::Widget::live, live) << "every widget made went with the state";
}

TEST_F(LuaSandboxTest, AnInstructionBudgetEndsEachCallThatRunsTooLong)
{
    const char* code = "function spin() while true do end end\n"
                       "function stubborn() while true do pcall(spin) end end\n"
                       "function count(n) local c = 0 for i = 1, n do c = c + 1 end return c end\n";
    // Made while the budget is still 0, which stands for no limit: 2 million rounds have to go
    // through.
    LuaScriptRefPtr free(new LuaScript);
    free->loadString(code, "free.lua");
    EXPECT_EQ(free->call("count", {quarn::reflect::Value(2e6)}).getValue<double>(), 2e6) << "off by default";

    setScriptInstructionBudget(100000);
    LuaScriptRefPtr script(new LuaScript);
    script->loadString(code, "budget.lua");
    // spin() never ends by itself. stubborn() catches the error of each spin() and starts over, so
    // the budget has to end the call even though the script catches errors.
    for (const char* function : {"spin", "stubborn"}) {
        try {
            script->call(function, {});
            ADD_FAILURE() << function;
        } catch (const quarn::io::ParseException& e) {
            EXPECT_TRUE(contains(e.what(), "instruction budget")) << e.what();
        }
    }
    // The two calls before used up their budgets in the same state. Were the count carried over,
    // these 1000 short rounds would fail as well.
    EXPECT_EQ(script->call("count", {quarn::reflect::Value(1000.0)}).getValue<double>(), 1000)
        << "each call from the engine has a budget of its own";
}

} // namespace
} // namespace quarn::lua::test
