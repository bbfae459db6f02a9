/*
 * Saves small object graphs in the binary and the XML form, loads them back and compares values,
 * pointer identity and counts of live objects. Test data comes from makeGraph, from small objects,
 * from committed files or from XML text built by leafXml; several tests edit the saved bytes
 * before loadFromStream reads them and picks the form from the content. The nodes of makeGraph
 * hold each other by counted pointers, so a test calls breakCycles on such a graph, whether saved,
 * loaded or cloned, before its handle goes. Otherwise the counts checked in TearDown stay above
 * zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "quarn/assets/asset.h"
#include "quarn/assets/assetdescription.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/identifier.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/serialize/binaryloadtoken.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/loadtoken.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlloadtoken.h"
#include "quarn/serialize/xmlsavetoken.h"
#include "tests/quarn/serialize/graph.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::serializetest {
namespace {

using quarn::reflect::Value;
using namespace quarn::serialize;

using quarn::test::readFile;

class SerializerTest : public ::testing::Test
{
protected:
    // Runs before every test, so registering the same types repeatedly in one process has to be
    // harmless.
    void SetUp() override { registerGraphTypes(); }
    void TearDown() override
    {
        // TearDown runs after the test body has returned and its local handles are gone, so any
        // count above zero here is an object that something still holds or that was never freed.
        EXPECT_EQ(Node::s_alive, 0);
        EXPECT_EQ(Mesh::s_alive, 0);
        EXPECT_EQ(Part::s_alive, 0);
    }

    // root -> a, b; a and b share one mesh; a.other = b and b.other = a.
    static NodeRefPtr makeGraph()
    {
        // The caller owns the graph through the returned root and must pass it to breakCycles when
        // done: a and b keep each other alive through m_other, even after root is gone.
        NodeRefPtr root(new Node), a(new Node), b(new Node);
        MeshRefPtr mesh(new Mesh);
        mesh->label = "rock & <stone>";
        // The numbers are later compared with ==, not within a tolerance, so a text form has to
        // write enough digits to give back the same bits for values such as 0.1f and 1.0 / 3.0.
        mesh->points = {0.1f, 2.5f, -3.0f, 1e-7f};
        // Double and trailing blanks, markup characters, both kinds of quote and the CDATA end
        // mark are spread over the texts so that an ordinary round trip already meets the cases in
        // which XML needs protection.
        root->m_name = "root  with blanks ";
        root->m_count = -42;
        root->m_weight = 0.1f;
        root->m_ratio = 1.0 / 3.0;
        root->m_tags = {3, 1, 4};
        root->m_scores = {{"alpha", 1}, {"b&\"c'", 2}};
        a->m_name = "a";
        b->m_name = "b ]]> end";
        a->m_mesh = mesh;
        b->m_mesh = mesh;
        a->m_other = b;
        b->m_other = a;
        root->m_children = {a, b};
        return root;
    }

    // Opens the cycle from the outside: clearing m_other on the direct children of root is enough,
    // since makeGraph sets that link nowhere else. The children themselves stay owned by
    // m_children and go with the root.
    static void breakCycles(Node* root)
    {
        for (auto& child : root->m_children)
            child->m_other = nullptr;
    }

    // Compares against the literals of makeGraph, so the two functions must be changed together. A
    // caller that altered a value first has to put the expected one back before calling.
    static void expectSameGraph(const Node& loaded, bool withMaps)
    {
        EXPECT_EQ(loaded.m_name, "root  with blanks ");
        EXPECT_EQ(loaded.m_count, -42);
        EXPECT_EQ(loaded.m_weight, 0.1f);
        EXPECT_EQ(loaded.m_ratio, 1.0 / 3.0);
        EXPECT_EQ(loaded.m_tags, (std::vector<int>{3, 1, 4}));
        if (withMaps) {
            EXPECT_EQ(loaded.m_scores, (std::map<std::string, int>{{"alpha", 1}, {"b&\"c'", 2}}));
        }
        // A fatal assertion returns from this helper alone, not from the test that called it. It
        // is needed here because the next lines index the first two children.
        ASSERT_EQ(loaded.m_children.size(), 2u);
        Node* a = loaded.m_children[0].get();
        Node* b = loaded.m_children[1].get();
        EXPECT_EQ(a->m_name, "a");
        EXPECT_EQ(b->m_name, "b ]]> end");
        // These compare addresses, not contents: a loader that made a fresh copy for every link
        // would pass the name checks above and fail here. The same holds for the mesh shared by a
        // and b.
        EXPECT_EQ(a->m_other.get(), b);
        EXPECT_EQ(b->m_other.get(), a);
        ASSERT_TRUE(a->m_mesh);
        EXPECT_EQ(a->m_mesh.get(), b->m_mesh.get());
        EXPECT_EQ(a->m_mesh->label, "rock & <stone>");
        EXPECT_EQ(a->m_mesh->points, (std::vector<float>{0.1f, 2.5f, -3.0f, 1e-7f}));
    }

    // The token type chooses the form written; the load gets no token and has to recognise the
    // form from the bytes. When file is given, it receives the saved bytes for further checks.
    template <class Token>
    static NodeRefPtr roundTrip(Node* root, std::string* file = nullptr)
    {
        std::stringstream buffer;
        Token token;
        Serializer::saveToStream(buffer, Value(root), token);
        if (file)
            *file = buffer.str();
        buffer.seekg(0);
        Value loaded = Serializer::loadFromStream(buffer);
        // The loaded Value gives out a plain pointer, and the counted handle made from it here
        // becomes the owner on which the caller's cleanup depends.
        return NodeRefPtr(loaded.getPointer<Node>());
    }
};

TEST_F(SerializerTest, GraphRoundTripsInBothForms)
{
    NodeRefPtr root = makeGraph();
    std::string binary, xml;
    // Both forms are made from the same unchanged graph, so a difference between the two loaded
    // results can only come from the form and not from the data.
    NodeRefPtr fromBinary = roundTrip<BinarySaveToken>(root.get(), &binary);
    NodeRefPtr fromXml = roundTrip<XMLSaveToken>(root.get(), &xml);
    expectSameGraph(*fromBinary, true);
    expectSameGraph(*fromXml, true);
    EXPECT_EQ(binary.substr(0, 5), std::string("\xc7\x87\x16\x92\x37", 5));
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u);
    // Each mesh and node is written once: root, a, b and the shared mesh.
    EXPECT_NE(xml.find("numvalues=\"4\""), std::string::npos);
    // Three separate graphs exist by now, each with its own cycle between a and b, and each has to
    // be opened by itself.
    breakCycles(root.get());
    breakCycles(fromBinary.get());
    breakCycles(fromXml.get());
}

// A name is read as the text its code decodes to: digits after the name's
// end and above the twelfth are not part of it, so codes carrying them name
// the same chunks and attributes.
TEST_F(SerializerTest, BinaryNamesMatchTheirDecodedTexts)
{
    NodeRefPtr root = makeGraph();
    std::ostringstream out;
    BinarySaveToken token;
    Serializer::saveToStream(out, Value(root.get()), token);
    breakCycles(root.get());
    // Every name replaced below has at most eight characters, so adding 1 alters the lowest of the
    // twelve digits, past the name's end. Adding 37^12 sets a thirteenth digit instead. The sum
    // cannot overflow: a code of twelve digits is below 37^12, and twice that is about 1.32e19,
    // under the 64-bit limit of about 1.84e19.
    constexpr quarn::core::Identifier::Code ABOVE_TWELVE_DIGITS = 6582952005840035281ull; // 37^12
    const struct
    {
        const char* name;
        quarn::core::Identifier::Code extra;
    } cases[] = {{"after the end", 1}, {"above twelve digits", ABOVE_TWELVE_DIGITS}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::string file = out.str();
        int replaced = 0;
        for (const char* name : {"value", "property", "element", "type", "id", "name", "key"}) {
            const quarn::core::Identifier::Code code = quarn::core::Identifier(name).code();
            const quarn::core::Identifier::Code changed = code + test.extra;
            // The code is searched for as its eight raw bytes in memory order, which is how it
            // stands in the file.
            const std::string from(reinterpret_cast<const char*>(&code), 8);
            const std::string to(reinterpret_cast<const char*>(&changed), 8);
            // Old and new codes are both eight bytes long, so no chunk size or offset in the file
            // changes. The search goes on at at + 8, behind the replaced bytes.
            for (std::size_t at = file.find(from); at != std::string::npos; at = file.find(from, at + 8), ++replaced)
                file.replace(at, 8, to);
        }
        // Without this check the test would also pass if no code had been found and the file were
        // loaded unchanged.
        EXPECT_GT(replaced, 20);
        std::istringstream in(file);
        NodeRefPtr loaded(Serializer::loadFromStream(in).getPointer<Node>());
        ASSERT_TRUE(loaded);
        expectSameGraph(*loaded, true);
        breakCycles(loaded.get());
    }
}

// The nodes link each other in a cycle before the mesh fails; nothing may
// stay alive (the fixture checks the counts, LeakSanitizer the memory).
TEST_F(SerializerTest, LoadFailingAfterLinksLeavesNoObjectAlive)
{
    NodeRefPtr root = makeGraph();
    // The label travels through the save like any other text and makes the mesh fail when it is
    // loaded. Both children share this mesh, so one assignment spoils it for both.
    root->m_children[0]->m_mesh->label = MeshSerializer::FAILING_LABEL;
    for (bool binary : {true, false}) {
        std::stringstream buffer;
        BinarySaveToken binaryToken;
        XMLSaveToken xmlToken;
        // The cast gives both arms of the conditional a common type, so the result is a reference
        // to one of the two tokens. BinarySaveToken and XMLSaveToken alone would offer none.
        Serializer::saveToStream(buffer, Value(root.get()), binary ? static_cast<SaveToken&>(binaryToken) : xmlToken);
        buffer.seekg(0);
        // The saved graph is still alive during the load, so the counts start at three nodes and
        // one mesh. The failed load must bring them back to these values, not to zero.
        const int nodes = Node::s_alive;
        const int meshes = Mesh::s_alive;
        EXPECT_THROW(Serializer::loadFromStream(buffer), quarn::core::Exception) << (binary ? "binary" : "xml");
        EXPECT_EQ(Node::s_alive, nodes);
        EXPECT_EQ(Mesh::s_alive, meshes);
    }
    breakCycles(root.get());
}

// A load may allow fewer types than files may create at all: a file naming
// a refused type fails as a whole, before any object of it exists, and
// leaves nothing alive.
TEST_F(SerializerTest, ATypeCheckRefusesTypesBeforeTheyAreMade)
{
    NodeRefPtr root = makeGraph();
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "xml");
        std::stringstream buffer;
        BinarySaveToken binaryToken;
        XMLSaveToken xmlToken;
        Serializer::saveToStream(buffer, Value(root.get()), binary ? static_cast<SaveToken&>(binaryToken) : xmlToken);
        const int nodes = Node::s_alive;
        const int meshes = Mesh::s_alive;
        std::vector<std::string> asked;
        // The refusing pass comes first and the allowing pass reads the same bytes afterwards,
        // which shows that the refusal came from the check and not from a damaged file.
        for (bool allowMeshes : {false, true}) {
            // The pass before may have left the stream in a failed state, and seekg does nothing
            // on a failed stream; the flags have to be cleared before the rewind.
            buffer.clear();
            buffer.seekg(0);
            std::unique_ptr<LoadToken> token(LoadToken::createLoadToken(buffer));
            ASSERT_NE(token, nullptr);
            // The check is set between creating the token and loading, which is why this test does
            // not use loadFromStream. It captures asked and allowMeshes by reference, and the
            // token is destroyed at the end of the same pass, before either goes.
            token->setTypeCheck([&](const quarn::reflect::Type& type) {
                asked.push_back(type.name());
                return allowMeshes || type.name() != "quarn::serializetest::Mesh";
            });
            if (!allowMeshes) {
                EXPECT_THROW(token->load(buffer), quarn::io::ContentException);
                EXPECT_EQ(Mesh::s_alive, meshes);
                EXPECT_EQ(Node::s_alive, nodes);
            } else {
                NodeRefPtr loaded(token->load(buffer).getPointer<Node>());
                expectSameGraph(*loaded, true);
                breakCycles(loaded.get());
            }
        }
        // Proves that the check was really asked about the mesh type, so the result does not rest
        // on the exception alone.
        EXPECT_NE(std::find(asked.begin(), asked.end(), "quarn::serializetest::Mesh"), asked.end());
    }
    breakCycles(root.get());
}

// A failed load from an asset names the asset as the file and the asset load
// as the place it was thrown from.
TEST_F(SerializerTest, AFailedAssetLoadNamesTheAssetAndItsLoad)
{
    // The text "hello" belongs to neither form, so the load fails at once. What matters here is
    // what the exception carries: the description's name as file name, and the load function as
    // the first stack frame.
    quarn::assets::AssetDescription description;
    description.setName("levels/cave.quarn");
    // The asset owns the stream it is given.
    quarn::assets::AssetRefPtr asset(new quarn::assets::Asset(nullptr, &description, new std::stringbuf("hello")));
    try {
        Serializer::loadFromAsset(*asset);
        ADD_FAILURE() << "no exception";
    } catch (const quarn::io::IOException& e) {
        EXPECT_EQ("levels/cave.quarn", e.getFileName());
        const auto& frame = e.getStackTrace()->getFrames().front();
        EXPECT_EQ("quarn::serialize::Serializer::loadFromAsset", frame.description);
        EXPECT_EQ("quarn/serialize/serializer", frame.file);
    }
}

// Equal contents would also be found in a shallow copy that shares its children with the source.
// The two address comparisons rule that out for a child node and for the mesh below it.
TEST_F(SerializerTest, CloneDeepCopiesEveryObject)
{
    NodeRefPtr root = makeGraph();
    NodeRefPtr copy(Serializer::cloneDeep(Value(root.get())).getPointer<Node>());
    expectSameGraph(*copy, true);
    EXPECT_NE(copy->m_children[0].get(), root->m_children[0].get());
    EXPECT_NE(copy->m_children[0]->m_mesh.get(), root->m_children[0]->m_mesh.get());
    breakCycles(root.get());
    breakCycles(copy.get());
}

// A round trip cannot notice a change made to writer and reader alike; comparing with a file on
// disk does. The load afterwards uses the bytes just written, which are known to equal that file
// if the first check held.
TEST_F(SerializerTest, BinaryBytesMatchTheHandMadeFile)
{
    Leaf leaf;
    leaf.n = 7;
    std::ostringstream out;
    BinarySaveToken token;
    Serializer::saveToStream(out, Value(&leaf), token);
    EXPECT_EQ(out.str(), readFile(QUARN_TEST_DATA_DIR "/serialize/leaf.quarn"));

    std::istringstream in(out.str());
    Value loaded = Serializer::loadFromStream(in);
    // A Leaf is held by a unique_ptr here, unlike the nodes with their counted handles: the
    // pointer from the load is owned by the caller and has to be deleted once.
    std::unique_ptr<Leaf> back(loaded.getPointer<Leaf>());
    EXPECT_EQ(back->n, 7);
}

// The graph's files were written once and committed: every save must give
// the same bytes, and the committed files must load. Setting
// QUARN_UPDATE_FIXTURES rewrites them (only when the format is meant to change).
TEST_F(SerializerTest, GraphFilesMatchTheCommittedFixtures)
{
    NodeRefPtr root = makeGraph();
    // XML parsers turn a bare "\r\n" into "\n", so this name comes back whole only if the writer
    // protects the carriage return.
    root->m_children[0]->m_name = "a\r\nline";
    struct Form
    {
        const char* file;
        bool binary;
    };
    for (const Form& form : {Form{"graph.quarn", true}, Form{"graph.xml", false}}) {
        SCOPED_TRACE(form.file);
        const std::string path = std::string(QUARN_TEST_DATA_DIR "/serialize/") + form.file;
        std::ostringstream out;
        BinarySaveToken binaryToken;
        XMLSaveToken xmlToken;
        Serializer::saveToStream(out, Value(root.get()),
                                 form.binary ? static_cast<SaveToken&>(binaryToken) : xmlToken);
        // The write happens before the file is read below, so with the variable set the comparison
        // sees the bytes just written and passes. The difference then has to be judged from the
        // changed files.
        if (std::getenv("QUARN_UPDATE_FIXTURES"))
            std::ofstream(path, std::ios::binary) << out.str();
        const std::string fixture = readFile(path);
        EXPECT_EQ(out.str(), fixture);

        // The load reads the file's bytes and not the fresh output, so the committed file is
        // tested even when the comparison above has failed.
        std::istringstream in(fixture);
        NodeRefPtr loaded(Serializer::loadFromStream(in).getPointer<Node>());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->m_children[0]->m_name, "a\r\nline");
        // Puts back the name that expectSameGraph expects, after the changed one has been checked.
        loaded->m_children[0]->m_name = "a";
        expectSameGraph(*loaded, true);
        breakCycles(loaded.get());
    }
    breakCycles(root.get());
}

// Pins the whole text, including indentation, the final line break and the attributes in
// alphabetical order. A Leaf links to nothing, hence numlinks 0, and the single object gets id 1,
// which rootid repeats.
TEST_F(SerializerTest, XmlTextIsExact)
{
    Leaf leaf;
    leaf.n = 7;
    std::ostringstream out;
    XMLSaveToken token;
    Serializer::saveToStream(out, Value(&leaf), token);
    EXPECT_EQ(out.str(), "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
                         "<quarn numlinks=\"0\" numvalues=\"1\" revision=\"3\" rootid=\"1\" "
                         "roottype=\"quarn::serializetest::Leaf\">\n"
                         "  <value id=\"1\" type=\"quarn::serializetest::Leaf\">\n"
                         "    <property name=\"n\" type=\"int\">7</property>\n"
                         "  </value>\n"
                         "</quarn>\n");
}

// A leading blank is wrapped although the flag is false, so the flag is not the only reason for
// wrapping. A text holding "]]>" cannot stand in one CDATA section, because that mark would end
// it; such a text is written with entities instead.
TEST_F(SerializerTest, XmlTextsNeedingProtectionAreWrapped)
{
    EXPECT_EQ(xmlText("plain", false), "plain");
    EXPECT_EQ(xmlText("a<b", true), "<![CDATA[a<b]]>");
    EXPECT_EQ(xmlText(" lead", false), "<![CDATA[ lead]]>");
    EXPECT_EQ(xmlText("x]]>'\"&", true), "x]]&gt;&apos;&quot;&amp;");
}

// The hex of the "name" property's text as python's own XML parser reads it.
std::string textSeenByPython(const std::string& xml)
{
    // Each call starts from a fresh scratch directory. The script prints the text as hex, so line
    // ends and bytes outside ASCII pass through the pipe unchanged.
    const std::filesystem::path file = quarn::test::freshScratchDirectory("serializer") / "node.xquarn";
    quarn::test::writeFile(file, xml);
    const std::string command =
        "python3 -c \"import sys, xml.etree.ElementTree as E\n"
        "p = [q for q in E.parse(sys.argv[1]).getroot().iter('property') if q.get('name') == 'name'][0]\n"
        "sys.stdout.write('hex:' + (p.text or '').encode().hex())\" " +
        file.string() + " 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        // fread returns 0 at the end of the output, which ends the loop; shorter reads before that
        // are simply appended.
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        pclose(pipe);
    }
    // The prefix tells a real answer from a failed run: "hex:61" gives "61", while a missing
    // python3 or a parse error gives an empty string. An empty name would give the same, so
    // callers should pass texts that are not empty.
    return output.rfind("hex:", 0) == 0 ? output.substr(4) : std::string();
}

// Uses lower-case digits to match Python's bytes.hex(). The loop variable is unsigned so that a
// byte above 127 cannot give a negative index: 0xc3 splits into 12 and 3 and becomes "c3".
std::string hex(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string result;
    for (unsigned char c : text) {
        result += digits[c >> 4];
        result += digits[c & 15];
    }
    return result;
}

// Every character XML 1.0 carries must come back, through our reader and
// through an outside parser alike.
TEST_F(SerializerTest, HostileTextsSurviveXml)
{
    // The list joins what clashes in XML: the CDATA end mark, alone and doubled, carriage returns
    // that a parser would turn into line feeds, blanks at both ends, text that itself looks like a
    // CDATA section, and a two-byte UTF-8 letter.
    const std::string texts[] = {"  ]]>  ", "a]]>b\nc", "cr\rinside", "\r\nx\r", "]]>]]>", "tab\t]]>\t",
                                 " lead and trail ", "<![CDATA[x]]>", "\xc3\xa4 & \"quoted\" ]]> 'x'"};
    for (const std::string& text : texts) {
        NodeRefPtr node(new Node);
        node->m_name = text;
        std::string xml;
        NodeRefPtr loaded = roundTrip<XMLSaveToken>(node.get(), &xml);
        EXPECT_EQ(loaded->m_name, text) << xml;
        // The clone is checked with the same text, so a copy made in memory has to keep it as
        // exactly as a file does.
        NodeRefPtr copy(Serializer::cloneDeep(Value(node.get())).getPointer<Node>());
        EXPECT_EQ(copy->m_name, text);
        EXPECT_EQ(textSeenByPython(xml), hex(text)) << xml;
    }
}

// root is the attribute text of the outer element and values its raw content; nothing is escaped,
// so callers can write malformed XML on purpose. There is no XML declaration, and the loader has
// to accept that.
std::string leafXml(const std::string& root, const std::string& values)
{
    return "<quarn " + root + ">" + values + "</quarn>";
}

struct CorruptCase
{
    const char* name;
    // Holds a std::string rather than a C string because the binary cases contain zero bytes.
    std::string content;
};

// Each malformed input must end in a content error and leave nothing behind.
TEST_F(SerializerTest, CorruptInputIsRefusedWithAContentError)
{
    // The offsets patched below are positions in exactly this file. If leaf.quarn is ever written
    // anew with another layout, they have to be worked out again, or the cases will damage other
    // fields than their names say.
    const std::string good = readFile(QUARN_TEST_DATA_DIR "/serialize/leaf.quarn");
    auto patch = [&](std::size_t at, std::string bytes) {
        std::string file = good;
        // Overwrites as many bytes as it is given, so the file keeps its length and everything
        // behind the patch stays in place. Bytes with zeros need the string's explicit length, or
        // they would end at the first zero.
        file.replace(at, bytes.size(), bytes);
        return file;
    };
    const std::string root = "numvalues=\"1\" revision=\"3\" rootid=\"1\" roottype=\"quarn::serializetest::Node\"";
    const std::string node = "type=\"quarn::serializetest::Node\"";
    // Oversized numbers such as 0x0fffffff are well beyond the small file, so the loader must
    // compare a size or count with the bytes left before it relies on it.
    const std::vector<CorruptCase> cases = {
        {"root size past the end", patch(8, std::string("\xff\xff\xff\x7f", 4))},
        {"attribute count", patch(12, std::string("\xff\xff\xff\xff", 4))},
        {"numvalues huge", patch(0x5a, std::string("\xff\xff\xff\x0f", 4))},
        {"truncated", good.substr(0, good.size() - 3)},
        {"string length", patch(0x21 + 4, std::string("\xff\xff\xff\x0f", 4))},
        {"unknown attribute kind", patch(0x20, std::string("\x07", 1))},
        // The property chunk's attributes: its count, the kind of its name
        // and the name's length.
        {"property attribute count", patch(0xbb, std::string("\xff\xff\xff\xff", 4))},
        {"property name kind", patch(0xc7, std::string("\x07", 1))},
        {"property name length", patch(0xc8, std::string("\xff\xff\xff\x0f", 4))},
        {"property type length", patch(0xd6, std::string("\x30\x00\x00\x00", 4))},
        {"revision 4", patch(0x4e, std::string("\x04", 1))},
        {"not a format", "hello"},
        {"xml unmarked type",
         leafXml("numvalues=\"1\" rootid=\"1\" roottype=\"x\"",
                 "<value id=\"1\" type=\"quarn::serializetest::Secret\"/>")},
        {"binary unmarked type", [&] {
             std::string file = good;
             // Both names have 26 characters, so the length fields stay correct and the changed
             // type name is the only difference. The loop replaces it wherever it stands, since
             // the name occurs more than once.
             const std::string from = "quarn::serializetest::Leaf", to = "quarn::serializetest::Seca";
             for (std::size_t at = file.find(from); at != std::string::npos; at = file.find(from, at + 1))
                 file.replace(at, from.size(), to);
             return file;
         }()},
        {"xml duplicate id", leafXml("numvalues=\"2\" rootid=\"1\" roottype=\"x\"",
                                     "<value id=\"1\" " + node + "/><value id=\"1\" " + node + "/>")},
        {"xml id 0", leafXml(root, "<value id=\"0\" " + node + "/>")},
        {"xml no rootid", leafXml("numvalues=\"1\" roottype=\"x\"", "<value id=\"1\" " + node + "/>")},
        {"xml numvalues huge", leafXml("numvalues=\"4000000000\" rootid=\"1\" roottype=\"x\"",
                                       "<value id=\"1\" " + node + "/>")},
        {"xml unreadable container item",
         leafXml(root, "<value id=\"1\" " + node + "><property name=\"tags\">1 x 2</property></value>")},
        {"xml bad link", leafXml(root, "<value id=\"1\" " + node + "><property name=\"other\">x</property></value>")},
        {"xml dangling link",
         leafXml(root, "<value id=\"1\" " + node + "><property name=\"other\">9</property></value>")},
        {"xml missing type", leafXml(root, "<value id=\"1\"/>")},
        {"xml map without key",
         leafXml(root, "<value id=\"1\" " + node +
                           "><property name=\"scores\"><element>1</element></property></value>")},
        {"xml malformed", "<quarn roottype=\"x\" rootid=\"1\"><value"},
    };
    for (const CorruptCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::istringstream in(test.content);
        EXPECT_THROW(Serializer::loadFromStream(in), quarn::io::ContentException);
        // Checking inside the loop ties a leaked node to the case that made it; TearDown would
        // only report the sum.
        EXPECT_EQ(Node::s_alive, 0);
    }
}

// A container property reads items up to its chunk's end: an item the chunk
// cuts short is refused, never dropped or read on into the next chunk.
TEST_F(SerializerTest, BinaryContainerItemsEndWithTheirChunk)
{
    const std::string graph = readFile(QUARN_TEST_DATA_DIR "/serialize/graph.quarn");
    const struct
    {
        const char* property;
        // The number of bytes by which the chunk's size is lowered. It has to end inside the last
        // item: a cut by a whole item would just give a shorter, valid list.
        std::uint32_t shorter;
        const char* error;
    } cases[] = {
        {"tags", 2, "Could not read a value of type 'int'"},
        {"children", 1, "Could not read ID from link property!"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.property);
        // The root's chunk of the property comes first; its size stands
        // before the name's length, kind and code and the attribute count.
        const std::string named =
            std::string(1, char(std::strlen(test.property))) + std::string(3, '\0') + test.property;
        // The search pattern is the four-byte length, low byte first, followed by the name. "tags"
        // is thus sought as 4, 0, 0, 0 and the text, which keeps a longer name that merely
        // contains it from matching.
        const std::size_t length = graph.find(named);
        ASSERT_NE(length, std::string::npos);
        // Steps back over the kind (1 byte), the code (8), the attribute count (4) and the size
        // itself (4). With the length at offset 100, the kind is at 99, the code at 91, the count
        // at 87 and the size at 83.
        const std::size_t sizeAt = length - 1 - 8 - 4 - 4;
        std::string file = graph;
        std::uint32_t size;
        std::memcpy(&size, file.data() + sizeAt, 4);
        // Only the size shrinks; the cut bytes stay in the file. A reader that ignored the chunk's
        // end would find them there and load the item without complaint.
        size -= test.shorter;
        std::memcpy(file.data() + sizeAt, &size, 4);
        std::istringstream in(file);
        try {
            Serializer::loadFromStream(in);
            ADD_FAILURE() << "a cut item was loaded";
        } catch (const quarn::io::ContentException& error) {
            EXPECT_EQ(error.getMessage(), test.error);
        }
        EXPECT_EQ(Node::s_alive, 0);
    }
}

// Files may sit inside a larger stream: a save goes where the stream stands,
// a load reads from there, and error offsets count from the stream's start.
TEST_F(SerializerTest, BinaryFileInsideALargerStream)
{
    const std::string prefix = "head:";
    Leaf leaf;
    leaf.n = 7;
    std::ostringstream out;
    out << prefix;
    BinarySaveToken token;
    Serializer::saveToStream(out, Value(&leaf), token);
    const std::string file = readFile(QUARN_TEST_DATA_DIR "/serialize/leaf.quarn");
    // The bytes behind the prefix equal those of the file saved alone, so nothing stored in the
    // file depends on where in the stream it starts.
    ASSERT_EQ(out.str(), prefix + file);

    std::istringstream in(out.str() + "tail");
    in.seekg(static_cast<std::streamoff>(prefix.size()));
    std::unique_ptr<Leaf> back(Serializer::loadFromStream(in).getPointer<Leaf>());
    EXPECT_EQ(back->n, 7);
    // Reading on gives exactly "tail" only if the load stopped at the end of the file, having
    // taken neither too little nor too much.
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, "tail");

    // The length of the value chunk's type name, made too long for its chunk.
    const std::string typeName = "quarn::serializetest::Leaf";
    // The first occurrence of the type name belongs to the root's attributes, the second to the
    // value chunk. The length field is the four bytes in front of it.
    const std::size_t length = file.find(typeName, file.find(typeName) + 1) - 4;
    std::string corrupt = prefix + file;
    corrupt.replace(prefix.size() + length, 4, std::string("\xff\xff\xff\x0f", 4));
    std::istringstream bad(corrupt);
    bad.seekg(static_cast<std::streamoff>(prefix.size()));
    try {
        Serializer::loadFromStream(bad);
        ADD_FAILURE() << "corrupt file loaded";
    } catch (const quarn::io::ContentException& error) {
        // A find result of 0 means that the message begins with these words; what follows them is
        // left open.
        EXPECT_EQ(error.getMessage().find("Invalid string length"), 0u) << error.getMessage();
        ASSERT_TRUE(error.hasOffset());
        // The reported offset is that of the length field, counted with the five bytes of "head:":
        // a field at 30 in the file would be reported as 35.
        EXPECT_EQ(error.getOffset(), static_cast<std::int32_t>(prefix.size() + length));
    }
}

// A file stream is copied into memory before it is parsed; files of several
// megabytes take another kind of buffer than small ones.
TEST_F(SerializerTest, LargeBinaryFileLoadsFromAFileStream)
{
    NodeRefPtr root(new Node), a(new Node), b(new Node);
    // The two long names hold 2097152 bytes each, which with the 11 bytes of the ending is already
    // more than the 4194304 asserted below. The ending shows whether the last part of a long
    // string survives.
    root->m_name = std::string(2 << 20, 'r') + "end of root";
    a->m_name = std::string(2 << 20, 'a');
    b->m_name = "b";
    root->m_children = {a, b};
    // The link goes one way only, so there is no cycle and breakCycles is not needed here.
    a->m_other = b;
    const std::filesystem::path path = quarn::test::freshScratchDirectory("serializer") / "large.quarn";
    BinarySaveToken token;
    Serializer::saveToFile(path.string(), Value(root.get()), token);
    const std::string file = readFile(path.string());
    ASSERT_GT(file.size(), 4u << 20);

    std::ifstream in(path, std::ios::binary);
    NodeRefPtr loaded(Serializer::loadFromStream(in).getPointer<Node>());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_name, root->m_name);
    ASSERT_EQ(loaded->m_children.size(), 2u);
    EXPECT_EQ(loaded->m_children[0]->m_name, a->m_name);
    EXPECT_EQ(loaded->m_children[0]->m_other.get(), loaded->m_children[1].get());
    // Although the parser works on a copy in memory, the file stream itself has to stand at the
    // end of the file afterwards.
    EXPECT_EQ(static_cast<std::size_t>(in.tellg()), file.size());

    // A single missing byte must be noticed on the large path too.
    std::filesystem::resize_file(path, file.size() - 1);
    std::ifstream truncated(path, std::ios::binary);
    EXPECT_THROW(Serializer::loadFromStream(truncated), quarn::io::ContentException);
}

TEST_F(SerializerTest, ObjectsMadeBeforeAFailureAreFreed)
{
    // Two linked nodes, then a link that cannot be resolved.
    const std::string node = "type=\"quarn::serializetest::Node\"";
    // Node 1 takes node 2 as its child, and node 2 asks for id 7, which the file does not hold.
    // Both nodes exist by then and have to be freed by the loader, since the caller gets no
    // pointer.
    std::istringstream in(leafXml("numvalues=\"2\" rootid=\"1\" roottype=\"x\"",
                                  "<value id=\"1\" " + node + "><property name=\"children\">2</property></value>"
                                  "<value id=\"2\" " + node + "><property name=\"other\">7</property></value>"));
    EXPECT_THROW(Serializer::loadFromStream(in), quarn::io::ContentException);
    EXPECT_EQ(Node::s_alive, 0);
}

// Nodes that hold each other as children, in a file whose root id names
// nothing. The children list has no remover, so a link set into it could not
// be taken back: the load must fail before it sets any.
TEST_F(SerializerTest, AFileWithoutItsRootFailsBeforeAnyLinkIsSet)
{
    NodeRefPtr root(new Node), child(new Node);
    // This cycle runs through m_children, which breakCycles does not touch, so the saved graph is
    // opened by hand once both files are written.
    root->m_children = {child};
    child->m_children = {root};
    std::ostringstream binaryOut, xmlOut;
    BinarySaveToken binaryToken;
    XMLSaveToken xmlToken;
    Serializer::saveToStream(binaryOut, Value(root.get()), binaryToken);
    Serializer::saveToStream(xmlOut, Value(root.get()), xmlToken);
    child->m_children.clear();

    std::string binary = binaryOut.str();
    const quarn::core::Identifier::Code code = quarn::core::Identifier("rootid").code();
    const std::size_t at = binary.find(std::string(reinterpret_cast<const char*>(&code), sizeof code));
    ASSERT_NE(at, std::string::npos);
    // The number follows the eight bytes of the code and one byte for its kind. The saved ids are
    // 1 and 2, so 9 names no object; the replacement has the same length and leaves all sizes
    // valid.
    binary.replace(at + sizeof code + 1, 4, std::string("\x09\0\0\0", 4)); // after the number's kind
    std::string xml = xmlOut.str();
    const std::size_t id = xml.find("rootid=\"1\"");
    ASSERT_NE(id, std::string::npos);
    // The ten characters replaced are the whole attribute, quotes included.
    xml.replace(id, 10, "rootid=\"9\"");

    for (const std::string& file : {binary, xml}) {
        std::istringstream in(file);
        EXPECT_THROW(Serializer::loadFromStream(in), quarn::io::ContentException);
        // The two saved nodes are still held by root and child. Had the load linked its own nodes
        // before failing, they would hold each other for good and the count would be 4.
        EXPECT_EQ(Node::s_alive, 2) << "only the saved nodes";
    }
}

TEST_F(SerializerTest, XmlContainerItemsEndAtTrailingBlanks)
{
    const std::string node = "type=\"quarn::serializetest::Node\"";
    // CDATA keeps the blanks as they are. The two after the 6 must end the list and not count as a
    // third item that cannot be read, whereas "1 x 2" among the corrupt cases is refused.
    std::istringstream in(leafXml("numvalues=\"1\" rootid=\"1\" roottype=\"x\"",
                                  "<value id=\"1\" " + node +
                                      "><property name=\"tags\"><![CDATA[ 5 6  ]]></property></value>"));
    NodeRefPtr loaded(Serializer::loadFromStream(in).getPointer<Node>());
    EXPECT_EQ(loaded->m_tags, (std::vector<int>{5, 6}));
}

// Numbers a save would not write are left to the type's reader, which
// decides as it always has: what it takes, what it stops at, what it refuses.
TEST_F(SerializerTest, XmlNumbersOutsideTheSavedFormReadAsBefore)
{
    struct Case
    {
        const char* property;
        const char* text;
        const char* refusal; // empty when the text loads
        // The fields from here on are the values expected after a successful load. A case sets one
        // property, and the others have to show the defaults of a new node.
        int count;
        float weight;
        bool linked;
    };
    // Reading stops at the first character that does not fit, so "0x10" gives 0 and "7abc" gives
    // 7. 2147483648 is one above the largest int, 4294967296 one above the largest 32-bit id, and
    // 1e39 exceeds the float range of about 3.4e38. A link of 0 means no object, and a link of 1
    // is the node itself.
    const std::vector<Case> cases = {
        {"count", " +5", "", 5, 0.0f, false},
        {"count", "7abc", "", 7, 0.0f, false},
        {"count", "0x10", "", 0, 0.0f, false},
        {"count", "-12 34", "", -12, 0.0f, false},
        {"count", "2147483648", "Could not read a value of type 'int'", 0, 0.0f, false},
        {"count", "abc", "Could not read a value of type 'int'", 0, 0.0f, false},
        {"weight", "+.5", "", 0, 0.5f, false},
        {"weight", "2.5f", "", 0, 2.5f, false},
        {"weight", "1e", "Could not read a value of type 'float'", 0, 0.0f, false},
        {"weight", "1e39", "Could not read a value of type 'float'", 0, 0.0f, false},
        {"weight", "inf", "Could not read a value of type 'float'", 0, 0.0f, false},
        {"other", "+1", "", 0, 0.0f, true},
        {"other", "1x", "", 0, 0.0f, true},
        {"other", "+0", "", 0, 0.0f, false},
        {"other", "-1", "Could not read ID from link property!", 0, 0.0f, false},
        {"other", "4294967296", "Could not read ID from link property!", 0, 0.0f, false},
    };
    const std::string node = "type=\"quarn::serializetest::Node\"";
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.property) + " '" + test.text + "'");
        std::istringstream in(leafXml("numvalues=\"1\" rootid=\"1\" roottype=\"x\"",
                                      "<value id=\"1\" " + node + "><property name=\"" + test.property +
                                          "\"><![CDATA[" + test.text + "]]></property></value>"));
        try {
            NodeRefPtr loaded(Serializer::loadFromStream(in).getPointer<Node>());
            // Getting here means the text was loaded, so a case that expects a refusal fails on
            // this line. The handler below does the reverse: an unexpected refusal is compared
            // with an empty text. Neither outcome can pass unnoticed.
            EXPECT_STREQ(test.refusal, "");
            EXPECT_EQ(loaded->m_count, test.count);
            EXPECT_EQ(loaded->m_weight, test.weight);
            EXPECT_EQ(loaded->m_other.get(), test.linked ? loaded.get() : nullptr);
            // A linked node points to itself and would keep itself alive; the link has to go
            // before the handle does.
            loaded->m_other = nullptr;
        } catch (const quarn::io::ContentException& error) {
            EXPECT_EQ(error.getMessage(), test.refusal);
        }
    }
}

TEST_F(SerializerTest, SharedLinkTargetIsDestroyedOnce)
{
    const std::string part = "type=\"quarn::serializetest::Part\"";
    // Both properties name object 2, but the Holder keeps its parts by value, so the loaded Part
    // is a separate object that the loader must destroy itself. Destroying it once per link or not
    // at all would both move the count away from 0.
    std::istringstream in(leafXml("numvalues=\"2\" rootid=\"1\" roottype=\"x\"",
                                  "<value id=\"1\" type=\"quarn::serializetest::Holder\">"
                                  "<property name=\"first\">2</property><property name=\"second\">2</property>"
                                  "</value><value id=\"2\" " + part + "><property name=\"size\">5</property></value>"));
    std::unique_ptr<Holder> holder(Serializer::loadFromStream(in).getPointer<Holder>());
    EXPECT_EQ(holder->first.size, 5);
    EXPECT_EQ(holder->second.size, 5);
    holder.reset();
    EXPECT_EQ(Part::s_alive, 0);
}

// A file's root has to be an object with an id of its own; a bare int is refused by the save
// already.
TEST_F(SerializerTest, RootMayNotBeAtomic)
{
    std::ostringstream out;
    BinarySaveToken token;
    EXPECT_THROW(Serializer::saveToStream(out, Value(5), token), quarn::io::IOException);
}

// What no loader could create again is refused while saving, not found
// out when the file is read.
TEST_F(SerializerTest, TypesFilesMayNotCreateAreRefusedOnSave)
{
    // Refusing Secret here matches the load side, where a file naming this type ends in a content
    // error.
    Secret secret;
    for (bool binary : {true, false}) {
        std::ostringstream out;
        BinarySaveToken binaryToken;
        XMLSaveToken xmlToken;
        try {
            Serializer::saveToStream(out, Value(&secret), binary ? static_cast<SaveToken&>(binaryToken) : xmlToken);
            ADD_FAILURE() << "saved " << binary;
        } catch (const quarn::io::IOException& error) {
            EXPECT_EQ(error.getMessage(),
                      "Type 'quarn::serializetest::Secret' may not be saved: no file could create it again!");
        }
    }
}

TEST_F(SerializerTest, UnknownPropertyIsSkipped)
{
    const std::string node = "type=\"quarn::serializetest::Node\"";
    // The unknown property stands first on purpose: the load has to step over it and still read
    // the count behind it.
    std::istringstream in(leafXml("numvalues=\"1\" rootid=\"1\" roottype=\"x\"",
                                  "<value id=\"1\" " + node + "><property name=\"gone\">1</property>"
                                  "<property name=\"count\">3</property></value>"));
    NodeRefPtr loaded(Serializer::loadFromStream(in).getPointer<Node>());
    EXPECT_EQ(loaded->m_count, 3);
}

// Writes the chosen properties by name, as the mesh and profile serializers
// do, whether their containers hold anything or not.
class ChosenPropertiesSerializer : public DefaultSerializer
{
public:
    Serializer* clone() const override { return new ChosenPropertiesSerializer; }
    void serializeImpl(std::ostream& out, const Value& value, SaveToken& token, Chunk&) override
    {
        // The two containers come before the count, so the count is read correctly only if each
        // empty property is written and read as a complete piece.
        for (const char* name : {"children", "tags", "count"})
            saveProperty(out, value, std::string(name), token);
    }
};

TEST_F(SerializerTest, AnEmptyContainerWrittenByNameLoadsEmpty)
{
    const auto identity = quarn::reflect::TypeInfoPtr::of<Node>();
    // The registration is global and changes how every Node is saved from now on, in later tests
    // as well, until it is taken back.
    Serializer::registerSerializer(identity, new ChosenPropertiesSerializer);
    struct Unregister
    {
        quarn::reflect::TypeInfoPtr identity;
        // The destructor also runs when ASSERT_TRUE leaves the test early. Unregistering hands the
        // serializer back, and whoever unregisters has to delete it.
        ~Unregister() { delete Serializer::unregisterSerializer(identity); }
    } unregister{identity};
    NodeRefPtr root(new Node);
    root->m_count = 7;
    // Both round trips are finished before the first pass begins, as the list is built first. Each
    // pass then checks one form, binary before XML.
    for (NodeRefPtr loaded : {roundTrip<BinarySaveToken>(root.get()), roundTrip<XMLSaveToken>(root.get())}) {
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->m_children.empty());
        EXPECT_TRUE(loaded->m_tags.empty());
        EXPECT_EQ(loaded->m_count, 7) << "the property after the empty ones is read";
    }
}

} // namespace
} // namespace quarn::serializetest
