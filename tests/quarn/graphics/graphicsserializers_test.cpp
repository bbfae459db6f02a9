/*
 * Saves graphics objects in binary and XML form, loads them back and compares the results. The
 * fixture installs a test display and registers the serializers, which the static Serializer
 * functions then find by type. Vertex buffers, index buffers and texture states are compared in
 * detail, and other render states through their own equals. Forged files with wrong counts,
 * formats or block sizes must be refused with an exception. The last test covers who may remove
 * which registration.
 */
#include "quarn/graphics/graphicsserializers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/fogstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/renderstateserializer.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/stencilbufferstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/math/matrix.h"
#include "quarn/reflect/reflector.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/chunk.h"
#include "quarn/serialize/defaultserializer.h"
#include "quarn/serialize/savetoken.h"
#include "quarn/serialize/xmlsavetoken.h"
#include "tests/quarn/graphics/serializertestdisplay.h"
#include "tests/quarn/graphics/texturetestfiles.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::graphics::serializers {
namespace {

using quarn::core::BufferBase;
using quarn::core::RefPtr;
using quarn::reflect::Value;
using quarn::serialize::BinarySaveToken;
using quarn::serialize::Chunk;
using quarn::serialize::Serializer;
using quarn::serialize::XMLSaveToken;

// Display instance and serializer registrations are global state, so each test sets up its own and
// takes them down again.
class GraphicsSerializersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_display = new test::BufferDisplay();
        Display::setInstance(m_display);
        // Comes after the instance is set, so both the global display and the serializers refer to
        // the same object.
        registerSerializers(*m_display);
    }
    void TearDown() override
    {
        // Taken down in reverse: the serializers were given the display, so they go before it is
        // cleared.
        unregisterSerializers();
        Display::setInstance(nullptr);
    }

    // Saves the object in the form of the token and loads it back.
    template <class T>
    static RefPtr<T> roundTrip(T* object, bool binary, std::string* file = nullptr)
    {
        std::stringstream buffer;
        if (binary) {
            BinarySaveToken token;
            Serializer::saveToStream(buffer, Value(object), token);
        } else {
            XMLSaveToken token;
            Serializer::saveToStream(buffer, Value(object), token);
        }
        // The raw file is handed out before loading, so a test can search it or print it on
        // failure.
        if (file)
            *file = buffer.str();
        buffer.seekg(0);
        // The loader is not told which form was written; it has to recognise binary or XML from
        // the stream.
        Value loaded = Serializer::loadFromStream(buffer);
        return RefPtr<T>(loaded.template getPointer<T>());
    }

    test::BufferDisplay* m_display = nullptr;
};

// True stands for the binary form and false for XML.
const bool FORMS[] = {true, false};

// With QUARN_FUZZ_SEEDS naming a directory, the binary files of the round
// trips are written there as seeds of the serializers' fuzz target.
void keepSeed(const std::string& name, const std::string& file)
{
    // Without the variable nothing is written, so ordinary runs leave no files behind.
    if (const char* directory = std::getenv("QUARN_FUZZ_SEEDS"))
        quarn::test::writeFile(std::filesystem::path(directory) / name, file);
}

std::string bytesOf(BufferBase& buffer)
{
    // An empty buffer returns here and is not locked at all.
    if (buffer.getSizeInBytes() == 0)
        return std::string();
    DisplayBufferLock lock(buffer, BufferBase::LOCK_READ);
    return std::string(reinterpret_cast<const char*>(lock.data()), buffer.getSizeInBytes());
}

void fill(BufferBase& buffer, const void* data, std::uint32_t size)
{
    // The size comes first, since the lock gives access to the buffer's current storage. The data
    // must hold at least that many bytes.
    buffer.setSizeInBytes(size);
    DisplayBufferLock lock(buffer, BufferBase::LOCK_WRITE);
    std::memcpy(lock.data(), data, size);
}

TEST_F(GraphicsSerializersTest, VertexBuffersRoundTripAsOneBlock)
{
    const VertexFormat format = VertexFormat::fromString("position(3f) normal(3f) color(4ub)");
    // Each attribute becomes three numbers: kind, count and bits. Three floats are 2, 3, 32 and
    // four unsigned bytes are 0, 4, 8; together they give the stride of 12 + 12 + 4 = 28.
    EXPECT_EQ(vertexLayout(format), quarn::serialize::makePODLayout({2, 3, 32, 2, 3, 32, 0, 4, 8}));
    ASSERT_EQ(format.getStride(), 28u);
    // Has to match the 28-byte stride without padding, because the array is copied into the buffer
    // as raw memory.
    struct Vertex
    {
        float position[3], normal[3];
        std::uint8_t color[4];
    };
    const Vertex vertices[] = {{{1.5f, -2, 3}, {0, 1, 0}, {255, 0, 7, 128}},
                               {{1e-7f, 4, 5}, {0, 0, 1}, {1, 2, 3, 4}},
                               {{-6, 7, 8.25f}, {1, 0, 0}, {9, 8, 7, 6}}};
    for (bool binary : FORMS) {
        RefPtr<VertexBuffer> buffer(m_display->createVertexBuffer(Display::Usage(5)));
        buffer->setFormat(format);
        fill(*buffer, vertices, sizeof vertices);
        std::string file;
        RefPtr<VertexBuffer> loaded = roundTrip(buffer.get(), binary, &file);
        ASSERT_TRUE(loaded) << binary;
        EXPECT_EQ(loaded->getFormat(), format);
        EXPECT_EQ(loaded->getVertexCount(), 3u);
        // Compared byte for byte, so the XML form must write floats such as 1e-7 with enough
        // digits to get the same bits back.
        EXPECT_EQ(bytesOf(*loaded), bytesOf(*buffer)) << (binary ? "binary" : file);
        if (binary) {
            keepSeed("vertices", file);
            // The three vertices must stand in the file as one unbroken run of 84 bytes, with
            // nothing between them.
            EXPECT_NE(file.find(std::string(reinterpret_cast<const char*>(vertices), sizeof vertices)),
                      std::string::npos)
                << "28 bytes a vertex, as they are in memory";
        }
    }
}

// The format has to survive even without a vertex to describe, and the XML must say count 0 openly
// instead of dropping the attribute.
TEST_F(GraphicsSerializersTest, EmptyVertexBuffersStayEmpty)
{
    for (bool binary : FORMS) {
        RefPtr<VertexBuffer> buffer(m_display->createVertexBuffer(Display::Usage(5)));
        buffer->setFormat(VertexFormat::fromString("position(3f)"));
        std::string file;
        RefPtr<VertexBuffer> loaded = roundTrip(buffer.get(), binary, &file);
        EXPECT_EQ(loaded->getSizeInBytes(), 0u);
        EXPECT_EQ(loaded->getFormat(), buffer->getFormat());
        if (!binary) {
            EXPECT_NE(file.find("count=\"0\""), std::string::npos) << file;
        }
    }
}

TEST_F(GraphicsSerializersTest, IndexBuffersRoundTripWithStrideAndPrimitiveType)
{
    for (std::uint32_t stride : {1u, 2u, 4u}) {
        for (bool binary : FORMS) {
            RefPtr<IndexBuffer> buffer(m_display->createIndexBuffer(Display::Usage(5)));
            buffer->setElementSize(stride);
            buffer->setPrimitiveType(IndexBuffer::TRIANGLE_STRIP);
            const std::uint8_t bytes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
            // Three indices take 3, 6 or 12 bytes, so the array of 12 is just long enough for the
            // widest stride.
            fill(*buffer, bytes, 3 * stride);
            std::string file;
            RefPtr<IndexBuffer> loaded = roundTrip(buffer.get(), binary, &file);
            if (binary)
                keepSeed("indices" + std::to_string(stride), file);
            EXPECT_EQ(loaded->getElementSize(), stride);
            EXPECT_EQ(loaded->getIndexCount(), 3u);
            EXPECT_EQ(loaded->getPrimitiveType(), IndexBuffer::TRIANGLE_STRIP);
            EXPECT_EQ(bytesOf(*loaded), bytesOf(*buffer)) << stride << binary;
        }
    }
    // One unsigned number of 2 * 8 = 16 bits.
    EXPECT_EQ(indexLayout(2), quarn::serialize::makePODLayout({0, 1, 16}));
}

// Runs in a scratch directory: textures are saved by their asset name,
// which the asset manager finds there.
class InScratchDirectory
{
public:
    // The old directory is read in the initialiser, before the body changes it. The working
    // directory belongs to the whole process.
    explicit InScratchDirectory(const std::filesystem::path& directory) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(directory);
    }
    // Also runs when a failed ASSERT leaves the test early, so later tests start from the usual
    // directory.
    ~InScratchDirectory() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

TEST_F(GraphicsSerializersTest, TextureStatesKeepUnitsAndTheirTextures)
{
    const std::filesystem::path directory = quarn::test::freshScratchDirectory("graphicsserializers");
    test::writeColorTGA(directory / "serializedrock.tga", 4, 2, 10, 20, 30);
    // Needs a name: an unnamed temporary would switch the directory back at the end of this
    // statement.
    InScratchDirectory inside(directory);
    const std::string image = "serializedrock.tga";
    for (bool binary : FORMS) {
        RefPtr<TextureState> state(m_display->createTextureState());
        // This texture comes from a file, so it can be found again by name. Unit 2 also gets
        // settings of its own, which must come back with it.
        state->setTexture(2, Texture::loadFromFileWithFlags(image, 0));
        state->setWrap(2, TextureUnit::WRAP_CLAMP_TO_EDGE);
        state->setAnisotropy(2, 4.0f);
        state->setMatrix(2, quarn::math::Matrix::translationMatrix(0.5f, 0.25f, 0.0f));
        state->textureUnit(2).setEnabled(true);
        // This one has no source asset to name. It should still be told apart from a unit without
        // a texture.
        state->setTexture(5, TextureRefPtr(new Texture(*m_display)));
        std::string file;
        RefPtr<TextureState> loaded = roundTrip(state.get(), binary, &file);
        ASSERT_TRUE(loaded);
        if (binary)
            keepSeed("texturestate", file);

        const TextureUnit& unit = loaded->textureUnit(2);
        ASSERT_TRUE(unit.getTexture()) << file;
        EXPECT_EQ(unit.getTexture()->getWidth(), 4u);
        EXPECT_EQ(unit.getTexture()->getSourceAsset()->getDescription().getName(), image);
        // Compares every byte of the settings, so a field the serializer fails to carry over is
        // noticed without being listed here.
        EXPECT_EQ(std::memcmp(&unit.getSettings(), &state->textureUnit(2).getSettings(),
                              sizeof(TextureUnit::Settings)),
                  0);
        EXPECT_FALSE(loaded->textureUnit(0).getTexture()) << "a unit without texture stays without";
        ASSERT_TRUE(loaded->textureUnit(5).getTexture()) << "a texture made in memory comes back empty";
        EXPECT_FALSE(loaded->textureUnit(5).getTexture()->getSourceAsset());
        if (!binary) {
            // Counts opening tags by searching on from one character past the last hit. All eight
            // units, 0 to 7, must be written, also those without a texture.
            std::size_t units = 0;
            for (std::size_t at = file.find("<textureunit"); at != std::string::npos;
                 at = file.find("<textureunit", at + 1))
                ++units;
            EXPECT_EQ(units, 8u);
            EXPECT_NE(file.find("index=\"7\""), std::string::npos);
        }
    }
}

// Repeats the save and load of the fixture's roundTrip so that it can catch a loading error and
// report the state type, the form and the file text. The state is created through a Display member
// function on the current instance, then altered by change before saving.
template <class State>
void expectRoundTrip(GraphicsSerializersTest* test, State* (Display::*create)(),
                     const std::function<void(State&)>& change)
{
    (void)test;
    for (bool binary : FORMS) {
        RefPtr<State> state((Display::instance().*create)());
        change(*state);
        std::stringstream buffer;
        if (binary) {
            BinarySaveToken token;
            Serializer::saveToStream(buffer, Value(state.get()), token);
        } else {
            XMLSaveToken token;
            Serializer::saveToStream(buffer, Value(state.get()), token);
        }
        buffer.seekg(0);
        Value value;
        // A failure in one form is recorded and the loop goes on, so the other form is still
        // tried.
        try {
            value = Serializer::loadFromStream(buffer);
        } catch (const std::exception& error) {
            ADD_FAILURE() << typeid(State).name() << (binary ? " binary: " : " xml: ") << error.what() << "\n"
                          << buffer.str();
            continue;
        }
        RefPtr<State> loaded(value.getPointer<State>());
        // This ASSERT leaves only the helper; the caller carries on with the next state type.
        ASSERT_TRUE(loaded) << typeid(State).name();
        EXPECT_NE(loaded.get(), state.get());
        EXPECT_TRUE(loaded->equals(*state)) << typeid(State).name() << (binary ? " binary" : " xml");
    }
}

TEST_F(GraphicsSerializersTest, EveryRenderStateRoundTrips)
{
    // An empty change means the state is saved with the values the display created it with.
    expectRoundTrip<AlphaBlendState>(this, &Display::createAlphaBlendState, [](AlphaBlendState&) {});
    expectRoundTrip<AlphaTestState>(this, &Display::createAlphaTestState, [](AlphaTestState& state) {
        state.setEnabled(true);
        state.setFunction(AlphaTestState::COMPARE_GREATER);
    });
    expectRoundTrip<CullState>(this, &Display::createCullState,
                               [](CullState& state) { state.setMode(CullState::CULL_CW); });
    expectRoundTrip<DepthBufferState>(this, &Display::createDepthBufferState, [](DepthBufferState& state) {
        state.setFunction(DepthBufferState::COMPARE_NOT_EQUAL);
        state.setWritable(false);
    });
    expectRoundTrip<FillState>(this, &Display::createFillState, [](FillState&) {});
    expectRoundTrip<FogState>(this, &Display::createFogState, [](FogState&) {});
    expectRoundTrip<LightState>(this, &Display::createLightState, [](LightState&) {});
    expectRoundTrip<MaterialState>(this, &Display::createMaterialState, [](MaterialState&) {});
    expectRoundTrip<ShaderProgramState>(this, &Display::createShaderProgramState, [](ShaderProgramState&) {});
    expectRoundTrip<ShadeState>(this, &Display::createShadeState, [](ShadeState&) {});
    expectRoundTrip<StencilBufferState>(this, &Display::createStencilBufferState, [](StencilBufferState&) {});
}

// Writes whatever chunks a test wants under the name of a graphics type, to
// make files the real serializers would never write.
struct Forger : quarn::core::RefCounted
{
};

// Registered for Forger but reports another type's name, so the file claims to hold that type and
// loading goes to the real serializer. The chunks themselves come from the function passed in.
class ForgingSerializer : public quarn::serialize::DefaultSerializer
{
public:
    using Write = std::function<void(std::ostream&, quarn::serialize::SaveToken&)>;
    ForgingSerializer(std::string type, Write write) : m_type(std::move(type)), m_write(std::move(write)) {}
    Serializer* clone() const override { return new ForgingSerializer(*this); }
    std::string typeName(const Value&) override { return m_type; }
    void serializeImpl(std::ostream& out, const Value&, quarn::serialize::SaveToken& token, Chunk&) override
    {
        m_write(out, token);
    }

private:
    std::string m_type;
    Write m_write;
};

// The attributes describe the data as the file claims it to be, while blockBytes is the size
// really written. At least one attribute is needed, because the failure message prints the first.
struct ForgedChunk
{
    const char* type;
    const char* chunk;
    std::vector<Chunk::Attribute> attributes;
    std::uint32_t blockBytes;
};

TEST_F(GraphicsSerializersTest, CorruptBlocksAreRefused)
{
    // A static initialiser runs once per process, so repeating the test does not reflect the type
    // twice.
    static const bool reflected = [] {
        quarn::reflect::Reflector<Forger>("quarn::graphics::serializers::Forger")
            .base<quarn::core::RefCounted>()
            .constructor<>();
        return true;
    }();
    (void)reflected;
    // Each case breaks one rule while the rest is plausible. A billion positions would need 12
    // billion bytes against 12 present, and two need 24 against 4. The "nonsense" format has a
    // fitting block, as has the index stride of 3: 2 * 3 = 6. Four billion indices of 4 bytes
    // claim 16 billion against 16. Unit index 8 is one past the last and has the same 108-byte
    // block size a valid index would get; the final case has a valid index but only 50 bytes.
    const std::vector<ForgedChunk> cases = {
        // More vertices than the block holds: refused before the buffer grows.
        {"quarn::graphics::VertexBuffer", "vertices", {{"count", 1000000000u}, {"format", "position(3f)"}}, 12},
        {"quarn::graphics::VertexBuffer", "vertices", {{"count", 2u}, {"format", "position(3f)"}}, 4},
        {"quarn::graphics::VertexBuffer", "vertices", {{"count", 1u}, {"format", "nonsense"}}, 12},
        {"quarn::graphics::VertexBuffer", "vertices", {{"count", "-1"}, {"format", "position(3f)"}}, 12},
        {"quarn::graphics::IndexBuffer", "indices", {{"count", 2u}, {"stride", 3u}}, 6},
        {"quarn::graphics::IndexBuffer", "indices", {{"count", 4000000000u}, {"stride", 4u}}, 16},
        {"quarn::graphics::TextureState", "textureunit", {{"index", 8u}}, 108},
        {"quarn::graphics::TextureState", "textureunit", {{"index", 0u}}, 50},
    };
    for (const ForgedChunk& forged : cases) {
        for (bool binary : FORMS) {
            const auto identity = quarn::reflect::TypeInfoPtr::of<Forger>();
            // The function captures the current case by reference, which holds because the
            // serializer is removed again within the same pass.
            Serializer::registerSerializer(
                identity, new ForgingSerializer(forged.type, [&](std::ostream& out, quarn::serialize::SaveToken& token) {
                    Chunk chunk = quarn::serialize::openChunk(forged.attributes.data(),
                                                              static_cast<unsigned>(forged.attributes.size()), token,
                                                              out, forged.chunk);
                    const std::vector<std::uint8_t> block(forged.blockBytes, 1);
                    // Written as single bytes, so any block size can be produced, whatever the
                    // element size of the claimed type.
                    token.writePOD(out, block.data(), forged.blockBytes, quarn::serialize::makePODLayout({0, 1, 8}));
                    token.closeChunk(out, chunk);
                }));
            RefPtr<Forger> forger(new Forger);
            std::stringstream buffer;
            if (binary) {
                BinarySaveToken token;
                Serializer::saveToStream(buffer, Value(forger.get()), token);
            } else {
                XMLSaveToken token;
                Serializer::saveToStream(buffer, Value(forger.get()), token);
            }
            // Unregistering returns the serializer and leaves its deletion to the caller. The slot
            // must be free before the next pass registers again.
            delete Serializer::unregisterSerializer(identity);
            buffer.seekg(0);
            EXPECT_THROW(Serializer::loadFromStream(buffer), quarn::core::Exception)
                << forged.chunk << " " << forged.attributes[0].stringValue() << (binary ? " binary" : " xml");
        }
    }
}

TEST_F(GraphicsSerializersTest, OnlyOwnSerializersAreUnregistered)
{
    // The fixture has already registered a set; removing it frees the texture's slot for the
    // foreign serializer.
    unregisterSerializers();
    const auto texture = quarn::reflect::TypeInfoPtr::of<Texture>();
    auto* foreign = new quarn::serialize::DefaultSerializer;
    Serializer::registerSerializer(texture, foreign);
    registerSerializers(*m_display);
    // Registering twice must do no harm: the single unregister call below still has to remove the
    // set completely.
    registerSerializers(*m_display);
    EXPECT_EQ(Serializer::getSerializer(texture), foreign) << "a present serializer is kept";
    EXPECT_TRUE(dynamic_cast<RenderStateSerializer<CullState>*>(
        Serializer::getSerializer(quarn::reflect::TypeInfoPtr::of<CullState>())));
    unregisterSerializers();
    EXPECT_EQ(Serializer::getSerializer(texture), foreign) << "someone else's serializer stays";
    // Holds whether the lookup gives null or some other serializer, since the cast yields null in
    // both cases.
    EXPECT_FALSE(dynamic_cast<RenderStateSerializer<CullState>*>(
        Serializer::getSerializer(quarn::reflect::TypeInfoPtr::of<CullState>())));
    // The foreign serializer belongs to this test, and unregisterSerializers leaves it registered,
    // so it is removed and deleted here before another test runs.
    delete Serializer::unregisterSerializer(texture);
}

} // namespace
} // namespace quarn::graphics::serializers
