/*
 * Checks three things: how a material is applied over a node tree, how texture coordinates are
 * scaled by mesh size, and how materials scripted in Lua load, build and let go of their scripts.
 * The first two groups build small trees or boxes with meshNode and texturedBox, call the function
 * under test, and then compare material pointers or read the vertex buffer back. The script tests
 * serve Lua sources from memory through a registered asset provider and watch the scripts through
 * a global Lua list. calls() empties that list on each read, so where a test calls it decides
 * which records the next check sees.
 */
#include "apps/pebblewick/materials/applymaterial.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/materials/hatchscale.h"
#include "apps/pebblewick/materials/scriptmaterial.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/graphics/defaultmaterial.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/graphics/vertexiterator.h"
#include "quarn/io/ioexception.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "tests/support/logcapture.h"

namespace {

using quarn::core::RefPtr;
using quarn::graphics::Material;
using quarn::graphics::MaterialRefPtr;
using quarn::objects::Mesh;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;
using quarn::objects::SubMesh;
using quarn::pebblewick::materials::applyMaterial;
using quarn::pebblewick::materials::hasMaterial;
using quarn::pebblewick::materials::ScriptMaterial;
using quarn::pebblewick::materials::ScriptMaterialRefPtr;
using GameMaterial = quarn::pebblewick::materials::DefaultMaterial;
using LambertMaterial = quarn::graphics::DefaultMaterial;

// A node with a mesh whose visual has the material (may be null) and one
// sub-mesh per further material.
NodeRefPtr meshNode(Material* visualMaterial, std::vector<Material*> subMaterials = {})
{
    NodeRefPtr node(new Node());
    RefPtr<Mesh> mesh(new Mesh());
    mesh->setMaterial(visualMaterial);
    // A null entry still adds a sub-mesh, so positions in the list match positions in
    // getSubMeshes().
    for (Material* material : subMaterials)
        mesh->addSubMesh(new SubMesh(nullptr, material));
    // The local reference to the mesh ends on return, so from here on the node's visual is what
    // keeps the mesh alive.
    node->setVisual(mesh.get());
    return node;
}

TEST(ApplyMaterialTest, AGrandchildsSubMeshIsFoundAndReplacedAlone)
{
    MaterialRefPtr lambert(new LambertMaterial());
    NodeRefPtr root(new Node());
    // The root has no visual and the child has only empty slots, so the single material, two
    // levels down, is found only if the search goes on past both.
    NodeRefPtr child = meshNode(nullptr, {nullptr});
    NodeRefPtr grandchild = meshNode(nullptr, {nullptr, lambert.get()});
    root->addChild(child.get());
    child->addChild(grandchild.get());
    EXPECT_TRUE(hasMaterial(*root));
    // The two negative cases differ: a visual whose slots are all empty, and a node with no visual
    // at all.
    EXPECT_FALSE(hasMaterial(*meshNode(nullptr, {nullptr})));
    EXPECT_FALSE(hasMaterial(*NodeRefPtr(new Node())));

    RefPtr<GameMaterial> hatch(new GameMaterial());
    applyMaterial(*hatch, *root);
    const auto& subMeshes = grandchild->getVisual()->getSubMeshes();
    // Applying a material replaces existing ones and does not fill empty slots. Of the five slots
    // in this tree, one changes.
    EXPECT_EQ(subMeshes[0]->getMaterial(), nullptr);
    EXPECT_EQ(subMeshes[1]->getMaterial(), hatch.get());
    EXPECT_EQ(grandchild->getVisual()->getMaterial(), nullptr);
    EXPECT_EQ(child->getVisual()->getSubMeshes()[0]->getMaterial(), nullptr);
}

TEST(ApplyMaterialTest, CloningKeepsImportedMaterialsAsTheLastPart)
{
    MaterialRefPtr lambert(new LambertMaterial());
    RefPtr<GameMaterial> gameOnly(new GameMaterial());
    RefPtr<GameMaterial> gameOverLambert(new GameMaterial());
    // The imported part goes in behind a game part, so the test can tell whether the clone takes
    // over just the last part or the whole list.
    gameOverLambert->addMaterial(MaterialRefPtr(new GameMaterial()));
    gameOverLambert->addMaterial(lambert);
    RefPtr<GameMaterial> hatch(new GameMaterial());
    MaterialRefPtr hatchPart(new LambertMaterial());
    hatch->addMaterial(hatchPart);

    struct Case
    {
        const char* what;
        Material* old;
        // True when both places are expected to hold the given material itself, false when each
        // should hold its own clone.
        bool shared;
    };
    const Case cases[] = {
        {"imported material", lambert.get(), false},
        {"game material without an imported part", gameOnly.get(), true},
        {"game material over an imported one", gameOverLambert.get(), false},
    };
    for (const Case& c : cases) {
        NodeRefPtr node = meshNode(c.old, {c.old});
        applyMaterial(*hatch, *node, true);
        Material* onVisual = node->getVisual()->getMaterial();
        Material* onSubMesh = node->getVisual()->getSubMeshes()[0]->getMaterial();
        if (c.shared) {
            EXPECT_EQ(onVisual, hatch.get()) << c.what;
            EXPECT_EQ(onSubMesh, hatch.get()) << c.what;
            continue;
        }
        // The cast gives null for any other material type, and the assertion after it ends the
        // test before the clone is dereferenced.
        auto* clone = dynamic_cast<GameMaterial*>(onVisual);
        ASSERT_NE(clone, nullptr) << c.what;
        EXPECT_NE(clone, hatch.get()) << c.what;
        EXPECT_NE(onSubMesh, onVisual) << "each place gets its own clone";
        // Two parts are the given material's own one plus the old Lambert part. For the game
        // material over an imported one, a third part would mean that its inner game part had been
        // carried over as well.
        ASSERT_EQ(clone->getMaterials().size(), 2u) << c.what;
        EXPECT_EQ(clone->getMaterials()[0].get(), hatchPart.get());
        EXPECT_EQ(clone->getMaterials()[1].get(), lambert.get()) << c.what;
        EXPECT_FALSE(clone->isDirty()) << "built at once";
        // The same hatch serves all the cases, so a part added to it instead of to its clone would
        // also spoil the rounds that follow.
        EXPECT_EQ(hatch->getMaterials().size(), 1u) << "the given material is left as it was";
    }
}

// A mesh whose vertices span the box from the origin to the extents, with
// texture coordinates (1, 2).
NodeRefPtr texturedBox(float dx, float dy, float dz)
{
    NodeRefPtr node = meshNode(nullptr);
    quarn::graphics::VertexBufferRefPtr buffer(
        new quarn::graphics::VertexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC));
    buffer->setFormat(quarn::graphics::VertexFormat::fromString("position(3f) texcoord0(2f)"));
    // Two opposite corners are enough to fix the extents; nothing here is drawn.
    buffer->setCount(2);
    {
        // The block ends the write iterator's life before the buffer is handed to the mesh and
        // read by others.
        quarn::graphics::VertexIterator it(*buffer, quarn::core::BufferBase::LOCK_WRITE);
        it.setPosition(0, 0, 0);
        it.setTextureCoord(0, 1.0f, 2.0f);
        it.next();
        it.setPosition(dx, dy, dz);
        it.setTextureCoord(0, 1.0f, 2.0f);
    }
    node->getVisual()->setVertexBuffer(buffer.get());
    return node;
}

std::vector<float> textureCoordinates(Node& node)
{
    quarn::graphics::VertexBuffer& buffer = *node.getVisual()->getVertexBuffer();
    std::vector<float> values;
    quarn::graphics::VertexIterator it(buffer, quarn::core::BufferBase::LOCK_READ);
    for (; !it.atEnd(); it.next()) {
        float uv[2];
        // Copies the two floats out of the raw slot bytes, so the result is a flat list: u, v of
        // the first vertex, then u, v of the second.
        std::memcpy(uv, it.slot(quarn::graphics::VertexFormat::SLOT_TEXTURE_COORD0), sizeof uv);
        values.insert(values.end(), uv, uv + 2);
    }
    return values;
}

TEST(HatchScaleTest, FactorIsTheLargestExtentOverTheScaleInHundredths)
{
    quarn::pebblewick::settings::SettingsRegistry registry;
    auto& layer = registry.pushLayer("test");
    NodeRefPtr box = texturedBox(2.0f, 5.0f, 3.0f);
    struct Case
    {
        const char* scale;
        float factor;
    };
    // The largest extent of the box is 5, so scale 1 gives 5 / (1 * 100) = 0.05, scale 0.5 gives 5
    // / 50 = 0.1 and scale 5 gives 5 / 500 = 0.01.
    const Case cases[] = {{"1", 0.05f}, {"0.5", 0.1f}, {"5", 0.01f}};
    for (const Case& c : cases) {
        layer.setValue("hatch.scale", c.scale);
        EXPECT_FLOAT_EQ(quarn::pebblewick::hatchScaleFactor(*box, registry), c.factor) << c.scale;
    }
    // A node without a visual has no extent to measure and gets the neutral factor, although the
    // layer still holds the scale 5 from the last round.
    EXPECT_FLOAT_EQ(quarn::pebblewick::hatchScaleFactor(*NodeRefPtr(new Node()), registry), 1.0f);

    layer.setValue("hatch.scale", "0.5");
    quarn::pebblewick::applyHatchScale(*box, registry);
    const std::vector<float> scaled = textureCoordinates(*box);
    // The factor 0.1 turns (1, 2) into (0.1, 0.2) at both vertices.
    const float expected[] = {0.1f, 0.2f, 0.1f, 0.2f};
    // Fatal on purpose, because the loop below indexes four elements.
    ASSERT_EQ(scaled.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(scaled[i], expected[i]) << i;
}

TEST(HatchScaleTest, AMissingOrNonPositiveScaleLeavesCoordinatesAndWarns)
{
    for (const char* scale : {"", "0", "-2", "abc"}) {
        quarn::pebblewick::settings::SettingsRegistry registry;
        // Only a non-empty entry pushes a layer; otherwise the registry has no hatch.scale at all.
        if (*scale)
            registry.pushLayer("test").setValue("hatch.scale", scale);
        NodeRefPtr box = texturedBox(2.0f, 5.0f, 3.0f);
        // The capture starts before both calls, so a warning from either one satisfies the check
        // at the end of the round.
        quarn::test::LogCapture log;
        EXPECT_FLOAT_EQ(quarn::pebblewick::hatchScaleFactor(*box, registry), 1.0f) << scale;
        quarn::pebblewick::applyHatchScale(*box, registry);
        EXPECT_EQ(textureCoordinates(*box), (std::vector<float>{1.0f, 2.0f, 1.0f, 2.0f})) << scale;
        EXPECT_TRUE(log.contains("hatch.scale")) << scale;
    }
    // A factor of exactly 1 (extent 100, scale 1) leaves the buffer alone.
    quarn::pebblewick::settings::SettingsRegistry registry;
    registry.pushLayer("test").setValue("hatch.scale", "1");
    NodeRefPtr big = texturedBox(100.0f, 1.0f, 1.0f);
    quarn::pebblewick::applyHatchScale(*big, registry);
    EXPECT_EQ(textureCoordinates(*big), (std::vector<float>{1.0f, 2.0f, 1.0f, 2.0f}));
}

// Material scripts in memory; each records its calls in the global list
// "calls" of the shared state.
class ScriptMaterialTest : public ::testing::Test
{
protected:
    ScriptMaterialTest()
    {
        // "calls or {}" keeps a list that an earlier script began, so records of several scripts
        // end up in one sequence.
        add("full.lua", "calls = calls or {}\n"
                        "function initMaterial(shader) calls[#calls + 1] = 'full.init' end\n"
                        "function customizeMaterial(stage, shader, target, node)\n"
                        "  calls[#calls + 1] = 'full.customize' .. (node and ' node' or '') end\n"
                        "function deinitMaterial(stage, target) calls[#calls + 1] = 'full.deinit' end\n");
        add("plain.lua", "calls = calls or {}\n"
                         "function initMaterial(shader) calls[#calls + 1] = 'plain.init' end\n");
        // Defines deinitMaterial without customizeMaterial, to show that the first is not called
        // unless the second exists.
        add("uncustomized.lua", "calls = calls or {}\n"
                                "function initMaterial(shader) calls[#calls + 1] = 'uncustomized.init' end\n"
                                "function deinitMaterial(stage, target) calls[#calls + 1] = 'uncustomized.deinit' end\n");
        add("noinit.lua", "function customizeMaterial() end\n");
        add("broken.lua", "function initMaterial( end\n");
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_assets);
    }
    ~ScriptMaterialTest() override
    {
        // Runs before the members are destroyed, so the process-wide manager has dropped the
        // provider by the time the script texts go away.
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_assets.get());
    }

    void add(const std::string& name, const std::string& text)
    {
        m_texts.push_back(text);
        m_assets->addBuffer(name, m_texts.back().data(), static_cast<std::uint32_t>(m_texts.back().size()));
    }

    // The calls recorded since the last look, in order.
    std::vector<std::string> calls()
    {
        std::vector<std::string> result;
        // Needs at least one living ScriptMaterial: without one sharedScript() is null and there
        // is no state to read.
        lua_State* state = ScriptMaterial::sharedScript()->getState();
        lua_getglobal(state, "calls");
        // Every pass pops what it pushed, so index -1 is the list again at the next test. With two
        // records, passes 1 and 2 copy them, and pass 3 finds nil, pops it and stops. If the
        // global is not a table, the loop does not run and the result is empty.
        for (int i = 1; lua_istable(state, -1); ++i) {
            lua_rawgeti(state, -1, i);
            if (lua_isnil(state, -1)) {
                lua_pop(state, 1);
                break;
            }
            result.emplace_back(lua_tostring(state, -1));
            lua_pop(state, 1);
        }
        // Removes the global pushed at the start, whatever its type, which leaves the Lua stack as
        // it was found.
        lua_pop(state, 1);
        // A new empty table rather than nil, because the script functions append with #calls + 1
        // and would raise an error if the global were gone.
        lua_newtable(state);
        lua_setglobal(state, "calls");
        return result;
    }

    quarn::assets::providers::VirtualAssetProviderRefPtr m_assets{new quarn::assets::providers::VirtualAssetProvider};
    // A list, not a vector: its elements never move, so the data pointers given to addBuffer stay
    // valid while more texts are added.
    std::list<std::string> m_texts;
};

using Calls = std::vector<std::string>;

TEST_F(ScriptMaterialTest, TwoScriptsShareOneStateAndKeepTheirOwnFunctions)
{
    ScriptMaterialRefPtr full(new ScriptMaterial("full.lua"));
    ScriptMaterialRefPtr uncustomized(new ScriptMaterial("plain.lua"));
    // Both materials must be alive at once for this, and the init records show that loading
    // happens in the constructor, before any shader() call.
    EXPECT_EQ(full->getSharedScript(), uncustomized->getSharedScript());
    EXPECT_EQ(calls(), (Calls{"full.init", "plain.init"}));
    EXPECT_EQ(full->getName(), "full.lua");
    EXPECT_TRUE(full->isScriptLoaded());
    EXPECT_TRUE(full->isDirty());
    // The reset chunk cleared the first script's globals before the second ran.
    EXPECT_FALSE(uncustomized->hasDeinitFunction());
    EXPECT_FALSE(uncustomized->hasCustomizeFunction());

    quarn::objects::NodeRefPtr node(new Node());
    // Set before shader(), since that call runs customizeMaterial; the " node" suffix in the
    // record proves that the node arrived.
    full->setNode(node.get());
    full->shader();
    uncustomized->shader();
    // One record for two builds, because plain.lua defines no customizeMaterial.
    EXPECT_EQ(calls(), (Calls{"full.customize node"}));
    EXPECT_TRUE(full->isCustomized());
    EXPECT_NE(full->getLastTarget(), nullptr);

    full->deinit();
    uncustomized->deinit();
    EXPECT_EQ(calls(), (Calls{"full.deinit"}));
    EXPECT_FALSE(full->isScriptLoaded());
    EXPECT_EQ(full->getLastTarget(), nullptr);
    // The first deinit() already unloaded the script, so the second must not reach the Lua
    // function again.
    full->deinit();
    EXPECT_TRUE(calls().empty()) << "once per build";
}

TEST_F(ScriptMaterialTest, DeinitNeedsACustomizedBuild)
{
    ScriptMaterialRefPtr material(new ScriptMaterial("uncustomized.lua"));
    EXPECT_TRUE(material->hasDeinitFunction());
    // Drops the init record, so the later check for an empty list speaks of deinit alone.
    calls();
    material->deinit();
    EXPECT_TRUE(material->isDirty());
    EXPECT_TRUE(material->isScriptLoaded()) << "never built: nothing to release";
    material->shader();
    // After a build, deinit() unloads the script even though its Lua function is skipped; before
    // the build, above, it left the script loaded.
    material->deinit();
    EXPECT_TRUE(calls().empty()) << "no customizeMaterial, so nothing to deinit";
    EXPECT_FALSE(material->isScriptLoaded());
}

TEST_F(ScriptMaterialTest, ReloadingDeinitsThenInitsWithANewOwnShader)
{
    ScriptMaterialRefPtr material(new ScriptMaterial("full.lua"));
    material->shader();
    quarn::graphics::Shader* first = material->getOwnShader();
    calls();
    // The old script's deinit must come before the new init, and it runs at all because shader()
    // has customized the material.
    material->load("full.lua");
    EXPECT_EQ(calls(), (Calls{"full.deinit", "full.init"}));
    EXPECT_NE(material->getOwnShader(), first);
}

TEST_F(ScriptMaterialTest, ClonesShareFunctionsAndCustomizeForTheirNode)
{
    ScriptMaterialRefPtr material(new ScriptMaterial("full.lua"));
    ScriptMaterialRefPtr copy(material->clone());
    // Clears whatever loading and cloning recorded, leaving just the copy's own build to be
    // checked.
    calls();
    EXPECT_TRUE(copy->isScriptLoaded());
    EXPECT_EQ(copy->getOwnShader(), material->getOwnShader());
    quarn::objects::NodeRefPtr node(new Node());
    copy->setNode(node.get());
    // Marks the copy as changed once its node is set, so that the next shader() call customizes
    // for that node.
    copy->markChanged();
    copy->shader();
    EXPECT_EQ(calls(), (Calls{"full.customize node"}));
}

TEST_F(ScriptMaterialTest, TheLastMaterialTakesTheSharedStateWithIt)
{
    {
        ScriptMaterialRefPtr material(new ScriptMaterial("plain.lua"));
        ASSERT_NE(ScriptMaterial::sharedScript(), nullptr);
    }
    // The block above held the one reference, so this fails if any other material is still alive
    // in the process.
    EXPECT_EQ(ScriptMaterial::sharedScript(), nullptr);
    ScriptMaterialRefPtr again(new ScriptMaterial("plain.lua"));
    ASSERT_NE(ScriptMaterial::sharedScript(), nullptr);
    // The first material's init record was never read, so a surviving state would show two entries
    // here.
    EXPECT_EQ(calls(), (Calls{"plain.init"})) << "a fresh state";
}

TEST_F(ScriptMaterialTest, BadScriptsFailToLoadNamingTheFile)
{
    // Stays alive throughout, so the failing loads run in a shared state that another material is
    // using.
    ScriptMaterialRefPtr keep(new ScriptMaterial("plain.lua"));
    struct Case
    {
        const char* file;
        const char* message;
    };
    // Three ways to fail: a script without initMaterial, a syntax error, and a file that no
    // provider has.
    const Case cases[] = {{"noinit.lua", "noinit.lua"}, {"broken.lua", ""}, {"missing.lua", "missing.lua"}};
    for (const Case& c : cases) {
        ScriptMaterialRefPtr material(new ScriptMaterial());
        try {
            material->load(c.file);
            // Records a failure without throwing, so the handler below does not swallow it and the
            // remaining cases still run.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_FALSE(material->isScriptLoaded()) << c.file;
    }
    // Stricter than the loop, which accepts any std::exception. The temporary reference lives
    // until the end of the full expression, so the material outlasts the load() call.
    EXPECT_THROW(ScriptMaterialRefPtr(new ScriptMaterial()).get()->load("missing.lua"),
                 quarn::io::FileNotFoundException);
}

} // namespace
