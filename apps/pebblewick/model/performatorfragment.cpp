// The Performator's fragmentation: a crystal's mesh halved by random planes
// through the pieces' centroids, two to four times, each piece a flying
// FragmentedCrystal.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/fragmentedcrystal.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/model/performator.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/logger.h"
#include "quarn/modules/mesh/meshsplitter.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"

namespace quarn::pebblewick {

using quarn::math::Matrix;
using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::mesh::MeshSplitter;

namespace {

constexpr float TWO_PI = 6.2831855f;

// A plane through the point with a normal of random orientation.
quarn::math::Plane randomPlaneThrough(const Vector& point)
{
    quarn::math::Random& random = performatorRandom();
    const float a1 = float(random.next()) * TWO_PI;
    const float a2 = float(random.next()) * TWO_PI;
    const Quaternion q = Quaternion(Vector(0.0f, 1.0f, 0.0f), a2) * Quaternion(Vector(1.0f, 0.0f, 0.0f), a1);
    const Vector x = q.rotate(Vector(1.0f, 0.0f, 0.0f));
    const Vector z = q.rotate(Vector(0.0f, 0.0f, 1.0f));
    const Vector n = Vector(x.x, x.y, x.z).cross(Vector(z.x, z.y, z.z)).normalized();
    return quarn::math::Plane(Vector(n.x, n.y, n.z, 0.0f), -(point.x * n.x + point.y * n.y + point.z * n.z));
}

void readCrystalMesh(MeshSplitter& splitter, quarn::objects::Visual& visual)
{
    // Vertices first, so that triangles indexing past them are dropped.
    splitter.readVertices(visual);
    splitter.readTriangles(visual);
    // Room for the levels' growth up front: halving keeps a level's parts
    // until the level ends and adds the cut vertices, and growing a large
    // list copies it whole each time.
    splitter.getTriangles().reserve(splitter.getTriangles().size() * 5 / 2 + 64);
    splitter.getVertexData().reserve(splitter.getVertexData().size() * 2 + 64 * splitter.getFormat().getStride());
    // The pieces keep only the surface and the cut faces' sub-meshes.
    if (visual.getSubMeshes().size() >= 3)
        for (MeshSplitter::Triangle& triangle : splitter.getTriangles())
            if (triangle.subMesh >= 2)
                triangle.subMesh = 0;
}

// Halves every part of the level; answers the id of the first new part.
// The list comes and goes sorted; in between only the splits and caps run,
// which need no order, and the halved parts' triangles are dropped, so each
// level sorts and scans only the pieces it has.
// The centroids of the level's parts come in when known (the first level's
// part was measured whole); the others are worked out here.
std::uint16_t halveParts(MeshSplitter& splitter, std::uint16_t first, std::uint16_t count, std::vector<Vector> centroids)
{
    static const Matrix texCoords = Matrix::scaleMatrix(0.025f, 0.025f, 0.0f) * Matrix::translationMatrix(20.0f, 20.0f, 0.0f);
    for (std::uint16_t p = std::uint16_t(first + centroids.size()); p < first + count; ++p)
        centroids.push_back(splitter.computeCentroid(p));
    const std::uint16_t next = std::uint16_t(first + count);
    std::vector<MeshSplitter::CutEdge> edges;
    // The list's first sortedEnd triangles stay sorted while the splits
    // append their halves, and the level's parts follow each other there:
    // each split looks only at its own part's range.
    const std::size_t sortedEnd = splitter.getTriangles().size();
    std::size_t begin = splitter.getPartRange(first).first;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t part = std::uint16_t(first + i);
        const auto& triangles = splitter.getTriangles();
        const std::size_t end = std::size_t(
            std::partition_point(triangles.begin() + std::ptrdiff_t(begin), triangles.begin() + std::ptrdiff_t(sortedEnd),
                                 [part](const MeshSplitter::Triangle& t) { return t.part <= part; }) -
            triangles.begin());
        const std::uint16_t front = std::uint16_t(next + 2 * i), back = std::uint16_t(front + 1);
        const quarn::math::Plane plane = randomPlaneThrough(centroids[i]);
        edges.clear();
        splitter.splitByPlane(MeshSplitter::SPLIT_KEEP_FRONT | MeshSplitter::SPLIT_KEEP_BACK, part, front, back, plane,
                              edges, begin, end);
        begin = end;
        splitter.capCut(plane.normal, front, edges);
        splitter.capWeldedCut(plane.normal, back, edges);
    }
    auto& triangles = splitter.getTriangles();
    triangles.erase(std::remove_if(triangles.begin(), triangles.end(),
                                   [next](const MeshSplitter::Triangle& t) { return t.part < next; }),
                    triangles.end());
    splitter.sortTriangles();
    for (std::uint16_t part = next; part < next + 2 * count; ++part)
        splitter.transformTexCoords(texCoords, part, 0);
    return next;
}

// Sub-mesh i of the piece takes a copy of the crystal's sub-mesh i
// material; new cap faces past the crystal's sub-meshes take its cut one.
void giveMaterials(quarn::objects::Mesh& mesh, quarn::objects::Visual& source, Crystal& crystal)
{
    const auto& sourceSubMeshes = source.getSubMeshes();
    const auto& subMeshes = mesh.getSubMeshes();
    for (std::size_t i = 0; i < subMeshes.size(); ++i) {
        quarn::graphics::MaterialRefPtr material;
        if (i < sourceSubMeshes.size()) {
            if (quarn::graphics::Material* own = sourceSubMeshes[i]->getMaterial())
                material = own->clone();
        } else {
            // A missing cut texture leaves the cap faces bare: destroying a
            // crystal never throws.
            try {
                if (quarn::graphics::MaterialRefPtr cut = crystal.getCutMaterial())
                    material = cut->clone();
            } catch (const std::exception& error) {
                QUARN_LOG(LOG_WARNING) << "Crystal '" << crystal.getName() << "': no cut material: " << error.what()
                                       << std::endl;
            }
        }
        subMeshes[i]->setMaterial(material.get());
    }
}

// Five draws: a throw of up to 2R sideways and R upwards, and a spin of
// 2 / R about a random axis; none where R or the axis is zero, so no
// infinite or undefined number gets into the piece.
void addRandomMotion(FragmentedCrystal& piece, float radius)
{
    quarn::math::Random& random = performatorRandom();
    const float e1 = randomSigned(random), e2 = randomSigned(random), e3 = randomSigned(random);
    const float e4 = randomSigned(random), e5 = randomSigned(random);
    const Vector& v = piece.getVelocity();
    piece.setVelocity(Vector(v.x + 2.0f * radius * e4, v.y + radius, v.z + 2.0f * radius * e5, 1.0f));
    const Vector axis(e1, e2, e3);
    const float length = axis.length();
    if (radius > 0.0f && length > 0.0f && std::isfinite(2.0f / radius)) {
        const float scale = 2.0f / radius / length;
        const Vector& w = piece.getAngularVelocity();
        piece.setAngularVelocity(Vector(w.x + e1 * scale, w.y + e2 * scale, w.z + e3 * scale, 1.0f));
    }
}

} // namespace

int Performator::fragmentationLevels(float volume)
{
    // Clamped as a float first: a huge volume (or not a number) cast to int
    // is undefined.
    if (!(volume > 0.0f))
        return 2;
    return 2 + int(std::clamp(volume / VOLUME_PER_LEVEL, 0.0f, 2.0f));
}

bool Performator::fragment(Crystal* crystal)
{
    quarn::objects::Node* node = crystal ? crystal->getNode() : nullptr;
    quarn::objects::Visual* visual = node ? node->getVisual() : nullptr;
    if (!visual)
        return false;
    visual->updateMeshIfDirty();
    // The kept splitter, handed back however this returns.
    struct Borrowed
    {
        std::unique_ptr<MeshSplitter>& home;
        std::unique_ptr<MeshSplitter> splitter;
        ~Borrowed()
        {
            if (!home)
                home = std::move(splitter);
        }
    } borrowed{m_splitterCache.splitter, std::move(m_splitterCache.splitter)};
    if (!borrowed.splitter)
        borrowed.splitter = std::make_unique<MeshSplitter>();
    MeshSplitter& splitter = *borrowed.splitter;
    readCrystalMesh(splitter, *visual);
    splitter.sortTriangles();
    float totalVolume = 0.0f;
    const Vector wholeCentroid = splitter.computeCentroidAndVolume(1, totalVolume);
    if (!std::isfinite(totalVolume) || totalVolume <= 0.0f) {
        QUARN_LOG(LOG_WARNING) << "Crystal '" << crystal->getName() << "' has no volume (" << totalVolume
                               << "), not fragmented" << std::endl;
        return false;
    }
    const int levels = fragmentationLevels(totalVolume);
    std::uint16_t first = 1;
    std::uint16_t count = 1;
    for (int level = 0; level < levels; ++level) {
        first = halveParts(splitter, first, count, level == 0 ? std::vector<Vector>{wholeCentroid} : std::vector<Vector>{});
        count = std::uint16_t(count * 2);
    }

    const Quaternion local = node->getRotation();
    const Quaternion worldRotation = node->getParent() ? node->getParent()->rotationAbsolute() * local : local;
    const Vector origin = node->matrixAbsolute().translationVector();
    Vector velocity(0.0f, 0.0f, 0.0f, 1.0f);
    Vector spin(0.0f, 0.0f, 0.0f, 1.0f);
    if (quarn::physics::Body* body = crystal->getBody()) {
        velocity = crystal->isFrozen() ? crystal->getStoredLinearVelocity() : body->linearVelocity();
        spin = crystal->isFrozen() ? crystal->getStoredAngularVelocity() : body->angularVelocity();
    }
    LevelServices* level = LevelServices::current();
    WorldModel* world = level && level->getWorldModel() ? level->getWorldModel() : m_worldModel;

    for (std::uint16_t part = first; part < first + count; ++part) {
        float volume = 0.0f;
        const Vector c = splitter.computeCentroidAndVolume(part, volume);
        const Vector offset = worldRotation.rotate(c);
        const Vector position(origin.x + offset.x, origin.y + offset.y, origin.z + offset.z, 1.0f);
        quarn::core::RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
        splitter.buildMesh(part, Matrix::translationMatrix(-c.x, -c.y, -c.z), *mesh);
        if (quarn::graphics::Material* material = visual->getMaterial())
            mesh->setMaterial(material->clone());
        if (mesh->getSubMeshes().empty()) {
            QUARN_LOG(LOG_INFO) << "No visual" << std::endl;
            continue;
        }
        giveMaterials(*mesh, *visual, *crystal);

        FragmentedCrystalRefPtr piece = new FragmentedCrystal;
        quarn::objects::NodeRefPtr pieceNode = new quarn::objects::Node;
        piece->setNode(pieceNode.get());
        piece->setMass(volume / totalVolume * crystal->getMass());
        pieceNode->setVisual(mesh.get());
        pieceNode->setTranslation(position);
        pieceNode->setRotation(worldRotation);
        piece->setCantCutText(" ");
        piece->setCantRocketizeText(" ");
        piece->setCantPullText(" ");
        piece->setVelocity(velocity);
        piece->setAngularVelocity(spin);
        Vector center;
        addRandomMotion(*piece, pieceNode->getBoundingSphere(center));
        if (world)
            world->addEntity(piece.get());
    }
    return true;
}

} // namespace quarn::pebblewick
