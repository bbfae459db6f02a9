// The shape factories of the Bullet body: meshes, hulls, primitives and
// compounds of convex parts (a BSP tree's cells carry such parts).
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <LinearMath/btConvexHullComputer.h>
#include <LinearMath/btGeometryUtil.h>
#include <btBulletDynamicsCommon.h>

#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/math/convexhull.h"
#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/objects/box.h"
#include "quarn/objects/cylinder.h"
#include "quarn/objects/sphere.h"
#include "quarn/objects/trianglewalk.h"
#include "quarn/objects/visual.h"
#include "quarn/visuals/bsptreevisual.h"

namespace quarn::bullet {

using quarn::graphics::DisplayBufferLock;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;
using quarn::math::Vector;

namespace {

// The positions of a visual's vertex buffer, read in place. Vertices past
// the buffer, and those that are not finite, are refused: index data comes
// from files and cut meshes.
class PositionReader
{
public:
    explicit PositionReader(VertexBuffer* vertices)
    {
        if (!vertices || vertices->getVertexCount() == 0 || !vertices->getFormat().hasFlag(VertexFormat::VF_POSITION))
            return;
        m_lock = std::make_unique<DisplayBufferLock>(*vertices, quarn::core::BufferBase::LOCK_READ);
        m_data = m_lock->as<std::uint8_t>();
        m_count = vertices->getVertexCount();
        m_stride = vertices->getFormat().getStride();
        m_offset = vertices->getFormat().getOffset(VertexFormat::SLOT_POSITION);
    }

    std::uint32_t count() const { return m_data ? m_count : 0; }

    bool read(std::uint32_t index, Vector& out) const
    {
        if (!m_data || index >= m_count)
            return false;
        const auto* p = reinterpret_cast<const float*>(m_data + std::size_t(index) * m_stride + m_offset);
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            return false;
        out = Vector(p[0], p[1], p[2], 1.0f);
        return true;
    }

private:
    std::unique_ptr<DisplayBufferLock> m_lock;
    const std::uint8_t* m_data = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_stride = 0;
    std::uint32_t m_offset = 0;
};

btVector3 toBt(const Vector& v)
{
    return btVector3(v.x, v.y, v.z);
}

// The convex pieces of every cell, in order. A piece's planes face out of
// it with normal·p = distance on the plane, so the inside is
// normal·p - distance ≤ 0.
BulletBody::ConvexParts convexParts(quarn::visuals::BSPTreeVisual& tree)
{
    BulletBody::ConvexParts parts;
    for (const quarn::visuals::BSPTreeVisual::Cell& cell : tree.cells())
        for (const std::vector<quarn::visuals::BSPTreeVisual::Plane>& piece : cell.pieces) {
            std::vector<quarn::math::Plane>& planes = parts.emplace_back();
            for (const quarn::visuals::BSPTreeVisual::Plane& plane : piece)
                planes.emplace_back(plane.normal, -plane.distance);
        }
    return parts;
}

} // namespace

// Bullet puts its collision margin around the hull: every face moves in by
// the margin first, so that the margin puts it back where the piece's face
// is. Thin pieces are shrunk by at most a fraction of the distance from
// their centre to their nearest face, so they keep a volume.
float BulletBody::shrinkHull(std::vector<Vector>& hull, float margin)
{
    if (hull.size() < 4)
        return 0.0f;
    std::vector<float> coords;
    coords.reserve(hull.size() * 3);
    for (const Vector& p : hull)
        coords.insert(coords.end(), {p.x, p.y, p.z});
    btConvexHullComputer computer;
    const btScalar moved = computer.compute(coords.data(), int(3 * sizeof(float)), int(hull.size()), margin,
                                            HULL_SHRINK_CLAMP);
    if (!(moved > 0) || computer.vertices.size() < 4)
        return 0.0f;
    hull.clear();
    for (int i = 0; i < computer.vertices.size(); ++i) {
        const btVector3& v = computer.vertices[i];
        hull.emplace_back(float(v.x()), float(v.y()), float(v.z()), 1.0f);
    }
    return float(moved);
}

void BulletBody::setShape(btCollisionShape* shape, ShapeType type)
{
    m_shape = shape;
    m_shapeType = type;
}

void BulletBody::clearShape()
{
    m_triangleCorners.clear();
    if (m_shape) {
        // No object may stay in the world without its shape.
        leaveWorld();
        if (auto* compound = dynamic_cast<btCompoundShape*>(m_shape)) {
            for (int i = compound->getNumChildShapes() - 1; i >= 0; --i) {
                btCollisionShape* child = compound->getChildShape(i);
                compound->removeChildShapeByIndex(i);
                delete child;
            }
        }
        for (btCollisionObject* object : {static_cast<btCollisionObject*>(m_rigidBody), m_staticObject,
                                          static_cast<btCollisionObject*>(m_ghostObject)}) {
            if (object)
                object->setCollisionShape(nullptr);
        }
        delete m_shape;
        m_shape = nullptr;
        m_shapeType = SHAPE_NONE;
    }
    delete m_triangleMesh;
    m_triangleMesh = nullptr;
}

void BulletBody::createMeshShape(quarn::objects::Visual* visual)
{
    clearShape();
    if (!visual || visual->getSubMeshes().empty())
        throw std::runtime_error(EMPTY_MESH);
    auto mesh = std::make_unique<btTriangleMesh>(true, true);
    std::vector<Vector> corners;
    {
        const PositionReader positions(visual->getVertexBuffer());
        for (const quarn::objects::SubMeshRefPtr& subMesh : visual->getSubMeshes()) {
            if (!subMesh->getIndexBuffer())
                continue;
            quarn::objects::walkTriangles(
                *subMesh->getIndexBuffer(), positions.count(), [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
                    Vector p[3];
                    if (!positions.read(a, p[0]) || !positions.read(b, p[1]) || !positions.read(c, p[2]))
                        return;
                    mesh->addTriangle(toBt(p[0]), toBt(p[1]), toBt(p[2]), false);
                    corners.insert(corners.end(), p, p + 3);
                });
        }
    }
    const std::size_t triangles = corners.size() / 3;
    // Bullet cannot build a tree over nothing.
    if (triangles == 0)
        throw std::runtime_error(EMPTY_MESH);
    m_triangleMesh = mesh.release();
    setShape(new btBvhTriangleMeshShape(m_triangleMesh, true, true), SHAPE_MESH);
    m_triangleCorners = std::move(corners);
    // Named after the body, not this file: readers of the log know the body.
    using quarn::core::Logger;
    if (triangles > std::size_t(LARGE_MESH_TRIANGLES) && Logger::isListening(Logger::LOG_WARNING))
        quarn::core::log(Logger::LOG_WARNING, "bulletbody.cpp", __LINE__)
            << "Static Body with " << triangles << " triangles" << std::endl;
}

void BulletBody::createConvexHullShape(quarn::objects::Visual* visual)
{
    clearShape();
    // Each vertex the triangles use, once: a vertex is the corner of about
    // six triangles, and the hull drops repeated points anyway. The corners
    // read still count for the check, as they always have.
    std::vector<Vector> points;
    std::size_t corners = 0;
    if (visual) {
        const PositionReader positions(visual->getVertexBuffer());
        std::vector<std::uint8_t> taken(positions.count(), 0);
        for (const quarn::objects::SubMeshRefPtr& subMesh : visual->getSubMeshes()) {
            IndexBuffer* indices = subMesh->getIndexBuffer();
            if (!indices || indices->getIndexCount() == 0)
                continue;
            const DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_READ);
            const std::uint32_t size = indices->getElementSize();
            const std::uint32_t count = indices->getIndexCount();
            const std::uint8_t* data = lock.data();
            // A vertex taken has been read and found good: its later corners
            // count without reading it again.
            const auto take = [&](std::uint32_t index) {
                if (index < taken.size() && taken[index]) {
                    ++corners;
                    return;
                }
                Vector p;
                if (!positions.read(index, p))
                    return;
                ++corners;
                taken[index] = 1;
                points.push_back(p);
            };
            IndexBuffer::withIndexReader(data, size, [&](auto read) {
                for (std::uint32_t i = 0; i < count; ++i)
                    take(read(i));
            });
        }
    }
    if (corners < 4)
        throw std::runtime_error(TOO_FEW_HULL_POINTS);
    std::vector<Vector> hull;
    quarn::math::convexHull(points, hull);
    if (hull.size() < 4)
        throw std::runtime_error(EMPTY_HULL);
    const float margin = shrinkHull(hull, HULL_MARGIN);
    auto* shape = new btConvexHullShape;
    for (const Vector& p : hull)
        shape->addPoint(toBt(p), false);
    shape->setMargin(margin);
    shape->recalcLocalAabb();
    setShape(shape, SHAPE_CONVEX_HULL);
}

void BulletBody::createBoxShape(const Vector& halfExtents)
{
    clearShape();
    setShape(new btBoxShape(toBt(halfExtents)), SHAPE_BOX);
}

void BulletBody::createCapsuleShape(float radius, float height)
{
    clearShape();
    setShape(new btCapsuleShape(radius, height), SHAPE_CAPSULE);
}

void BulletBody::createCylinderShape(float radius, float height)
{
    clearShape();
    setShape(new btCylinderShape(btVector3(radius, height * 0.5f, radius)), SHAPE_CYLINDER);
}

void BulletBody::createSphereShape(float radius)
{
    clearShape();
    setShape(new btSphereShape(radius), SHAPE_SPHERE);
}

void BulletBody::createCompoundShape(const ConvexParts& parts)
{
    clearShape();
    auto* compound = new btCompoundShape;
    setShape(compound, SHAPE_COMPOUND);
    for (const std::vector<quarn::math::Plane>& part : parts) {
        // A plane keeps the points with normal·p + distance ≤ 0 inside, as
        // Bullet's plane equations do.
        btAlignedObjectArray<btVector3> equations;
        for (const quarn::math::Plane& plane : part) {
            btVector3 equation(plane.normal.x, plane.normal.y, plane.normal.z);
            equation.setW(plane.distance);
            equations.push_back(equation);
        }
        btAlignedObjectArray<btVector3> corners;
        btGeometryUtil::getVerticesFromPlaneEquations(equations, corners);
        if (corners.size() == 0)
            continue;
        auto* hull = new btConvexHullShape(&corners[0].x(), corners.size(), sizeof(btVector3));
        compound->addChildShape(btTransform::getIdentity(), hull);
    }
}

void BulletBody::createShapeFromVisual()
{
    quarn::objects::Visual* visual = shapeVisual();
    if (auto* box = dynamic_cast<quarn::objects::Box*>(visual)) {
        createBoxShape(Vector(box->getWidth() * 0.5f, box->getHeight() * 0.5f, box->getDepth() * 0.5f, 0.0f));
    } else if (auto* sphere = dynamic_cast<quarn::objects::Sphere*>(visual)) {
        createSphereShape(sphere->getRadius());
    } else if (auto* cylinder = dynamic_cast<quarn::objects::Cylinder*>(visual)) {
        createCylinderShape(cylinder->getRadius(), cylinder->getHeight());
    } else if (auto* tree = dynamic_cast<quarn::visuals::BSPTreeVisual*>(visual)) {
        createCompoundShape(convexParts(*tree));
    } else {
        visual->updateMeshIfDirty();
        if (isDynamic())
            createConvexHullShape(visual);
        else
            createMeshShape(visual);
    }
}

} // namespace quarn::bullet
