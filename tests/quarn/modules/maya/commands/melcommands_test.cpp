/*
 * Runs short MEL scripts against an import context and then looks at the nodes, attributes,
 * connections and log lines they leave behind. A script is parsed into a command list and run in
 * order, and setAttr and addAttr act on the node that was created or selected last, so the order
 * of statements matters. The fixture points the shared asset manager at a scratch directory and
 * listens to the shared logger, and puts both back afterwards. The later tests use this to
 * reference one scene from another, with and without a cache.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/core/logger.h"
#include "quarn/modules/maya/attributes/boolattribute.h"
#include "quarn/modules/maya/attributes/genericattributes.h"
#include "quarn/modules/maya/attributes/mayasimpleattribute.h"
#include "quarn/modules/maya/attributes/stringattribute.h"
#include "quarn/modules/maya/melexception.h"
#include "quarn/modules/maya/referencecache.h"
#include "tests/quarn/modules/maya/mayatesting.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::maya::test {

namespace {

using quarn::assets::AssetManager;

// A context, the log lines written meanwhile, and an asset root of the
// test's own for referenced scenes.
class MELCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = quarn::test::freshScratchDirectory("quarn_maya");
        // The logger is shared by the whole process and writes into this fixture's buffer from
        // here on.
        quarn::core::Logger::instance().addSink(quarn::core::Logger::ALL_LEVELS, &m_log);
        // Providers left over from elsewhere could answer for a file name, so a test starts with
        // none and registers its own if it needs one.
        manager().unregisterAllProviders();
        manager().setRootDirectory(m_root.string());
    }
    void TearDown() override
    {
        manager().unregisterAllProviders();
        manager().setRootDirectory(".");
        // The logger outlives the fixture, so it has to let go of m_log before that member is
        // destroyed.
        quarn::core::Logger::instance().removeSink(&m_log, quarn::core::Logger::ALL_LEVELS);
        std::filesystem::remove_all(m_root);
    }

    static AssetManager& manager() { return AssetManager::instanceMutable(); }

    void write(const std::string& name, const std::string& text) const { quarn::test::writeFile(m_root / name, text); }

    std::string log() const { return m_log.str(); }
    // Counts how often the text occurs in the log. The search goes on one character after a hit,
    // so overlapping hits count as well: "aa" occurs twice in "aaa".
    std::size_t logged(const std::string& text) const
    {
        std::size_t count = 0;
        for (std::size_t at = log().find(text); at != std::string::npos; at = log().find(text, at + 1))
            ++count;
        return count;
    }

    // Lists the nodes in the context's order, with the parent after a "<": a mesh "c" below "a"
    // reads "c<a", and a node without a parent is its name alone.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const MayaNode* node : context.nodes)
            result.push_back(node->name + (node->parent.empty() ? "" : "<" + node->parent));
        return result;
    }

    // Nodes stay in here from one interpret() call to the next, so a second script can select what
    // the first one made.
    MayaImportContext context;
    std::filesystem::path m_root;
    std::stringbuf m_log;
};

TEST_F(MELCommands, CreateNodeAndSetAttrApplyToTheNewNode)
{
    interpret(context, "createNode transform -n \"pCube1\";\n"
                       "\tsetAttr \".t\" -type \"double3\" 1 2 3;\n"
                       "\tsetAttr \".visibility\" no;\n"
                       "createNode mesh -n \"pCubeShape1\" -p \"pCube1\";\n"
                       "\tsetAttr -k off \".v\";\n"
                       "\tsetAttr \".io\" yes;\n"
                       "\tsetAttr \".vt[0]\" 1 2 3;\n"
                       "\tsetAttr \".list\" -type \"Int32Array\" 2 1 2;\n"
                       "\tsetAttr \".s\" 3;\n"
                       "createNode unknownThing -n \"u1\";\ncreateNode unknownThing -n \"u2\";\n");
    // A node of an unknown type is still made, so that later statements have something to act on.
    EXPECT_EQ((std::vector<std::string>{"pCube1", "pCubeShape1<pCube1", "u1", "u2"}), names());
    MayaNode* transform = context.nodes[0];
    // The script wrote the long name "visibility", but the attribute is stored under its short
    // one, so lookups must use "v".
    EXPECT_FALSE(static_cast<BoolAttribute*>(transform->findAttribute("v"))->value) << "visibility is v";
    auto* translate = static_cast<Double3Attribute*>(transform->getAttribute("t", ATTRIBUTE_DOUBLE3));
    ASSERT_TRUE(translate);
    // The three numbers after the type become one value, not three attributes.
    EXPECT_EQ((std::array<double, 3>{1, 2, 3}), translate->value);

    MayaNode* shape = context.nodes[1];
    EXPECT_EQ(MayaNode::TYPE_MESH, shape->type);
    EXPECT_EQ(nullptr, shape->findAttribute("v")) << "setAttr without a value or type makes nothing";
    EXPECT_TRUE(static_cast<BoolAttribute*>(shape->getAttribute("io", ATTRIBUTE_BOOL))->value);
    EXPECT_EQ(nullptr, shape->findAttribute("list")) << "array types are not made";
    EXPECT_EQ(nullptr, shape->findAttribute("s"));
    EXPECT_EQ(MayaNode::TYPE_OTHER, context.nodes[2]->type);
    // Two nodes have this type, yet the warning comes once.
    EXPECT_EQ(1u, logged("Unknown Maya node type 'unknownThing'")) << log();
}

TEST_F(MELCommands, SetAttrErrorsNameTheNodeAndStatement)
{
    std::string text = "createNode mesh -n \"m\";\n\n\tsetAttr \".vt[0:1]\" 1 2 3 4 5;";
    MELCommandList commands = parse(text);
    try {
        runMELCommands(commands, context, nullptr);
        FAIL();
    } catch (const MELException& error) {
        // The statement shows up twice: once in the error itself and once where the node and the
        // statement are added to it. The quotes are gone because the text is put together from the
        // parsed arguments.
        EXPECT_EQ("Invalid MEL command: setAttr .vt[0:1] 1 2 3 4 5 in node 'm': setAttr .vt[0:1] 1 2 3 4 5",
                  error.getMessage());
        EXPECT_EQ(3, error.getLineNumber());
    }
    // An empty attribute name is refused and leaves two spaces in a row in the message.
    EXPECT_EQ("Invalid MEL command: setAttr  1",
              failureOf([&] { interpret(context, "createNode transform; setAttr \"\" 1;"); }));
}

TEST_F(MELCommands, AddAttrWithDefaultAndSelect)
{
    // Each select changes where the next setAttr goes: "gate" reaches t, "lost" goes nowhere
    // because the node is missing, and the last value lands on lambert1.
    interpret(context, "createNode transform -n \"t\";\n"
                       "addAttr -ci true -sn \"speed\" -ln \"speed\" -dv 2.5 -at \"double\";\n"
                       "addAttr -sn \"label\" -at \"string\";\n"
                       "addAttr -sn \"c\" -at \"float3\";\n"
                       "createNode transform -n \"other\";\n"
                       "select -ne :t;\n"
                       "setAttr \".label\" -type \"string\" \"gate\";\n"
                       "select -ne :missing;\n"
                       "setAttr \".label\" -type \"string\" \"lost\";\n"
                       "select -ne :lambert1;\n"
                       "setAttr \".c\" -type \"float3\" 0.5 0.5 0.5;\n");
    MayaNode* node = context.nodes[0];
    // The value comes from -dv alone, as no setAttr follows for "speed".
    EXPECT_DOUBLE_EQ(2.5, static_cast<DoubleAttribute*>(node->getAttribute("speed", ATTRIBUTE_DOUBLE))->value[0]);
    EXPECT_EQ("gate", static_cast<StringAttribute*>(node->getAttribute("label", ATTRIBUTE_STRING))->value);
    // Without a default addAttr makes no attribute for "c", and the setAttr for it came after
    // lambert1 was selected.
    EXPECT_EQ(nullptr, node->findAttribute("c"));
    // The flag -sn wants a string, so the number 7 throws while addAttr is at work.
    EXPECT_EQ("Requested string argument, but was number!",
              failureOf([&] { interpret(context, "select -ne :t; addAttr -sn 7 -at \"double\";"); }))
        << "and nothing leaks";
    // The nodes are t, other and lambert1; selecting ":missing" made none.
    ASSERT_EQ(3u, context.nodes.size()) << "lambert1 is made when selected";
    EXPECT_EQ(MayaNode::TYPE_LAMBERT, context.nodes[2]->type);
    EXPECT_EQ((std::array<float, 3>{0.5f, 0.5f, 0.5f}),
              static_cast<Float3Attribute*>(context.nodes[2]->findAttribute("c"))->value);
}

TEST_F(MELCommands, ConnectAttrLinksBothEnds)
{
    interpret(context, "createNode mesh -n \"shape\";\ncreateNode shadingEngine -n \"rockSG\";\n"
                       "createNode transform -n \"t\";\n"
                       "connectAttr \"shape.instObjGroups[0]\" \"rockSG.dagSetMembers\" -na;\n"
                       "connectAttr \"t.translate\" \"rockSG.dsm\" -na;\n"
                       "connectAttr \"missing.a\" \"rockSG.dsm\";\n");
    MayaNode* shape = context.nodes[0];
    MayaNode* engine = context.nodes[1];
    // Long names are turned into short ones and the index is dropped: "instObjGroups[0]" is found
    // as "iog".
    MayaAttribute* instances = shape->findAttribute("iog");
    ASSERT_TRUE(instances);
    // The source had no such attribute before, so one without a value is made just to hold the
    // link.
    EXPECT_EQ(ATTRIBUTE_DUMMY, instances->kind);
    EXPECT_EQ("rockSG", instances->connectedNode);
    EXPECT_EQ("dsm", instances->connectedAttribute);
    auto* members = static_cast<GenericTypedDataAttribute*>(engine->findAttribute("dsm"));
    // The target collects its sources in a list, so the second connection does not replace the
    // first. The third statement names a node that does not exist and adds nothing.
    ASSERT_EQ(2u, members->connections.size());
    EXPECT_EQ("shape", members->connections[0].node);
    EXPECT_EQ("iog", members->connections[0].attribute);
    EXPECT_EQ("t", members->connections[1].node);

    // A name without a dot has no attribute part and is refused.
    EXPECT_EQ("Invalid MEL command: connectAttr shape rockSG.dsm",
              failureOf([&] { interpret(context, "connectAttr \"shape\" \"rockSG.dsm\";"); }));
    // The upper bound is exclusive: 4194304, which is 2 to the power of 22, is already out of
    // range.
    EXPECT_EQ("Index 4194304 out of bounds [0:4194304]!: connectAttr shape.iog[4194304] rockSG.dsm",
              failureOf([&] { interpret(context, "connectAttr \"shape.iog[4194304]\" \"rockSG.dsm\";"); }));
}

TEST_F(MELCommands, NamespacesPrefixNamesParentsAndConnections)
{
    const std::string ns = "ns";
    interpret(context, "createNode transform -n \"a\";\ncreateNode mesh -n \"c\" -p \"a\";\ncreateNode transform;\n"
                       "connectAttr \"a.b\" \"c.d\";\nselect -ne :a;\nsetAttr \".v\" no;\n", &ns);
    // The node created without a name gets the prefix alone.
    EXPECT_EQ((std::vector<std::string>{"ns:a", "ns:c<ns:a", "ns:"}), names());
    // Both ends of a connection are given without the namespace and are looked up with it.
    EXPECT_EQ("ns:c", context.nodes[0]->findAttribute("b")->connectedNode);
    // The unnamed node was created last, so this value reaches ns:a only if ":a" was resolved
    // inside the namespace.
    EXPECT_FALSE(static_cast<BoolAttribute*>(context.nodes[0]->findAttribute("v"))->value);
}

TEST_F(MELCommands, ReferencesAreReadOncePerImportAndRunPerNamespace)
{
    write("levels/rock.ma", "//Maya ASCII 2008 scene\ncreateNode transform -n \"rock\";\n"
                            "createNode mesh -n \"rockShape\" -p \"rock\";\n");
    // The lines cover a plain -r, which makes no nodes, two namespaces for the same file, an
    // absolute path from another machine that leads to the same asset, a reference without a
    // namespace, a deactivated one and a missing one.
    write("scene.ma", "//Maya ASCII 2008 scene\n"
                      "file -r -ns \"plain\" \"levels/rock.ma\";\n"
                      "file -rdi 1 -ns \"one\" -rfn \"oneRN\" \"levels/rock.ma\";\n"
                      "file -rdi 1 -ns \"two\" \"C:/artist/work/levels/rock.ma\";\n"
                      "file -rdi 1 \"levels/rock.ma\";\n"
                      "file -rdi 1 -ns \"off\" -dr 1 \"levels/rock.ma\";\n"
                      "file -rdi 1 -ns \"gone\" \"levels/missing.ma\";\n");
    // A provider that knows the files by name, as the game's asset tree does.
    manager().registerProvider(new quarn::assets::providers::FileSystemProvider(m_root.string()));
    ReferenceCache cache;
    context.referenceCache = &cache;
    MELCommandList commands;
    std::ifstream scene(m_root / "scene.ma");
    parseMayaASCII(commands, scene);
    runMELCommands(commands, context, nullptr);
    // The cache is local to this test and is destroyed before the context, which must not keep a
    // pointer to it.
    context.referenceCache = nullptr;

    // Without -ns the prefix is empty, but its colon stays: ":rock".
    EXPECT_EQ((std::vector<std::string>{"one:rock", "one:rockShape<one:rock", "two:rock", "two:rockShape<two:rock",
                                        ":rock", ":rockShape<:rock"}),
              names());
    // Three references are run, but the file is parsed once; the other two reuse the stored
    // command list.
    EXPECT_EQ(1u, logged("Parsing reference file '")) << log();
    EXPECT_EQ(1u, cache.lists.size());
    EXPECT_EQ(1u, logged("Skipping deactivated reference 'levels/rock.ma\n"));
    EXPECT_EQ(1u, logged("Referenced file not found: levels/missing.ma"));
}

TEST_F(MELCommands, ReferenceWithoutCacheAndNotAScene)
{
    write("rock.ma", "//Maya ASCII\ncreateNode transform -n \"rock\";\n");
    write("notes.ma", "createNode transform -n \"x\";\n");
    interpret(context, "file -rdi 1 -ns \"a\" \"rock.ma\";\nfile -rdi 1 -ns \"b\" \"rock.ma\";\n");
    EXPECT_EQ((std::vector<std::string>{"a:rock", "b:rock"}), names());
    // With no cache set, each of the two references parses the file again.
    EXPECT_EQ(2u, logged("Parsing reference file '"));
    // The file exists and holds a valid statement, but lacks the header comment, and that is an
    // error and not just a log line.
    EXPECT_EQ("Reference 'notes.ma' is not a Maya ASCII file!",
              failureOf([&] { interpret(context, "file -rdi 1 -ns \"n\" \"notes.ma\";"); }));
}

// A scene that references itself, directly or through others, would be read forever.
TEST_F(MELCommands, ReferenceCyclesAreRefused)
{
    write("a.ma", "//Maya ASCII\ncreateNode transform -n \"a\";\nfile -rdi 1 -ns \"b\" \"b.ma\";\n");
    write("b.ma", "//Maya ASCII\ncreateNode transform -n \"b\";\nfile -rdi 1 -ns \"a\" \"a.ma\";\n");
    write("self.ma", "//Maya ASCII\ncreateNode transform -n \"s\";\nfile -rdi 1 -ns \"s\" \"self.ma\";\n");
    // Both ways are tried because a cached list does not read the file again and still has to
    // notice the cycle.
    for (bool cached : {false, true}) {
        MayaImportContext fresh;
        ReferenceCache cache;
        fresh.referenceCache = cached ? &cache : nullptr;
        interpret(fresh, "file -rdi 1 -ns \"a\" \"a.ma\";\nfile -rdi 1 -ns \"s\" \"self.ma\";\n");
        std::vector<std::string> made;
        for (const MayaNode* node : fresh.nodes)
            made.push_back(node->name);
        // A nested reference uses its own namespace and does not add it to the outer one: the node
        // from b.ma is "b:b", not "a:b:b".
        EXPECT_EQ((std::vector<std::string>{"a:a", "b:b", "s:s"}), made) << cached;
        // The cache is declared after the context and so is destroyed before it.
        fresh.referenceCache = nullptr;
    }
    // In each of the two rounds b.ma is stopped from reading a.ma again and self.ma from reading
    // itself, which makes four.
    EXPECT_EQ(4u, logged("Refusing recursive reference '")) << log();
}

// Names from a scene reach only the asset tree: no absolute path, no "..".
TEST_F(MELCommands, ReferencedNamesStayInsideTheAssets)
{
    std::filesystem::path outside = quarn::test::freshScratchDirectory("quarn_maya_outside");
    quarn::test::writeFile(outside / "secret.ma", "//Maya ASCII\ncreateNode transform -n \"secret\";\n");
    // Makes the directory "sub" exist, so a path that climbs out through it would really lead to
    // the file outside.
    write("sub/x.ma", "//Maya ASCII\n");
    // The way from sub to the secret file, which has to start with "..".
    std::string relativeOut = std::filesystem::relative(outside / "secret.ma", m_root / "sub").string();
    interpret(context, "file -rdi 1 -ns \"abs\" \"" + (outside / "secret.ma").string() +
                           "\";\nfile -rdi 1 -ns \"up\" \"sub/" + relativeOut + "\";\n"
                           "file -rdi 1 -ns \"dots\" \"sub/..\";\n");
    // TearDown removes m_root alone, so this second directory is cleaned up here.
    std::filesystem::remove_all(outside);
    EXPECT_TRUE(context.nodes.empty());
    // One line for each of the three: the absolute path, the climbing one, and "sub/..", which
    // names a directory.
    EXPECT_EQ(3u, logged("Referenced file not found: ")) << log();
}

} // namespace

} // namespace quarn::maya::test
