// The demo level's far-mesh atlas: baking packs the pictures of the yard's
// ground and walls into "demo01_baked.dds" beside the level cache, and the
// next start takes the level, with its baked far meshes textured from that
// atlas, from the cache.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apps/pebblewick/game/gamerunner.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/materials/lodmaterial.h"
#include "apps/pebblewick/renderer/detaillevel.h"
#include "apps/pebblewick/renderer/lodnode.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/core/pacemaker.h"
#include "quarn/core/updateable.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "tests/apps/pebblewick/game/builtassets.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {
// Named, so the folder's unity batches keep each file's helpers apart.
namespace demoatlas {

namespace fs = std::filesystem;
namespace kernel = quarn::pebblewick::kernel;
using quarn::pebblewick::renderer::LODNode;

// An uncompressed 32-bit DDS picture as the game writes them: red in the
// lowest byte, alpha in the highest.
struct Picture
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels; // RGBA, row 0 first

    // Widened to size_t before multiplying, so the offset is not computed in 32 bits. The row must
    // be below the height.
    const std::uint8_t* row(std::uint32_t y) const { return pixels.data() + std::size_t(y) * width * 4; }
};

// Copies the four bytes instead of casting the pointer, since the offset need not be aligned for a
// 32-bit read. The caller makes sure that four bytes are there.
std::uint32_t word(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Fails the test unless the file is such a picture.
Picture readPicture(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Picture picture;
    // The size is tested first, because the comparisons after it, and the header reads further
    // down, need all 128 bytes: 4 for the magic word and 124 for the header.
    if (bytes.size() < 128 || std::memcmp(bytes.data(), "DDS ", 4) != 0 || word(bytes, 4) != 124) {
        ADD_FAILURE() << path << " has no DDS header";
        return picture;
    }
    // A DDS header stores the height before the width.
    const std::uint32_t height = word(bytes, 12);
    const std::uint32_t width = word(bytes, 16);
    // The pixel format: 32 bytes, uncompressed RGB with alpha, 32 bits.
    EXPECT_EQ(word(bytes, 76), 32u) << path;
    EXPECT_EQ(word(bytes, 80) & 0x4u, 0u) << path << " is compressed";
    EXPECT_EQ(word(bytes, 88), 32u) << path;
    // With red in the lowest byte of a little-endian pixel, the bytes lie in memory as R, G, B, A,
    // the order in which Picture keeps them.
    EXPECT_EQ(word(bytes, 92), 0x000000ffu) << path << " red mask";
    EXPECT_EQ(word(bytes, 96), 0x0000ff00u) << path << " green mask";
    EXPECT_EQ(word(bytes, 100), 0x00ff0000u) << path << " blue mask";
    EXPECT_EQ(word(bytes, 104), 0xff000000u) << path << " alpha mask";
    const std::size_t size = std::size_t(width) * height * 4;
    // A longer file is accepted, as smaller mip levels may follow the first. A failure returns a
    // picture of size 0 x 0, which holds() turns down.
    if (width == 0 || height == 0 || bytes.size() < 128 + size) {
        ADD_FAILURE() << path << ": " << width << " x " << height << " in " << bytes.size() << " bytes";
        return picture;
    }
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(bytes.begin() + 128, bytes.begin() + 128 + std::ptrdiff_t(size));
    return picture;
}

// Whether the picture lies somewhere in the atlas pixel for pixel.
bool holds(const Picture& atlas, const Picture& picture)
{
    // An empty picture must be refused here: with no rows to compare, the search below would
    // report a match at the first position.
    if (picture.width == 0 || picture.width > atlas.width || picture.height > atlas.height)
        return false;
    const std::size_t rowBytes = std::size_t(picture.width) * 4;
    // Written as a sum so that no unsigned subtraction can wrap. In an atlas 8 rows high a picture
    // of 4 rows is tried at rows 0 to 4, the last being flush with the edge.
    for (std::uint32_t y = 0; y + picture.height <= atlas.height; ++y)
        for (std::uint32_t x = 0; x + picture.width <= atlas.width; ++x) {
            bool match = true;
            // Stops at the first row that differs, so most positions cost a single comparison.
            for (std::uint32_t r = 0; r < picture.height && match; ++r)
                match = std::memcmp(atlas.row(y + r) + std::size_t(x) * 4, picture.row(r), rowBytes) == 0;
            if (match)
                return true;
        }
    return false;
}

// Looks at the demo level once it is up, then ends the game.
class LevelWatcher : public quarn::core::Updateable
{
public:
    void update(double, double) override
    {
        // Without a limit a level that never becomes active would keep the game, and so the test,
        // running forever.
        if (++frames > 3000) {
            ADD_FAILURE() << "the level did not come up";
            quarn::pebblewick::Kernel::instance()->closeApp();
            return;
        }
        // The cast gives null both when no level is active and when the active one is of another
        // type; in either case the next update tries again.
        auto* level = dynamic_cast<Level*>(StageManager::instance()->findActiveLevel());
        if (!level || level->getName() != "demo01" || level->getState() != Level::STAGE_ACTIVE)
            return;
        // Inspected before the game is told to close, while the level and its textures are still
        // there.
        look(*level);
        quarn::pebblewick::Kernel::instance()->closeApp();
    }

    // Reports nothing itself: wherever it returns early, the fields keep their starting values,
    // and the test's expectations fail on those.
    void look(Level& level)
    {
        auto* root = dynamic_cast<LODNode*>(level.getLevelNode());
        if (!root)
            return;
        seenRoot = true;
        if (auto* material = dynamic_cast<materials::LODMaterial*>(root->getLodMaterial()))
            atlasName = material->getAtlasFilename();
        // The far level holds the one mesh baked from the whole yard.
        if (root->getDetailLevels().size() != 2)
            return;
        // Index 1 is the far level; the check above has made sure that it exists.
        const quarn::objects::Node* far = root->getDetailLevels()[1]->getNode();
        if (!far || far->getChildren().empty() || !far->getChildren().front()->getVisual())
            return;
        quarn::graphics::Material* material = far->getChildren().front()->getVisual()->getMaterial();
        farMaterial = dynamic_cast<materials::LODMaterial*>(material) != nullptr;
        // Each step may be missing, so null is passed along to the texture check instead of being
        // dereferenced.
        quarn::graphics::Shader* shader = material ? material->shader() : nullptr;
        quarn::graphics::TextureState* textures = shader ? shader->getTextureState() : nullptr;
        if (textures && textures->textureUnit(0).getTexture()) {
            const quarn::graphics::Texture& texture = *textures->textureUnit(0).getTexture();
            farTextureWidth = texture.getWidth();
            farTextureHeight = texture.getHeight();
            sampleTriangles(*far->getChildren().front()->getVisual(), texture);
        }
    }

    // The texel under the middle of every far triangle: each lies on a
    // picture, whose pixels are opaque, not in the atlas's empty room.
    void sampleTriangles(quarn::objects::Visual& mesh, const quarn::graphics::Texture& atlas)
    {
        quarn::graphics::VertexBuffer* vertices = mesh.getVertexBuffer();
        if (!vertices || mesh.getSubMeshes().empty() || !mesh.getSubMeshes().front()->getIndexBuffer())
            return;
        const auto& format = vertices->getFormat();
        const quarn::graphics::VertexAttribute& uv =
            format.getAttribute(quarn::graphics::VertexAttribute::TEXTURE_COORD0.getIdentifier());
        quarn::graphics::IndexBuffer& indices = *mesh.getSubMeshes().front()->getIndexBuffer();
        // Both buffers are locked for reading until the end of the method, as the loop reads
        // through the locks' data pointers.
        quarn::graphics::DisplayBufferLock vertexLock(*vertices, quarn::core::BufferBase::LOCK_READ);
        quarn::graphics::DisplayBufferLock indexLock(indices, quarn::core::BufferBase::LOCK_READ);
        // Stepping by whole triples leaves out an incomplete rest: 7 indices give triangles at 0
        // and 3. Adding on the left also keeps an index count of 0 from wrapping.
        for (std::uint32_t first = 0; first + 2 < indices.getIndexCount(); first += 3) {
            float u = 0.0f;
            float v = 0.0f;
            for (std::uint32_t corner = 0; corner < 3; ++corner) {
                const std::uint32_t index =
                    quarn::graphics::IndexBuffer::readIndex(indexLock.data(), indices.getElementSize(), first + corner);
                float texel[2];
                // The byte position is the index times the stride plus the attribute's offset:
                // index 3 with stride 32 and offset 24 gives 120. The 8 bytes are the two floats u
                // and v.
                std::memcpy(texel, vertexLock.data() + std::size_t(index) * format.getStride() + uv.getOffset(), 8);
                // Adding a third of each corner gives the centre: u values of 0, 0.3 and 0.6 meet
                // at 0.3.
                u += texel[0] / 3.0f;
                v += texel[1] / 3.0f;
            }
            ++triangles;
            // Scales the 0 to 1 coordinate to texels and cuts off the fraction, so u = 0.5 in an
            // atlas 1024 wide reads column 512.
            const auto pixel = atlas.getPixel(std::int64_t(u * float(atlas.getWidth())),
                                              std::int64_t(v * float(atlas.getHeight())));
            if (pixel[3] != 255)
                ++offPicture;
        }
    }

    // These fields carry the findings out of the game: the test reads them after runGame has
    // returned and the level is no longer at hand.
    int frames = 0;
    bool seenRoot = false;
    bool farMaterial = false;
    std::string atlasName;
    std::uint32_t farTextureWidth = 0;
    std::uint32_t farTextureHeight = 0;
    int triangles = 0;
    int offPicture = 0;
};

class DemoAtlasTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the copy on the next line needs its work folder.
        UserFilesTest::SetUp();
        quarn::test::copyBuiltAssets(QUARN_SOURCE_DIR, work);
    }

    // Runs one complete game from parsing the arguments to releasing the settings, so a test can
    // call it again for a second start. A watcher is optional and stays the caller's.
    int runGame(std::vector<const char*> arguments, quarn::core::Updateable* watcher)
    {
        // Other tests' windows on the shared X server take the focus at any
        // moment: the game must not sleep and pause the level then.
        arguments.insert(arguments.begin(), {"pebblewick", "--sleep=false"});
        // As the program's start does.
        quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
        // The array points into the local vector, which lives until this method returns and so
        // outlasts the game run.
        kernel::Settings::instance().parse(int(arguments.size()), const_cast<char**>(arguments.data()));
        if (watcher)
            quarn::logic::Pacemaker::instance().addUpdateable(watcher);
        const int status = kernel::runGameKernel();
        // The pacemaker was given a bare pointer to an object on the caller's stack, so it has to
        // be taken out before this method returns.
        if (watcher)
            quarn::logic::Pacemaker::instance().removeUpdateable(watcher);
        // Lets the next run parse its own arguments afresh, without those of this one.
        kernel::Settings::instance().release();
        return status;
    }

    // Collects the output of both game starts in one text; the test separates them by length.
    quarn::test::LogCapture log;
};

TEST_F(DemoAtlasTest, BakingPacksTheYardsPicturesIntoTheAtlasThatTheNextStartDrawsFarMeshesWith)
{
    // The bake ends by itself and needs no watcher. Everything below reads its output, so a
    // failure here ends the test.
    ASSERT_EQ(runGame({"--bake", "--audio=null"}, nullptr), 0);
    const fs::path atlasFile = work / "assets/bin/level/demo01_baked.dds";
    ASSERT_TRUE(fs::exists(atlasFile)) << log.text();
    const Picture atlas = readPicture(atlasFile);
    EXPECT_GT(atlas.width, 0u);
    EXPECT_LE(atlas.width, 2048u);
    EXPECT_GT(atlas.height, 0u);
    EXPECT_LE(atlas.height, 2048u);
    // Both pictures of the static geometry, as the bake converted them.
    for (const char* picture : {"ground.dds", "rock.dds"})
        EXPECT_TRUE(holds(atlas, readPicture(work / "assets/bin/dds" / picture))) << picture;

    // Marks where the second start's messages begin. The bake may build the scene from its source,
    // so its messages must not count in the search below.
    const std::size_t baked = log.text().size();
    LevelWatcher watcher;
    ASSERT_EQ(runGame({"--dialog=false", "--level=demo01", "--audio=null"}, &watcher), 0);
    const std::string started = log.text().substr(baked);
    // The two log checks belong together: the level has to be read from the cache, and the scene
    // must not be loaded as well.
    EXPECT_NE(started.find("Deserialize Level demo01.level"), std::string::npos) << started;
    EXPECT_EQ(started.find("Loading Maya scene"), std::string::npos) << "the scene was built again";
    EXPECT_TRUE(watcher.seenRoot) << "the level node is no level-of-detail root";
    // The material names the atlas relative to the game's folder, unlike the full path in
    // atlasFile.
    EXPECT_EQ(watcher.atlasName, "assets/bin/level/demo01_baked.dds");
    EXPECT_TRUE(watcher.farMaterial);
    // The loaded texture is recognised by its size, which has to equal that of the file the bake
    // wrote.
    EXPECT_EQ(watcher.farTextureWidth, atlas.width) << "the far mesh is not textured from the atlas";
    EXPECT_EQ(watcher.farTextureHeight, atlas.height);
    // Needed for the next check, which would also hold if no triangle had been sampled.
    EXPECT_GT(watcher.triangles, 0);
    EXPECT_EQ(watcher.offPicture, 0) << "far triangles sample the atlas outside its pictures";
}

} // namespace demoatlas
} // namespace quarn::pebblewick::test
