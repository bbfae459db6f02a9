#include "quarn/scene/terrain/terrainpatch.h"

#include <algorithm>
#include <cmath>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/matrix.h"
#include "quarn/math/ray.h"
#include "quarn/objects/submesh.h"
#include "quarn/render/renderrequest.h"
#include "quarn/scene/terrain/terrain.h"

namespace quarn::objects {

using quarn::graphics::VertexFormat;
using quarn::math::Vector;

namespace {

// Two-sided ray/triangle test; the distance along the ray, or -1.
float rayTriangle(const quarn::math::Ray& ray, const Vector& a, const Vector& b, const Vector& c)
{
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
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    const Vector q = s.cross(e1);
    const float v = ray.direction.dot(q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    const float t = e2.dot(q) * inv;
    return t >= 0.0f ? t : -1.0f;
}

} // namespace

TerrainPatch::TerrainPatch(Terrain* terrain, float x, float z)
    : Grid(terrain->patchSizeX(), terrain->patchSizeZ(), POINTS, POINTS), m_terrain(terrain),
      m_position(x, 0.0f, z, 1.0f)
{
    const float halfX = terrain->patchSizeX() * 0.5f;
    const float halfZ = terrain->patchSizeZ() * 0.5f;
    m_column0 = static_cast<int>(std::lround((x + (terrain->getExtentX() - terrain->patchSizeX()) / 2) / terrain->cellX()));
    m_row0 = static_cast<int>(std::lround((z + (terrain->getExtentY() - terrain->patchSizeZ()) / 2) / terrain->cellZ()));
    m_extentMin = Vector(-halfX, 0.0f, -halfZ, 1.0f);
    m_extentMax = Vector(halfX, 0.0f, halfZ, 1.0f);
    m_sphereCenter = Vector(0.0f, 0.0f, 0.0f, 1.0f);
    raiseFlag(FLAG_CONTENTS | FLAG_BOUNDS);
}

void TerrainPatch::updateMesh()
{
    getOrCreateVertexBuffer(quarn::graphics::DisplayBufferUsageContainer::USAGE_STATIC_DRAW);
    std::uint32_t flags = VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL | VertexFormat::textureCountFlags(1);
    if (m_terrain->getGroundFog())
        flags |= VertexFormat::VF_FOG_COORD;
    setVertexFormat(VertexFormat(flags));
    setTextureCoordTransform(0, quarn::math::Matrix::scaleMatrix(m_terrain->patchSizeX(), m_terrain->patchSizeZ(), 1.0f));
    setPlane(PLANE_XZ);
    Grid::updateMesh();
    fillVertices();
}

void TerrainPatch::updateVertices()
{
    if (getFlags() & FLAG_HEIGHTS)
        fillVertices();
}

void TerrainPatch::fillVertices()
{
    quarn::graphics::VertexBuffer* buffer = getVertexBuffer();
    if (!buffer || buffer->getVertexCount() != POINTS * POINTS) {
        clearFlag(FLAG_CONTENTS);
        return;
    }
    const VertexFormat& format = buffer->getFormat();
    const bool fog = (format.getFlags() & VertexFormat::VF_FOG_COORD) != 0;
    const float fogLevel = m_terrain->getGroundFogLevel();
    quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
    std::uint8_t* data = lock.as<std::uint8_t>();
    for (std::uint32_t k = 0; k < POINTS * POINTS; ++k) {
        const int column = m_column0 + int(k % POINTS);
        const int row = m_row0 + int(k / POINTS);
        const float h = m_terrain->heixel(column, row);
        std::uint8_t* vertex = data + k * format.getStride();
        reinterpret_cast<float*>(vertex + format.getOffset(VertexFormat::SLOT_POSITION))[1] = h;
        const Vector n = heixelNormal(*m_terrain, column, row);
        float* normal = reinterpret_cast<float*>(vertex + format.getOffset(VertexFormat::SLOT_NORMAL));
        normal[0] = n.x;
        normal[1] = n.y;
        normal[2] = n.z;
        if (fog)
            *reinterpret_cast<float*>(vertex + format.getOffset(VertexFormat::SLOT_FOG_COORD)) =
                h <= fogLevel ? fogLevel - h : 0.0f;
    }
    clearFlag(FLAG_CONTENTS);
}

Vector TerrainPatch::heixelNormal(const Terrain& terrain, int x, int y)
{
    if (x <= 0 || y <= 0 || x >= terrain.HeightMap::getWidth() - 1 || y >= terrain.HeightMap::getHeight() - 1)
        return Vector(0.0f, 1.0f, 0.0f, 1.0f);
    auto h = [&](int dx, int dy) { return terrain.heixel(x + dx, y + dy); };
    const float gx = 2 * h(-1, 0) + h(-1, 1) + h(-1, -1) - h(1, -1) - 2 * h(1, 0) - h(1, 1);
    const float gz = 2 * h(0, -1) + h(1, -1) + h(-1, -1) - h(-1, 1) - 2 * h(0, 1) - h(1, 1);
    const float length = std::sqrt(gx * gx + gz * gz + 64.0f);
    return Vector(gx / length, 8.0f / length, gz / length, 1.0f);
}

void TerrainPatch::updateBounds()
{
    float lo = m_terrain->heixel(m_column0, m_row0);
    float hi = lo;
    for (std::uint32_t r = 0; r < POINTS; ++r)
        for (std::uint32_t c = 0; c < POINTS; ++c) {
            const float h = m_terrain->heixel(m_column0 + int(c), m_row0 + int(r));
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
    m_extentMin.y = lo;
    m_extentMax.y = hi;
    m_sphereCenter = Vector(0.0f, (lo + hi) * 0.5f, 0.0f, 1.0f);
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
    if (getFlags() & FLAG_BOUNDS)
        updateBounds();
    minimum = m_extentMin;
    maximum = m_extentMax;
}

int TerrainPatch::chooseLod(float distanceSquared, float lodScale)
{
    if (lodScale == 0.0f)
        return 0;
    const float level = distanceSquared / (lodScale * 10000.0f);
    if (!(level >= 0.0f))
        return 0;
    return level >= 5.0f ? 5 : static_cast<int>(level);
}

void TerrainPatch::addToRenderQueue(quarn::render::RenderRequest& request)
{
    float d2 = 0.0f;
    if (request.cameraPosition && request.center)
        d2 = (*request.cameraPosition - *request.center).lengthsq();
    m_lod = chooseLod(d2, m_terrain->getLodScale());
    updateMeshIfDirty();
    if (!getSubMeshes().empty())
        getSubMeshes().front()->setIndexBuffer(m_terrain->lod(unsigned(m_lod)));
    Visual::addToRenderQueue(request);
}

const std::vector<quarn::scene::Intersection>& TerrainPatch::intersect(const quarn::math::Ray& ray, Node* node)
{
    m_hits.clear();
    const float cellX = m_terrain->cellX();
    const float cellZ = m_terrain->cellZ();
    // Walk the heixel cells of the patch under the ray's x/z track; the walk
    // steps one heixel spacing, whatever the terrain's resolution.
    Vector lo, hi;
    getExtent(lo, hi);
    const Vector origin = ray.origin - m_position;
    const Vector dir = ray.direction;
    float tEnter = 0.0f, tLeave = 1e30f;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    const float mn[3] = {lo.x, lo.y - 0.001f, lo.z};
    const float mx[3] = {hi.x, hi.y + 0.001f, hi.z};
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-12f) {
            if (o[a] < mn[a] || o[a] > mx[a])
                return m_hits;
            continue;
        }
        float t0 = (mn[a] - o[a]) / d[a], t1 = (mx[a] - o[a]) / d[a];
        if (t0 > t1)
            std::swap(t0, t1);
        tEnter = std::max(tEnter, t0);
        tLeave = std::min(tLeave, t1);
    }
    if (tEnter > tLeave)
        return m_hits;
    const Vector start = origin + dir * tEnter;
    int ci = std::clamp(int(std::floor((start.x - lo.x) / cellX)), 0, int(POINTS) - 2);
    int ck = std::clamp(int(std::floor((start.z - lo.z) / cellZ)), 0, int(POINTS) - 2);
    const int stepI = dir.x >= 0 ? 1 : -1;
    const int stepK = dir.z >= 0 ? 1 : -1;
    const float big = 1e30f;
    const float deltaI = std::fabs(dir.x) > 1e-12f ? cellX / std::fabs(dir.x) : big;
    const float deltaK = std::fabs(dir.z) > 1e-12f ? cellZ / std::fabs(dir.z) : big;
    float nextI = std::fabs(dir.x) > 1e-12f
        ? tEnter + ((lo.x + (ci + (stepI > 0 ? 1 : 0)) * cellX) - start.x) / dir.x : big;
    float nextK = std::fabs(dir.z) > 1e-12f
        ? tEnter + ((lo.z + (ck + (stepK > 0 ? 1 : 0)) * cellZ) - start.z) / dir.z : big;
    for (;;) {
        testCell(ray, ci, ck, node);
        if (nextI > tLeave && nextK > tLeave)
            break;
        if (nextI < nextK) {
            ci += stepI;
            nextI += deltaI;
        } else {
            ck += stepK;
            nextK += deltaK;
        }
        if (ci < 0 || ck < 0 || ci >= int(POINTS) - 1 || ck >= int(POINTS) - 1)
            break;
    }
    return m_hits;
}

void TerrainPatch::testCell(const quarn::math::Ray& ray, int i, int k, Node* node)
{
    const float cellX = m_terrain->cellX();
    const float cellZ = m_terrain->cellZ();
    const float x = m_position.x - m_terrain->patchSizeX() * 0.5f + i * cellX;
    const float z = m_position.z - m_terrain->patchSizeZ() * 0.5f + k * cellZ;
    const int c = m_column0 + i;
    const int r = m_row0 + k;
    const Vector p00(x, m_terrain->heixel(c, r), z, 1.0f);
    const Vector p10(x + cellX, m_terrain->heixel(c + 1, r), z, 1.0f);
    const Vector p01(x, m_terrain->heixel(c, r + 1), z + cellZ, 1.0f);
    const Vector p11(x + cellX, m_terrain->heixel(c + 1, r + 1), z + cellZ, 1.0f);
    float t = rayTriangle(ray, p10, p01, p00);
    if (t < 0.0f)
        t = rayTriangle(ray, p11, p01, p10);
    if (t < 0.0f)
        return;
    quarn::scene::Intersection hit;
    hit.distance = t;
    hit.position = ray.origin + ray.direction * t;
    hit.position.w = 1.0f;
    hit.normal = m_terrain->getNormal(hit.position.x, hit.position.z);
    hit.node = node;
    m_hits.push_back(hit);
}

} // namespace quarn::objects
