/*
 * Draws one square of the terrain and answers ray tests against it. The constructor ties the patch
 * to a rectangle of heixels; addToRenderQueue then picks a level of detail, brings the mesh up to
 * date and queues the ground, followed by a job for each brush splat that has a shader. Much of
 * the work waits behind flags, which updateVertices and the bounds getters act on when data is
 * needed. A mesh rebuild leaves the grid flat, so fillVertices has to follow it. intersect walks
 * the patch's cells and collects its hits in a list that the next call clears.
 */
#include "quarn/scene/terrain/terrainpatch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/colorcomponenttobyte.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/fogstate.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/matrix.h"
#include "quarn/math/ray.h"
#include "quarn/objects/submesh.h"
#include "quarn/render/renderqueuestate.h"
#include "quarn/render/renderrequest.h"
#include "quarn/scene/terrain/terrain.h"

namespace quarn::objects {

using quarn::graphics::Display;
using quarn::graphics::VertexFormat;
using quarn::math::Matrix;
using quarn::math::Vector;

namespace {

// Two-sided ray/triangle test; the distance along the ray, or -1.
float rayTriangle(const quarn::math::Ray& ray, const Vector& a, const Vector& b, const Vector& c)
{
    // The determinant grows with the edges and the ray's direction, so this limit is absolute, not
    // relative to the triangle. Below it the ray counts as parallel to the triangle, or the
    // triangle as having no area, and the division further down is avoided.
    const float epsilon = 1.0f / 8388608.0f;
    const Vector e1 = b - a;
    const Vector e2 = c - a;
    const Vector p = ray.direction.cross(e2);
    const float det = e1.dot(p);
    if (std::fabs(det) < epsilon)
        return -1.0f;
    const float inv = 1.0f / det;
    const Vector s = ray.origin - a;
    const float u = s.dot(p) * inv;
    // u and v are the hit's weights along e1 and e2. The borders 0 and 1 count as inside, so a ray
    // through an edge shared by two triangles is not turned away by these comparisons.
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    const Vector q = s.cross(e1);
    const float v = ray.direction.dot(q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    const float t = e2.dot(q) * inv;
    return t >= 0.0f ? t : -1.0f;
}

// The entry and exit parameters of a ray through a box; false when it misses.
bool clipToBox(const float o[3], const float d[3], const float lo[3], const float hi[3], float& enter, float& leave)
{
    enter = -std::numeric_limits<float>::infinity();
    leave = std::numeric_limits<float>::infinity();
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of faces has no crossing with them, and dividing could give
        // 0 / 0. The origin alone decides: outside the faces it misses, between them the axis sets
        // no limit.
        if (d[a] == 0.0f) {
            if (o[a] < lo[a] || o[a] > hi[a])
                return false;
            continue;
        }
        // The parameters at which the ray meets the two faces, swapped when it runs towards the
        // lower one. With o = -2, d = 1 and a box from 0 to 4 they are 2 and 6; the box is hit
        // where the spans of the axes overlap.
        float t0 = (lo[a] - o[a]) / d[a], t1 = (hi[a] - o[a]) / d[a];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    // enter may be negative, when the origin lies inside; a negative leave means that the whole
    // box is behind the origin.
    return enter <= leave && leave >= 0.0f;
}

float wrap01(float x)
{
    // floor keeps negative input in range: -0.25 gives 0.75. For a tiny negative x the subtraction
    // can round to exactly 1, which the next line turns into 0 so that the result stays below 1.
    const float f = x - std::floor(x);
    return f < 1.0f ? f : 0.0f;
}

quarn::graphics::MaterialState* whiteMaterial(Display& display)
{
    quarn::graphics::MaterialState* material = display.createMaterialState();
    material->setDiffuse(quarn::graphics::Color(1.0f, 1.0f, 1.0f, 1.0f));
    return material;
}

// The grid lays its x/z plane down mirrored, so its triangles wind clockwise
// seen from above: the ground culls the faces turned the other way.
quarn::graphics::CullState* groundCulling(Display& display)
{
    quarn::graphics::CullState* cull = display.createCullState();
    cull->setMode(quarn::graphics::CullState::CULL_CW);
    return cull;
}

} // namespace

// x and z are the patch's centre in terrain coordinates. The terrain must already have its size
// and resolution, since the patch takes its cell size, its place in the grid and its heixels from
// them here.
TerrainPatch::TerrainPatch(Terrain* terrain, float x, float z)
    : Grid(terrain->patchSizeX(), terrain->patchSizeZ(), POINTS, POINTS), m_terrain(terrain),
      m_position(x, 0.0f, z, 1.0f)
{
    const float halfX = terrain->patchSizeX() * 0.5f;
    const float halfZ = terrain->patchSizeZ() * 0.5f;
    // Rounded: the centre comes from repeated additions.
    m_column0 = static_cast<int>(std::lround((x + (terrain->getExtentX() - terrain->patchSizeX()) / 2) / terrain->cellX()));
    // On a terrain 64 units deep with cells of 1 unit, a centre at z = -16 gives (-16 + 16) / 1 =
    // row 0, and one at z = 16 gives row 32.
    m_row0 = static_cast<int>(std::lround((z + (terrain->getExtentY() - terrain->patchSizeZ()) / 2) / terrain->cellZ()));
    m_extentMin = Vector(-halfX, 0.0f, -halfZ, 1.0f);
    m_extentMax = Vector(halfX, 0.0f, halfZ, 1.0f);
    m_sphereCenter = Vector(0.0f, 0.0f, 0.0f, 1.0f);
    // Needs m_column0 and m_row0 from above. The extents' heights are still 0 here; FLAG_BOUNDS
    // makes the first bounds query work them out.
    takeHeixels();
    raiseFlag(FLAG_CONTENTS | FLAG_BOUNDS);
}

TerrainPatch::TerrainPatch(const TerrainPatch& other)
    : Grid(other), m_terrain(other.m_terrain), m_position(other.m_position), m_column0(other.m_column0),
      m_row0(other.m_row0), m_firstHeixel(other.m_firstHeixel), m_rowSkip(other.m_rowSkip),
      m_extentMin(other.m_extentMin), m_extentMax(other.m_extentMax), m_sphereCenter(other.m_sphereCenter),
      m_sphereRadius(other.m_sphereRadius), m_lod(other.m_lod)
{
    if (other.m_heixels) {
        // The copy's read lock would outlive every writer: it goes at once.
        m_heixels = std::make_unique<quarn::graphics::HeixelIteratorRectangle>(*other.m_heixels);
        m_heixels->unlock();
    }
    // A splat record belongs to one patch: the copy paints its own.
    for (const TerrainSplat* splat : other.m_splats)
        addSplat(splat->brush);
}

void TerrainPatch::takeHeixels()
{
    // The end column and row are exclusive, so the rectangle holds POINTS heixels a side. That is
    // one more than the cells, and neighbouring patches share the heixels on their common edge.
    const int points = int(POINTS);
    m_heixels = std::make_unique<quarn::graphics::HeixelIteratorRectangle>(
        *m_terrain, m_column0, m_row0, m_column0 + points, m_row0 + points);
    const bool whole = m_heixels->getX0() == m_column0 && m_heixels->getY0() == m_row0
        && m_heixels->getX1() == m_column0 + points && m_heixels->getY1() == m_row0 + points;
    // A rectangle that differs from the one asked for gives no pointer: updateBounds then uses
    // height 0 and fillVertices writes nothing. The pointer is kept beyond the unlock below, so it
    // holds only while the map's storage stays where it is.
    m_firstHeixel = whole ? m_heixels->getPosition() : nullptr;
    // What to add after reading one row of the patch to reach the next: a map 65 heixels wide less
    // 33 points leaves 32.
    m_rowSkip = m_terrain->HeightMap::getWidth() - points;
    m_heixels->unlock();
}

void TerrainPatch::setTerrain(Terrain* terrain)
{
    // Position, column, row and bounds are kept, so the new terrain must have the same layout.
    // Only the heixel iterator and the pointer taken from it are renewed.
    m_terrain = terrain;
    takeHeixels();
}

TerrainPatch::~TerrainPatch()
{
    for (TerrainSplat* splat : m_splats)
        TerrainSplat::release(splat);
}

void TerrainPatch::updateMesh()
{
    getOrCreateVertexBuffer(quarn::graphics::DisplayBufferUsageContainer::USAGE_STATIC_DRAW);
    const bool fog = m_terrain->getGroundFog();
    if (fog)
        raiseFlag(FLAG_CONTENTS);
    setVertexFormat(VertexFormat(fog ? FORMAT_FOG : FORMAT));
    // Makes texture set 0 run in world units, from 0 to the patch's width and depth.
    // buildSplatShader and textureCoordinates count on this range.
    setTextureCoordTransform(0, Matrix::scaleMatrix(m_terrain->patchSizeX(), m_terrain->patchSizeZ(), 1.0f));
    setPlane(PLANE_XZ);
    Grid::updateMesh();
    // The setters above asked for the rebuild that has just run.
    clearFlag(FLAG_MESH_DIRTY);

    Display& display = Display::instance();
    quarn::graphics::Shader* shader = getOrCreateShader();
    shader->setMaterialState(whiteMaterial(display));
    shader->setCullState(groundCulling(display));
    if (!fog) {
        shader->setFogState(nullptr);
    } else {
        quarn::graphics::FogState* state = display.createFogState();
        state->setMode(quarn::graphics::FogState::FOG_LINEAR);
        state->setColor(quarn::graphics::Color(0.8f, 1.0f, 0.8f, 1.0f));
        // Linear fog from 0 to 20: a fog coordinate of 5 gives a quarter of the fog colour, and 20
        // or more gives all of it.
        state->setStart(0.0f);
        state->setEnd(20.0f);
        shader->setFogState(state);
    }
    // The rebuild laid the grid flat: the heights go back in now.
    fillVertices();
}

void TerrainPatch::updateVertices()
{
    // Heights and splats are refreshed separately, so painting with a brush rebuilds that brush's
    // alpha without rewriting the vertices.
    if (getFlags() & FLAG_HEIGHTS)
        fillVertices();
    for (TerrainSplat* splat : m_splats)
        if (splat->dirty) {
            rebuildSplat(*splat);
            splat->dirty = false;
        }
}

void TerrainPatch::fillVertices()
{
    quarn::graphics::VertexBuffer* buffer = getVertexBuffer();
    // Only the height bit: a pending vertex update still rebuilds splats.
    if (!buffer || buffer->getVertexCount() != POINTS * POINTS || !m_firstHeixel) {
        // Without a full grid of vertices or a pointer to the heixels there is nothing to wait
        // for, so the request is dropped. A map that is locked by a writer is different, and keeps
        // the bit below.
        clearFlag(FLAG_HEIGHTS);
        return;
    }
    const VertexFormat& format = buffer->getFormat();
    const bool fog = (format.getFlags() & VertexFormat::VF_FOG_COORD) != 0;
    const float fogLevel = m_terrain->getGroundFogLevel();
    // A map being written gives a copy without a position: the heights
    // stay pending until the writer is done.
    quarn::graphics::HeixelIteratorRectangle heixels(*m_heixels);
    if (!heixels.getPosition())
        return;
    // Read and write, because only the height, the normal and the fog coordinate are replaced; the
    // x, z and texture coordinates laid down by the grid must survive.
    quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_READ_WRITE);
    std::uint8_t* data = lock.as<std::uint8_t>();
    // With 33 points a side, the heixel 5 columns into the patch's first row goes to vertex (32 -
    // 0) * 33 + 5 = 1061, in the last row of the grid.
    for (; heixels; ++heixels) {
        // The grid writes its rows from the far edge (greatest z) down, so
        // its first row lies over the patch's last heixel row.
        const std::uint32_t k = (POINTS - 1 - std::uint32_t(heixels.getY() - m_row0)) * POINTS
            + std::uint32_t(heixels.getX() - m_column0);
        const float h = *heixels;
        std::uint8_t* vertex = data + k * format.getStride();
        reinterpret_cast<float*>(vertex + format.getOffset(VertexFormat::SLOT_POSITION))[1] = h;
        const Vector n = heixels.normal();
        float* normal = reinterpret_cast<float*>(vertex + format.getOffset(VertexFormat::SLOT_NORMAL));
        normal[0] = n.x;
        normal[1] = n.y;
        normal[2] = n.z;
        // The fog coordinate is the depth below the fog level: at level 5 a height of 3 gives 2,
        // and a height of 7 gives 0.
        if (fog)
            *reinterpret_cast<float*>(vertex + format.getOffset(VertexFormat::SLOT_FOG_COORD)) =
                h <= fogLevel ? fogLevel - h : 0.0f;
    }
    clearFlag(FLAG_HEIGHTS);
}

Vector TerrainPatch::heixelNormal(const Terrain& terrain, int x, int y)
{
    // Only read: the iterator has no edit to report.
    const quarn::graphics::HeixelIteratorRectangle heixel(const_cast<Terrain&>(terrain), x, y, x + 1, y + 1);
    // The rectangle covers a single heixel; when the iterator has none to stand on, the normal
    // points straight up.
    return heixel ? heixel.normal() : Vector(0.0f, 1.0f, 0.0f, 1.0f);
}

void TerrainPatch::updateBounds()
{
    float lo = 0.0f, hi = 0.0f;
    // Reads the heights through the raw pointer, with no lock taken here. Without the pointer both
    // limits stay 0 and the patch counts as flat at that height.
    if (const float* h = m_firstHeixel) {
        lo = hi = *h;
        for (std::uint32_t r = 0; r < POINTS; ++r, h += m_rowSkip)
            for (std::uint32_t c = 0; c < POINTS; ++c, ++h) {
                lo = std::min(lo, *h);
                hi = std::max(hi, *h);
            }
    }
    m_extentMin.y = lo;
    m_extentMax.y = hi;
    m_sphereCenter = Vector(0.0f, (lo + hi) * 0.5f, 0.0f, 1.0f);
    // The distance from the centre to a lower corner; the other corners are equally far. Half
    // sizes of 16 and heights from 0 to 10 put the centre at y = 5 and give sqrt(256 + 25 + 256),
    // about 23.2.
    m_sphereRadius = (m_extentMin - m_sphereCenter).length();
    clearFlag(FLAG_BOUNDS);
}

float TerrainPatch::boundingSphereRadius()
{
    if (getFlags() & FLAG_BOUNDS)
        updateBounds();
    return m_sphereRadius;
}

Vector TerrainPatch::boundingSphereCenter()
{
    if (getFlags() & FLAG_BOUNDS)
        updateBounds();
    return m_sphereCenter;
}

void TerrainPatch::getExtent(Vector& minimum, Vector& maximum)
{
    // The box is relative to the patch's centre in x and z, while y is the terrain's own height,
    // because m_position has y = 0.
    if (getFlags() & FLAG_BOUNDS)
        updateBounds();
    minimum = m_extentMin;
    maximum = m_extentMax;
}

int TerrainPatch::chooseLod(float distanceSquared, float lodScale)
{
    // A scale of 0 turns the levels off and also keeps the division below from dividing by zero.
    if (lodScale == 0.0f)
        return 0;
    // The level grows with the square of the distance. At scale 1 a distance of 150 gives 22500 /
    // 10000 = 2.25, so level 2; at scale 2 it gives 1.125, so level 1.
    const float level = distanceSquared / (lodScale * 10000.0f);
    // Written as a negation so that NaN falls to level 0 too, instead of reaching the cast to int.
    if (!(level >= 0.0f))
        return 0;
    // Level 5 is the last of the terrain's six index buffers. Comparing before the cast also keeps
    // huge distances out of the conversion.
    return level >= 5.0f ? 5 : static_cast<int>(level);
}

void TerrainPatch::addToRenderQueue(quarn::render::RenderRequest& request)
{
    // Without a camera position or a centre the distance counts as 0, which chooses level 0.
    float d2 = 0.0f;
    if (request.cameraPosition && request.center)
        d2 = (*request.cameraPosition - *request.center).lengthsq();
    m_lod = chooseLod(d2, m_terrain->getLodScale());
    // Comes before the index buffer is set, so that the chosen level goes onto the submesh as it
    // stands after any rebuild. The buffer belongs to the terrain, and patches at the same level
    // share it.
    updateMeshIfDirty();
    if (!getSubMeshes().empty())
        getSubMeshes().front()->setIndexBuffer(m_terrain->lod(unsigned(m_lod)));
    // Visual may queue nothing. Comparing the count shows whether the last job in the list is
    // really this patch's ground, which the splats below copy.
    const std::size_t before = request.state ? request.state->jobs.size() : 0;
    Visual::addToRenderQueue(request);
    if (!request.state || !request.pools || request.state->jobs.size() == before)
        return;
    // Each splat draws the ground once more through its own shader, blended
    // over the patch.
    const quarn::render::RenderJob* ground = request.state->jobs.back();
    for (const TerrainSplat* splat : m_splats) {
        if (!splat->shader)
            continue;
        // A copy that differs from the ground job only in its shader, so the splat draws the same
        // geometry at the same level and can pass the depth test on equal depth.
        quarn::render::RenderJob* job = request.pools->jobs.take();
        *job = *ground;
        job->shader = splat->shader.get();
        request.state->addJob(job);
    }
}

// ---- splats ----

void TerrainPatch::markSplatDirty(const TerrainBrush* brush)
{
    // There is at most one splat for a brush, as addSplat looks for it first, so the search ends
    // at the first match. A brush without a splat here is ignored.
    for (TerrainSplat* splat : m_splats)
        if (splat->brush == brush) {
            splat->dirty = true;
            // The rebuild runs with the vertex update before the next draw.
            raiseFlag(FLAG_VERTICES_DIRTY);
            return;
        }
}

TerrainSplat* TerrainPatch::addSplat(const TerrainBrush* brush)
{
    for (TerrainSplat* splat : m_splats)
        if (splat->brush == brush) {
            markSplatDirty(brush);
            return splat;
        }
    TerrainSplat* splat = TerrainSplat::acquire(brush);
    // Splats are queued in the order of this list, after the ground, so a brush that was added
    // later blends over the earlier ones.
    m_splats.push_back(splat);
    buildSplatShader(*splat);
    raiseFlag(FLAG_VERTICES_DIRTY);
    return splat;
}

void TerrainPatch::buildSplatShader(TerrainSplat& splat)
{
    using quarn::graphics::TextureUnit;
    Display& display = Display::instance();
    quarn::graphics::ShaderRefPtr shader = new quarn::graphics::Shader;
    // Unit 0: the alpha across the patch from set 0 (world units); unit 1:
    // the brush's texture from set 1, tiled like the detail texture.
    quarn::graphics::TextureState* textures = display.createTextureState();
    textures->setTexture(0, splat.alpha);
    // Set 0 runs in world units, so dividing by the patch's size stretches the alpha image exactly
    // once across the patch.
    textures->setMatrix(0, Matrix::scaleMatrix(1.0f / m_terrain->patchSizeX(), 1.0f / m_terrain->patchSizeZ(), 1.0f));
    // Clamped, so that filtering at the border does not pull in texels from the opposite side of
    // the patch.
    textures->setWrap(0, TextureUnit::WRAP_CLAMP_TO_EDGE);
    // A brush without a texture gets no unit 1; its colour still shows, because rebuildSplat
    // writes it into the alpha image. At a detail scale of 2 the matrix holds 0.5, so the brush's
    // texture spans two patches.
    if (splat.brush && splat.brush->texture) {
        const float scale = m_terrain->getDetailTextureScale();
        textures->textureUnit(1).setEnabled(true);
        textures->setTexture(1, splat.brush->texture);
        textures->setMatrix(1, Matrix::scaleMatrix(1.0f / scale, 1.0f / scale, 1.0f));
    }
    shader->setTextureState(textures);
    quarn::graphics::AlphaBlendState* blend = display.createAlphaBlendState();
    blend->setEnabled(true);
    // The result is brush * alpha + ground * (1 - alpha): an alpha of 0.25 leaves three quarters
    // of what was drawn before.
    blend->setSourceFactor(quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
    blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
    shader->setAlphaBlendState(blend);
    // The same ground again: pass where it lies, leave the depth as it is.
    quarn::graphics::DepthBufferState* depth = display.createDepthBufferState();
    depth->setFunction(quarn::graphics::DepthBufferState::COMPARE_LESS_EQUAL);
    depth->setWritable(false);
    shader->setDepthBufferState(depth);
    shader->setMaterialState(whiteMaterial(display));
    shader->setCullState(groundCulling(display));
    splat.shader = shader;
}

void TerrainPatch::rebuildSplat(TerrainSplat& splat)
{
    // One cell more than the patch on each side: 34 for 33 points, which have 32 cells between
    // them. The border cells belong to the neighbours, so paint there fades across the edge.
    // ALPHA_SIZE must stay within 2 * (POINTS - 1), or the lookup at j / 2 + 2 leaves the array.
    constexpr int SIDE = int(POINTS) + 1;
    float influence[SIDE][SIDE];
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            influence[r][c] = splat.brush ? m_terrain->getInfluence(*splat.brush, m_column0 - 1 + c, m_row0 - 1 + r) : 0.0f;
    static const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float* color = splat.brush ? splat.brush->color : white;
    const int size = TerrainSplat::ALPHA_SIZE;
    quarn::graphics::Image image(size, size, quarn::graphics::PixelFormat::RGBA8888);
    {
        // The lock ends with this block, before copyFrom reads the image.
        quarn::graphics::PixelBuffer::WriteLock lock(image, quarn::core::BufferBase::LOCK_WRITE);
        for (int j = 0; j < size; ++j)
            for (int k = 0; k < size; ++k) {
                // Two texels a cell: each texel weighs the cells around its
                // half of a cell by their distance.
                float a = 0.0f;
                for (int l = -1; l <= 1; ++l)
                    for (int m = 0; m <= 2; ++m) {
                        // j / 2 is an integer division, so dy is l for an even j and l - 0.5 for
                        // an odd one; dx follows k in the same way. At j = 5 the rows lie at -1.5,
                        // -0.5 and 0.5.
                        const float dy = float(l + j / 2) - float(j) * 0.5f;
                        const float dx = float(k / 2 + m - 1) - float(k) * 0.5f;
                        // The weight falls from 1 at distance 0 to 0 at 1.75 cells, as 1.75
                        // squared is 3.0625. Farther corners come out negative and are left out,
                        // since they would take paint away.
                        const float w = 1.0f - (dx * dx + dy * dy) * 0.3265306f;
                        if (w > 0.0f)
                            a += influence[j / 2 + 1 + l][k / 2 + m] * w;
                    }
                // Halved, then limited: a lone cell of influence 1 gives 0.5 at its even texel,
                // while nine such cells add up to about 5.08 there, which is cut to 1.
                a = std::clamp(a * 0.5f, 0.0f, 1.0f);
                // Image rows run top-down and a texture's bottom row lies
                // at t = 0, where the patch's first heixel row is.
                std::uint8_t* texel = lock.bytes() + 4 * ((size - 1 - j) * size + k);
                // The colour goes into each texel, even where alpha is 0, so filtering between
                // texels changes the alpha but not the colour.
                texel[0] = quarn::graphics::colorComponentToByte(color[0]);
                texel[1] = quarn::graphics::colorComponentToByte(color[1]);
                texel[2] = quarn::graphics::colorComponentToByte(color[2]);
                texel[3] = quarn::graphics::colorComponentToByte(color[3] * a);
            }
    }
    if (splat.alpha)
        splat.alpha->copyFrom(image, splat.alpha->getPixelBuffer() ? splat.alpha->getPixelBuffer()->getFlags() : 0);
}

void TerrainPatch::dump(std::ostream& out) const
{
    for (std::size_t i = 0; i < m_splats.size(); ++i) {
        const TerrainSplat& splat = *m_splats[i];
        out << "Splat #" << i << ":" << std::endl;
        out << "Texture: ";
        if (splat.brush && splat.brush->texture)
            out << splat.brush->texture->toString() << " (" << splat.brush->texture->getFormat().toString() << ")";
        out << std::endl;
        out << "Alpha:   ";
        if (splat.alpha)
            out << splat.alpha->toString() << " (" << splat.alpha->getFormat().toString() << ")";
        out << std::endl;
    }
}

// ---- ray intersection ----

const quarn::scene::IntersectionList& TerrainPatch::intersect(const quarn::math::Ray& ray, Node*)
{
    clearIntersections();
    Vector lo, hi;
    getExtent(lo, hi);
    const float height = hi.y - lo.y;
    // Moves the origin into the patch's coordinates, to match the box. The direction is unchanged,
    // so a parameter t means the same along both rays.
    const Vector origin = ray.origin - m_position;
    const Vector& dir = ray.direction;
    const float tolerance = 0.001f;
    if (height < 0.00001f) {
        // Flat: one plane at the patch's height.
        const float t = (lo.y - origin.y) / dir.y;
        // A ray parallel to the plane gives an infinite t, or NaN when it lies in the plane; both
        // are turned away here.
        if (!(t > 0.0f) || !std::isfinite(t))
            return m_intersections;
        const float x = origin.x + t * dir.x, z = origin.z + t * dir.z;
        if (x < lo.x - tolerance || x > hi.x + tolerance || z < lo.z - tolerance || z > hi.z + tolerance)
            return m_intersections;
        // The hit goes back to terrain coordinates. lo.y needs no offset, because the patch's
        // position has y = 0.
        addHit(t, Vector(x + m_position.x, lo.y, z + m_position.z, 1.0f), Vector(0.0f, 1.0f, 0.0f, 1.0f));
        return m_intersections;
    }

    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    const float boxLo[3] = {lo.x, lo.y, lo.z};
    const float boxHi[3] = {hi.x, hi.y, hi.z};
    float start = 0.0f;
    bool inside = true;
    for (int a = 0; a < 3; ++a)
        inside = inside && o[a] >= boxLo[a] - tolerance && o[a] <= boxHi[a] + tolerance;
    if (!inside) {
        float enter, leave;
        if (!clipToBox(o, d, boxLo, boxHi, enter, leave) || enter < 0.0f)
            return m_intersections;
        // A small step past the face, so that rounding does not place the starting point in front
        // of the box. An origin inside the box starts at 0.
        start = enter + 0.00001f;
    }

    // A digital differential analyser over cells of one heixel across and a
    // tenth of the patch's height range high, always crossing the nearest
    // boundary next.
    const float size[3] = {m_terrain->cellX(), height * 0.1f, m_terrain->cellZ()};
    const int cells[3] = {int(POINTS) - 1, 10, int(POINTS) - 1};
    const float infinity = std::numeric_limits<float>::infinity();
    int index[3], step[3], end[3];
    float next[3], delta[3];
    for (int a = 0; a < 3; ++a) {
        const float p = o[a] + d[a] * start;
        // A point on the upper face would give an index equal to the cell count, and rounding
        // could give -1; the clamp keeps it in the grid.
        index[a] = std::clamp(int(std::floor((p - boxLo[a]) / size[a])), 0, cells[a] - 1);
        step[a] = d[a] >= 0.0f ? 1 : -1;
        end[a] = step[a] > 0 ? cells[a] : -1;
        if (d[a] != 0.0f) {
            // The face that the ray meets next on this axis. With size 1, a point 3.4 cells in has
            // index 3: going up the boundary is at 4, going down at 3. delta is the parameter's
            // growth for each further cell.
            const float boundary = boxLo[a] + float(index[a] + (step[a] > 0 ? 1 : 0)) * size[a];
            next[a] = start + (boundary - p) / d[a];
            delta[a] = size[a] / std::fabs(d[a]);
        } else {
            next[a] = infinity;
            delta[a] = infinity;
        }
    }
    // -1 is no cell's index, so the starting square is tested in any case.
    int testedI = -1, testedK = -1;
    for (;;) {
        // Steps in height alone stay over the same square.
        if (index[0] != testedI || index[2] != testedK) {
            testCell(ray, index[0], index[2]);
            testedI = index[0];
            testedK = index[2];
        }
        int a = next[0] < next[1] ? 0 : 1;
        a = next[2] < next[a] ? 2 : a;
        // The smallest crossing is infinite only when the direction is zero on each axis.
        if (next[a] == infinity)
            break;
        index[a] += step[a];
        // Leaving the grid on one axis, height included, ends the walk. A hit does not end it, so
        // a ray that passes through several slopes can add several hits.
        if (index[a] == end[a])
            break;
        next[a] += delta[a];
    }
    return m_intersections;
}

void TerrainPatch::testCell(const quarn::math::Ray& ray, int i, int k)
{
    // Squares follow the heixel spacing, so they match the drawn cells at
    // any resolution.
    const float cellX = m_terrain->cellX();
    const float cellZ = m_terrain->cellZ();
    // The low corner of square i, k in terrain coordinates: m_position is the patch's centre,
    // hence the half size taken off. The ray is used here as it was passed in, not moved to the
    // patch.
    const float x = m_position.x - m_terrain->patchSizeX() * 0.5f + float(i) * cellX;
    const float z = m_position.z - m_terrain->patchSizeZ() * 0.5f + float(k) * cellZ;
    const int c = m_column0 + i;
    const int r = m_row0 + k;
    const Vector p00(x, m_terrain->heixel(c, r), z, 1.0f);
    const Vector p10(x + cellX, m_terrain->heixel(c + 1, r), z, 1.0f);
    const Vector p01(x, m_terrain->heixel(c, r + 1), z + cellZ, 1.0f);
    const Vector p11(x + cellX, m_terrain->heixel(c + 1, r + 1), z + cellZ, 1.0f);
    // The square is split along the diagonal from p10 to p01. The second triangle is tried only
    // when the first is missed, so a square adds at most one hit.
    float t = rayTriangle(ray, p10, p01, p00);
    if (t < 0.0f)
        t = rayTriangle(ray, p11, p01, p10);
    if (t < 0.0f)
        return;
    Vector point = ray.origin + ray.direction * t;
    // Set by hand, so that the sum is a point whatever w the ray's origin and direction carry.
    point.w = 1.0f;
    addHit(t, point, m_terrain->getNormal(point.x, point.z));
}

void TerrainPatch::addHit(float t, const Vector& p, const Vector& normal)
{
    quarn::scene::Intersection hit;
    // The parameter along the ray, which is a length only when the direction has length 1.
    hit.distance = t;
    hit.position = p;
    hit.normal = normal;
    // The hit names the terrain as its node, not the patch.
    hit.node = m_terrain;
    hit.shader = materialShader();
    textureCoordinates(p, hit.u, hit.v);
    addIntersection(hit);
}

void TerrainPatch::textureCoordinates(const Vector& p, float& u, float& v)
{
    // Set 0 runs from 0 to the patch's width and depth in world units.
    float s = p.x - m_position.x + m_terrain->patchSizeX() * 0.5f;
    float t = p.z - m_position.z + m_terrain->patchSizeZ() * 0.5f;
    quarn::graphics::Shader* shader = materialShader();
    const quarn::graphics::TextureState* textures = shader ? shader->getTextureState() : nullptr;
    if (textures && !textures->textureUnit(0).isMatrixIdentity()) {
        const float* m = textures->textureUnit(0).getMatrix();
        // The matrix is stored by columns, with the offset in m[4] and m[5]. Both results are
        // computed before s is replaced, because mt needs the old s. With a scale of 1/64, s = 24
        // becomes 0.375.
        const float ms = m[0] * s + m[2] * t + m[4];
        const float mt = m[1] * s + m[3] * t + m[5];
        s = ms;
        t = mt;
    }
    u = wrap01(s);
    v = wrap01(t);
}

} // namespace quarn::objects
