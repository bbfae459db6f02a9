/*
 * Tests the terrain without drawing: how a height map is cut into patches of 32 x 32 cells, and
 * how queries, brushes, culling, textures and fog work on them. Heights are stored by heixel, a
 * grid point, with one more point than cells a side, so neighbouring patches share their border
 * points. Resizing comes first, since it creates the patches, their child nodes and the height
 * storage that later calls use. Changes travel from the height map to the patches as flags, which
 * are cleared when a patch updates its mesh or is asked for its extent; several tests depend on
 * that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/fogstate.h"
#include "quarn/graphics/heixeliteratorrectangle.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/terrainbasetexture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/math/frustum.h"
#include "quarn/math/matrix.h"
#include "quarn/math/ray.h"
#include "quarn/scene/terrain/terrain.h"
#include "quarn/scene/terrain/terrainexception.h"
#include "tests/quarn/objects/primitivefixture.h"

namespace quarn::objects::test {

using quarn::core::RefPtr;
using quarn::graphics::IndexBuffer;
using quarn::math::Vector;

class TerrainTest : public PrimitiveFixture
{
protected:
    // A terrain whose heixel (c, r) holds f(c, r).
    template <typename F>
    static RefPtr<Terrain> make(float size, unsigned resolution, F f)
    {
        // The resize has to come before setHeights(), which gets a bare pointer and so takes the
        // number of floats from the resolution. Heights run row by row: at resolution 65, heixel
        // (1, 2) is element 2 * 65 + 1 = 131.
        RefPtr<Terrain> terrain = new Terrain;
        terrain->resize(size, size, resolution, resolution);
        std::vector<float> heights(std::size_t(resolution) * resolution);
        for (unsigned r = 0; r < resolution; ++r)
            for (unsigned c = 0; c < resolution; ++c)
                heights[r * resolution + c] = f(int(c), int(r));
        terrain->setHeights(heights.data());
        return terrain;
    }
    static RefPtr<Terrain> flat(float size = 64.0f, unsigned resolution = 0)
    {
        // Resolution 0 stands for one cell a world unit: size 64 gives 65 heixels a side.
        return make(size, resolution ? resolution : unsigned(size) + 1, [](int, int) { return 0.0f; });
    }
};

TEST_F(TerrainTest, ResizeCutsPatchesUnderNamedChildren)
{
    RefPtr<Terrain> terrain = new Terrain;
    terrain->resize(64, 64, 0, 0);
    // Zero resolutions are derived from the size: 64 units give 65 heixels, so 64 cells and two
    // patches a side.
    EXPECT_EQ(terrain->HeightMap::getWidth(), 65);
    ASSERT_EQ(terrain->getPatches().size(), 4u);
    // Patches are numbered along x first, then along z. Each is 32 units wide, which puts the
    // centres 16 units either side of the middle.
    const float centres[4][2] = {{-16, -16}, {16, -16}, {-16, 16}, {16, 16}};
    for (int i = 0; i < 4; ++i) {
        Node* child = terrain->getChildren()[std::size_t(i)].get();
        EXPECT_EQ(child->getName(), "Patch" + std::to_string(i));
        EXPECT_EQ(child->getVisual(), terrain->getPatches()[std::size_t(i)].get());
        EXPECT_VEC3(child->getTranslation(), centres[i][0], 0, centres[i][1]);
        EXPECT_FLOAT_EQ(terrain->getPatches()[std::size_t(i)]->getWidth(), 32.0f);
    }
    // The zeros above already came out as 65, so asking for 65 outright changes nothing and the
    // patches must survive instead of being cut anew.
    TerrainPatch* first = terrain->getPatch(1, 1);
    terrain->resize(64, 64, 65, 65);
    EXPECT_EQ(terrain->getPatch(1, 1), first);
}

TEST_F(TerrainTest, ResizeRefusesResolutionsThatAreNotWholePatches)
{
    struct Case { float size; unsigned width, height; };
    // In turn: a bad width, a bad height, no cells at all, and a single heixel, which fits the
    // multiple rule with zero patches. The last is 2048 * 32 + 1 and fits the rule too, yet is
    // refused for its size with the same message.
    const Case cases[] = {{10, 40, 65}, {64, 65, 50}, {0, 0, 0}, {1, 1, 1}, {1e6f, 65537, 65537}};
    for (const Case& c : cases) {
        RefPtr<Terrain> terrain = new Terrain;
        try {
            terrain->resize(c.size, c.size, c.width, c.height);
            ADD_FAILURE() << c.width << "x" << c.height << " accepted";
        } catch (const TerrainRangeException& e) {
            EXPECT_EQ(e.getMessage(), "Terrain resolutions must be a multiple of 32, plus 1!");
        }
        // A refused resize leaves the terrain empty, not half built.
        EXPECT_TRUE(terrain->getPatches().empty());
        EXPECT_EQ(terrain->HeightMap::getWidth(), 0);
    }
}

TEST_F(TerrainTest, SixSharedStripsStepThroughThePatchGrid)
{
    RefPtr<Terrain> terrain = flat();
    // A level with n cells a side has n rows of 2 * (n + 1) indices, joined by n - 1 pairs. Level
    // 0 has n = 32: 32 * 66 + 62 = 2174. Level 5 has n = 1: a single quad of 4.
    const std::uint32_t counts[6] = {2174, 574, 158, 46, 14, 4};
    for (unsigned level = 0; level < 6; ++level) {
        IndexBuffer* buffer = terrain->lod(level);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->getPrimitiveType(), IndexBuffer::TRIANGLE_STRIP);
        const std::vector<std::uint32_t> strip = indices(*buffer);
        ASSERT_EQ(strip.size(), counts[level]);
        // Every level indexes the same 33 x 33 vertices and reaches the far corner, vertex 1088.
        EXPECT_EQ(*std::max_element(strip.begin(), strip.end()), 33u * 33u - 1u);
        // Each level doubles the distance between the vertices it uses. Level 2 steps by 4 and so
        // starts with 0, 4 * 33 = 132, 4.
        const std::uint32_t step = 1u << level;
        EXPECT_EQ(strip[0], 0u);
        EXPECT_EQ(strip[1], step * 33);
        EXPECT_EQ(strip[2], step);
    }
    // The row joint: two degenerate indices between strip rows.
    const std::vector<std::uint32_t> strip = indices(*terrain->lod(4));
    // Level 4 steps by 16, so its first row is 0, 528, 16, 544, 32, 560. The joint repeats 560,
    // the last index, and then 528, the first of the next row, which makes triangles without area.
    EXPECT_EQ((std::vector<std::uint32_t>(strip.begin() + 6, strip.begin() + 8)), (std::vector<std::uint32_t>{16 * 33 + 32, 16 * 33}));
    EXPECT_EQ(terrain->lod(6), nullptr);
    // The strips are shared within one terrain, not between terrains.
    RefPtr<Terrain> other = flat();
    EXPECT_NE(other->lod(0), terrain->lod(0));
    EXPECT_EQ(terrain->getPatch(2, 0), nullptr);
    EXPECT_EQ(terrain->getPatch(0, -1), nullptr);
    // A terrain that was never resized has no patches, so even (0, 0) gives null.
    EXPECT_EQ((RefPtr<Terrain>(new Terrain))->getPatch(0, 0), nullptr);
}

TEST_F(TerrainTest, HeightNormalClipAndAdjustQueries)
{
    // Column c lies at x = c - 32, so the ground rises 0.5 for each unit of x. At x = -31.5,
    // halfway between columns 0 and 1, the height is 0.25; at x = 0, column 32, it is 16.
    RefPtr<Terrain> slope = make(64, 65, [](int c, int) { return float(c) * 0.5f; });
    EXPECT_NEAR(slope->getHeight(-32, 0), 0.0f, 1e-5f);
    EXPECT_NEAR(slope->getHeight(-31.5f, 3), 0.25f, 1e-5f);
    EXPECT_NEAR(slope->getPoint(0, 0).y, 16.0f, 1e-5f);
    const Vector n = slope->getNormal(0, 0);
    // A rise of 0.5 along x has the normal (-0.5, 1, 0), divided by its length, the root of 0.25 +
    // 1.
    EXPECT_VEC3(n, -0.5f / std::sqrt(1.25f), 1.0f / std::sqrt(1.25f), 0.0f);

    RefPtr<Terrain> level = flat();
    EXPECT_VEC3(level->getNormal(3, -7), 0, 1, 0);
    // Clipping limits x and z to the terrain's edges at 32 either way and leaves the height alone.
    EXPECT_VEC3(level->clip(Vector(1000, 5, -1000, 1)), 32, 5, -32);
    EXPECT_VEC3(level->clip(Vector(3, 5, 4, 1)), 3, 5, 4);

    RefPtr<Node> box = new Node;
    box->setTranslationXYZ(0, 10, 0);
    // The pivot adjustment puts the node on the ground, at 16; with adjustment disabled it keeps
    // its own height of 10.
    EXPECT_FLOAT_EQ(slope->adjustHeight(0, 0, box.get(), Terrain::PIVOT_ADJUST), 16.0f);
    EXPECT_FLOAT_EQ(slope->adjustHeight(0, 0, box.get(), Terrain::DISABLE_ADJUST), 10.0f);
}

// The world bounds are kept between queries and brought up to date after
// the heights or the terrain's place change.
TEST_F(TerrainTest, WorldBoundsFollowHeightsAndPlace)
{
    RefPtr<Terrain> terrain = make(64, 65, [](int c, int) { return float(c) * 0.5f; });
    Vector lo, hi, centre;
    terrain->getBoundingBox(lo, hi);
    EXPECT_VEC3(lo, -32, 0, -32);
    EXPECT_VEC3(hi, 32, 32, 32);
    // The sphere reaches from the centre of the box to its corner: (32, 16, 32) has length 48.
    EXPECT_FLOAT_EQ(terrain->getBoundingSphere(centre), (hi - Vector(0, 16, 0, 1)).length());
    EXPECT_VEC3(centre, 0, 16, 0);

    std::vector<float> heights(65 * 65, 2.0f);
    // The queries above have filled the kept bounds. Now the heights and the place both change,
    // and the next query has to notice without being told.
    terrain->setHeights(heights.data());
    terrain->setTranslationXYZ(10, 0, 0);
    terrain->getBoundingBox(lo, hi);
    EXPECT_VEC3(lo, -22, 2, -32);
    EXPECT_VEC3(hi, 42, 2, 32);
    EXPECT_FLOAT_EQ(terrain->getBoundingSphere(centre), Vector(32, 0, 32, 1).length());
    EXPECT_VEC3(centre, 10, 2, 0);

    // Raised, under a parent that stands elsewhere: the heights are the
    // terrain's own, its place is the world's.
    RefPtr<Node> parent = new Node;
    parent->setTranslationXYZ(0, 30, 5);
    parent->addChild(terrain.get());
    terrain->setTranslationXYZ(10, 20, 0);
    terrain->getBoundingBox(lo, hi);
    // Both translations add up, and the flat height of 2 comes on top: y is 30 + 20 + 2 = 52, and
    // z runs from 5 - 32 to 5 + 32.
    EXPECT_VEC3(lo, -22, 52, -27);
    EXPECT_VEC3(hi, 42, 52, 37);
    terrain->getBoundingSphere(centre);
    EXPECT_VEC3(centre, 10, 52, 5);
}

TEST_F(TerrainTest, InfluencesShareOneUnitOfWeight)
{
    RefPtr<Terrain> terrain = flat();
    TerrainBrush a, b;
    terrain->addInfluence(a, 5, 6, 0.7f);
    terrain->addInfluence(b, 5, 6, 0.7f);
    // The two weights would add up to 1.4. The brush added last keeps its 0.7, and the earlier one
    // is cut to the 0.3 that is left.
    EXPECT_NEAR(terrain->getInfluence(a, 5, 6), 0.3f, 1e-6f);
    EXPECT_NEAR(terrain->getInfluence(b, 5, 6), 0.7f, 1e-6f);
    // 0.7 + 0.5 is limited to 1, which leaves nothing for the other brush.
    terrain->addInfluence(b, 5, 6, 0.5f);
    EXPECT_EQ(terrain->getInfluence(a, 5, 6), 0.0f);
    EXPECT_EQ(terrain->getInfluence(b, 5, 6), 1.0f);
    terrain->addInfluence(b, 5, 6, -1.0f);
    EXPECT_EQ(terrain->getInfluence(b, 5, 6), 0.0f);
    // Influences belong to cells, numbered 0 to 63 here, so 64 is outside although there is a
    // heixel column 64. Adding outside the grid is ignored, and reading there gives 0.
    terrain->addInfluence(a, -1, 0, 1.0f);
    terrain->addInfluence(a, 64, 0, 1.0f);
    EXPECT_EQ(terrain->getInfluence(a, -1, 0), 0.0f);
    EXPECT_EQ(terrain->getInfluence(a, 64, 0), 0.0f);
}

TEST_F(TerrainTest, CloneOwnsItsInfluencesAndPatches)
{
    RefPtr<Terrain> source = make(64, 65, [](int c, int r) { return float(c + r); });
    TerrainBrush a, b;
    source->addInfluence(a, 1, 1, 0.2f);
    source->addInfluence(b, 1, 1, 0.3f);
    RefPtr<Terrain> copy = static_cast<Terrain*>(source->clone());
    EXPECT_FLOAT_EQ(copy->getInfluence(a, 1, 1), 0.2f);
    EXPECT_FLOAT_EQ(copy->getInfluence(b, 1, 1), 0.3f);
    // The copied list runs in reverse: adding to a now trims b, not the other way.
    copy->addInfluence(a, 1, 1, 0.7f);
    // With a now at 0.2 + 0.7 = 0.9, just 0.1 is left for b. The source keeps its own weights, as
    // the next check shows.
    EXPECT_NEAR(copy->getInfluence(b, 1, 1), 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(source->getInfluence(a, 1, 1), 0.2f);

    ASSERT_EQ(copy->getPatches().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // The copy needs its own patches, tied to itself and shown by its own child nodes; a patch
        // still tied to the source would follow the wrong heights.
        EXPECT_NE(copy->getPatches()[i], source->getPatches()[i]);
        EXPECT_EQ(copy->getPatches()[i]->getTerrain(), copy.get());
        EXPECT_EQ(copy->getChildren()[i]->getVisual(), copy->getPatches()[i].get());
    }
    // The source is dropped before the extent is read, so the heights have to come from the copy.
    source = nullptr;
    Vector lo, hi;
    copy->getPatch(1, 1)->getExtent(lo, hi);
    // Patch (1, 1) covers columns and rows 32 to 64, where c + r runs from 64 to 128.
    EXPECT_FLOAT_EQ(hi.y, 128.0f);
    EXPECT_FLOAT_EQ(lo.y, 64.0f);
}

TEST_F(TerrainTest, QuadTreeReportsPatchesThatStraddleASplit)
{
    // Three patches a side: the middle row and column fit no quadrant.
    RefPtr<Terrain> terrain = flat(96);
    const quarn::math::Matrix view = quarn::math::Matrix::lookAtMatrix(Vector(0, 100, 0, 1), Vector(0, 0, 0, 1), Vector(0, 0, 1, 0));
    const quarn::math::Matrix projection = quarn::math::Matrix::orthogonalMatrix(-20, 20, 20, -20, 1, 200);
    const quarn::math::Frustum frustum(view, projection);
    // The query leaves its classification in the cells, where code() reads it afterwards, so the
    // tree cannot be const.
    auto& tree = const_cast<TerrainQuadTree&>(*terrain->getQuadTree());
    std::set<Node*> reported;
    std::set<Node*> visible;
    for (TerrainQuadTree* cell : tree.query(frustum, -1, 1)) {
        // A leaf, or a cell that does not cross the frustum's border, speaks for everything below
        // it. A crossing inner cell adds just its straddlers, the patches that fit none of its
        // quadrants, since its child cells are reported on their own.
        const bool whole = cell->isLeaf() || cell->code() != quarn::math::Frustum::CLASSIFICATION_INTERSECTING;
        for (const auto& node : whole ? cell->nodes() : cell->straddlers()) {
            reported.insert(node.get());
            // Code 0 means outside. Patches out of view are reported as well, so that their nodes
            // learn of it.
            if (cell->code() != 0)
                visible.insert(node.get());
        }
    }
    EXPECT_EQ(tree.code(), quarn::math::Frustum::CLASSIFICATION_INTERSECTING);
    // All nine patches turn up, in view or not. Patch4 is the middle one: it spans both splits and
    // lies under the view, so it would be missing if straddlers were forgotten.
    EXPECT_EQ(reported.size(), 9u);
    EXPECT_TRUE(visible.count(terrain->findChild("Patch4")));
}

// Culling follows the terrain where it stands, whether it was moved there
// before or after its patches were cut, by itself or by its parent.
TEST_F(TerrainTest, CullingFindsThePatchesOfAMovedTerrain)
{
    // Keeps the latest code by node name, which works because the patch names differ within a
    // terrain.
    struct Codes : Visitor
    {
        void visitNode(Node* node, int code) override { codes[node->getName()] = code; }
        std::map<std::string, int> codes;
    };
    // Looking down on the ground at (x, y, 0) from 100 above, down to 10
    // below it.
    auto frustumOver = [](float x, float y) {
        const quarn::math::Matrix view = quarn::math::Matrix::lookAtMatrix(
            Vector(x, y + 100, 0, 1), Vector(x, y, 0, 1), Vector(0, 0, 1, 0));
        // A half width of 40 takes in the whole terrain, which reaches 32 from its centre. Seen
        // from over the origin, a terrain at x = 200 begins at 168, well out of view.
        const quarn::math::Matrix projection = quarn::math::Matrix::orthogonalMatrix(-40, 40, 40, -40, 1, 110);
        return quarn::math::Frustum(view, projection);
    };
    // Three ways to the same world place, (200, 150, 0). In the last, the terrain's (50, 50, 0)
    // and its parent's (150, 100, 0) add up to it.
    enum Move { MOVED_THEN_CUT, CUT_THEN_MOVED, CUT_THEN_PARENT_MOVED };
    for (const Move move : {MOVED_THEN_CUT, CUT_THEN_MOVED, CUT_THEN_PARENT_MOVED}) {
        SCOPED_TRACE(move == MOVED_THEN_CUT ? "moved, then cut" : move == CUT_THEN_MOVED ? "cut, then moved" : "cut, then its parent moved");
        RefPtr<Node> parent = new Node;
        RefPtr<Terrain> terrain = new Terrain;
        parent->addChild(terrain.get());
        if (move == MOVED_THEN_CUT)
            terrain->setTranslationXYZ(200, 150, 0);
        if (move == CUT_THEN_PARENT_MOVED)
            terrain->setTranslationXYZ(50, 50, 0);
        terrain->resize(64, 64, 65, 65);
        if (move == CUT_THEN_MOVED)
            terrain->setTranslationXYZ(200, 150, 0);
        if (move == CUT_THEN_PARENT_MOVED)
            parent->setTranslationXYZ(150, 100, 0);
        Codes there, home;
        terrain->traverseCull(there, frustumOver(200, 150));
        // The same tree is culled again from another view, so the codes of the first pass must not
        // linger.
        terrain->traverseCull(home, frustumOver(0, 0));
        for (const char* patch : {"Patch0", "Patch1", "Patch2", "Patch3"}) {
            ASSERT_TRUE(there.codes.count(patch)) << patch;
            EXPECT_NE(there.codes[patch], 0) << patch;
            // An entry that was never written also reads as 0, so a patch counts as culled whether
            // it was visited with code 0 or not at all.
            EXPECT_EQ(home.codes[patch], 0) << patch;
        }
    }
}

// The height hook is the map's own; edits of a region report through it.
class EditableTerrain : public Terrain
{
public:
    using Terrain::heightsChanged;
};

// Clears the change bits of every patch the way a draw does.
void settle(Terrain& terrain)
{
    for (const auto& patch : terrain.getPatches()) {
        // Both calls are needed: updating the mesh settles the contents flag, and asking for the
        // extent settles the bounds flag. changedPatches() looks at either.
        patch->updateMeshIfDirty();
        Vector lo, hi;
        patch->getExtent(lo, hi);
    }
}

std::vector<int> changedPatches(const Terrain& terrain)
{
    std::vector<int> changed;
    for (std::size_t i = 0; i < terrain.getPatches().size(); ++i)
        if (terrain.getPatches()[i]->getFlags() & (TerrainPatch::FLAG_CONTENTS | TerrainPatch::FLAG_BOUNDS))
            changed.push_back(int(i));
    return changed;
}

TEST_F(TerrainTest, AHeightChangeMarksOnlyThePatchesItTouches)
{
    // Three patches a side; heixel columns 32 and 64 lie on patch borders.
    struct Case { int x0, z0, x1, z1; std::vector<int> patches; };
    // The bounds are inclusive. Patch numbers are the patch row times 3 plus the patch column:
    // columns 60 to 70 cross the border at 64, and rows 33 to 40 lie in the middle row, giving 4
    // and 5. Column 32 belongs to two patches and marks both, column 31 to one.
    const Case cases[] = {
        {40, 10, 41, 11, {1}},
        {31, 0, 31, 0, {0}},
        {32, 5, 32, 5, {0, 1}},
        {70, 70, 96, 96, {8}},
        {0, 0, 96, 96, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {60, 33, 70, 40, {4, 5}},
    };
    RefPtr<EditableTerrain> terrain = new EditableTerrain;
    terrain->resize(96, 96, 0, 0);
    for (const Case& c : cases) {
        // Clears the marks of the case before, which would otherwise be counted again.
        settle(*terrain);
        ASSERT_TRUE(changedPatches(*terrain).empty());
        terrain->heightsChanged(c.x0, c.z0, c.x1, c.z1);
        EXPECT_EQ(changedPatches(*terrain), c.patches) << c.x0 << "," << c.z0 << " .. " << c.x1 << "," << c.z1;
    }
    // The marked patch reads the new heights at its next draw.
    settle(*terrain);
    float* heights = static_cast<float*>(terrain->HeightMap::lock(quarn::core::BufferBase::LOCK_WRITE, 0, terrain->getCount()));
    // Row 10, column 40, with 97 heixels to a row. The write goes straight into the locked buffer,
    // and heightsChanged() afterwards tells the patches.
    heights[10 * 97 + 40] = 5.0f;
    terrain->HeightMap::unlock();
    terrain->heightsChanged(40, 10, 40, 10);
    Vector lo, hi;
    terrain->getPatch(1, 0)->getExtent(lo, hi);
    EXPECT_EQ(hi.y, 5.0f);
    terrain->getPatch(0, 0)->getExtent(lo, hi);
    EXPECT_EQ(hi.y, 0.0f);
}

TEST_F(TerrainTest, HeixelEditsMarkThePatchesTheyTouchWhenTheyEnd)
{
    RefPtr<Terrain> terrain = new Terrain;
    terrain->resize(64, 64, 0, 0);
    settle(*terrain);
    {
        // The scope matters: the iterator reports its rectangle when it is destroyed, so no patch
        // is marked while it lives.
        quarn::graphics::HeixelIteratorRectangle it(*terrain, 40, 10, 42, 12);
        for (; it; ++it)
            it.setHeight(5.0f);
        EXPECT_TRUE(changedPatches(*terrain).empty());
    }
    EXPECT_EQ(changedPatches(*terrain), std::vector<int>{1});
    // World (9, -21) is column 41, row 11, the middle of the edited rectangle.
    EXPECT_FLOAT_EQ(terrain->getHeight(9.0f, -21.0f), 5.0f);
    Vector lo, hi;
    terrain->getPatch(1, 0)->getExtent(lo, hi);
    EXPECT_EQ(hi.y, 5.0f);

    // A heixel on the border two patches share, from a rectangle running
    // off the far edge.
    settle(*terrain);
    {
        // Row 64 is the last one, so the rectangle has to be cut off there. The single write goes
        // to its first heixel, column 32, row 64, which lies at world (0, 32).
        quarn::graphics::HeixelIteratorRectangle it(*terrain, 32, 64, 33, 70);
        it.setHeight(2.0f);
    }
    EXPECT_EQ(changedPatches(*terrain), (std::vector<int>{2, 3}));
    EXPECT_FLOAT_EQ(terrain->getHeight(0.0f, 32.0f), 2.0f);
}

TEST_F(TerrainTest, PatchesDrawTheBaseTextureAcrossTheTerrainAndTheDetailAtItsScale)
{
    using quarn::graphics::TextureState;
    auto units = [](TerrainPatch& patch) -> TextureState& { return *patch.getOrCreateShader()->getTextureState(); };
    quarn::graphics::TextureRefPtr base = new quarn::graphics::Texture;
    quarn::graphics::TextureRefPtr detail = new quarn::graphics::Texture;
    RefPtr<Terrain> terrain = new Terrain;
    // Chosen before the terrain has patches: the resize hands them on.
    terrain->setBaseTexture(base.get());
    terrain->setDetailTexture(detail.get());
    terrain->setDetailTextureScale(0.25f);
    // The 64 cells along z cover 128 units, so the patches are 32 units wide and 64 deep.
    terrain->resize(64, 128, 65, 65);
    // Patch centres: x -16 and 16, z -32 and 32; each unit-0 matrix maps the
    // patch's own coordinates (world units from its corner) onto the whole.
    const float offsets[4][2] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        TerrainPatch& patch = *terrain->getPatches()[std::size_t(i)];
        const TextureState& textures = units(patch);
        EXPECT_EQ(textures.textureUnit(0).getTexture(), base);
        EXPECT_EQ(textures.textureUnit(0).getMipMapping(), quarn::graphics::TextureUnit::MIPMAP_LINEAR);
        // Elements 0 and 3 scale the two coordinates, and 4 and 5 shift them. At the far x edge of
        // the second patch, 32 / 64 + 0.5 = 1, the end of the whole texture.
        const float* m = textures.textureUnit(0).getMatrix();
        EXPECT_FLOAT_EQ(m[0], 1.0f / 64);
        EXPECT_FLOAT_EQ(m[3], 1.0f / 128);
        EXPECT_FLOAT_EQ(m[4], offsets[i][0]);
        EXPECT_FLOAT_EQ(m[5], offsets[i][1]);
        EXPECT_EQ(textures.textureUnit(1).getTexture(), detail);
        EXPECT_TRUE(textures.textureUnit(1).isEnabled());
        // The matrix holds the inverse of the scale: 1 / 0.25 = 4 repeats across a patch.
        EXPECT_FLOAT_EQ(textures.textureUnit(1).getMatrix()[0], 4.0f);
        EXPECT_FLOAT_EQ(textures.textureUnit(1).getMatrix()[3], 4.0f);
    }
    TerrainPatch& patch = *terrain->getPatch(1, 1);
    // With patches in place, a new scale reaches them at once: 1 / 2 = 0.5.
    terrain->setDetailTextureScale(2.0f);
    EXPECT_FLOAT_EQ(units(patch).textureUnit(1).getMatrix()[0], 0.5f);
    // Null takes the detail texture off the patches, unlike null for the base texture further
    // down.
    terrain->setDetailTexture(nullptr);
    EXPECT_EQ(units(patch).textureUnit(1).getTexture(), nullptr);

    // A composed texture without components has no layout to follow.
    quarn::core::RefPtr<quarn::graphics::TerrainBaseTexture> empty = new quarn::graphics::TerrainBaseTexture;
    terrain->setBaseTexture(empty.get());
    EXPECT_EQ(units(patch).textureUnit(0).getTexture().get(), empty.get());
    EXPECT_TRUE(units(patch).textureUnit(0).isMatrixIdentity());
    // Null is only stored: the patches keep drawing what they had.
    terrain->setBaseTexture(nullptr);
    EXPECT_EQ(terrain->getBaseTexture(), nullptr);
    EXPECT_EQ(units(patch).textureUnit(0).getTexture().get(), empty.get());
}

TEST_F(TerrainTest, PatchMeshesCarryAWhiteMaterialAndTheGroundFog)
{
    RefPtr<Terrain> terrain = flat();
    TerrainPatch& patch = *terrain->getPatch(0, 0);
    quarn::graphics::Shader& shader = *patch.getOrCreateShader();
    ASSERT_NE(shader.getMaterialState(), nullptr);
    EXPECT_EQ(shader.getMaterialState()->getDiffuse(), quarn::graphics::Color(1, 1, 1, 1));
    EXPECT_EQ(shader.getFogState(), nullptr);
    EXPECT_EQ(patch.getVertexFormat().getFlags(), TerrainPatch::FORMAT);
    // One set of coordinates for the base texture and one for the detail texture.
    EXPECT_EQ(patch.getVertexFormat().getTextureCoordinateCount(), 2u);

    terrain->setGroundFog(true);
    // The new format and the fog state are read after this update, which rebuilds the mesh. The
    // shader reference taken above stays in use, as the fog goes into that same shader.
    patch.updateMeshIfDirty();
    EXPECT_EQ(patch.getVertexFormat().getFlags(), TerrainPatch::FORMAT_FOG);
    const quarn::graphics::FogState* fog = shader.getFogState();
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->getMode(), quarn::graphics::FogState::FOG_LINEAR);
    EXPECT_EQ(fog->getColor(), quarn::graphics::Color(0.8f, 1.0f, 0.8f, 1.0f));
    EXPECT_EQ(fog->getStart(), 0.0f);
    EXPECT_EQ(fog->getEnd(), 20.0f);
    EXPECT_FALSE(patch.getFlags() & Visual::FLAG_MESH_DIRTY);

    // Switching the fog off has to remove the state from the shader again, not just leave it
    // unused.
    terrain->setGroundFog(false);
    patch.updateMeshIfDirty();
    EXPECT_EQ(shader.getFogState(), nullptr);
}

} // namespace quarn::objects::test
