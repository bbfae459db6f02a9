/*
 * Replaces marked crystals by the pieces left when a plane through the camera and the drawn line
 * cuts them. cutRemainingStones feeds the plan's records to cutCrystal, which has splitCrystal do
 * the geometry in the crystal's own space, drops broken pieces, hands on materials and properties,
 * and then settles each piece as a static or a moving body. The source stays in the world until
 * its pieces have taken what they need from it, and its record leaves the plan last. setStonesHeld
 * freezes the marked stones or lets them go again.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/model/cutbox.h"
#include "apps/pebblewick/model/performator.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/pellix/cutmechanics.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/logger.h"
#include "quarn/modules/mesh/meshsplitter.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/physics/body.h"
#include "quarn/physics/space.h"
#include "quarn/graphics/vertexattributeids.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/visuals/vertexaccess.h"

namespace quarn::pebblewick::pellix::cutmechanics {

using quarn::math::Matrix;
using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::mesh::MeshSplitter;

namespace {

constexpr int STAT_CUTS = 8;
constexpr int STAT_INSTANT_REMOVALS = 10;
constexpr std::uint16_t WHOLE_PART = 1;
constexpr std::uint16_t FRONT_PART = 2;
constexpr std::uint16_t BACK_PART = 3;
constexpr std::uint16_t FIRST_ISLAND = 100;
// A closed solid needs at least four triangles, so this drops bare tetrahedra and anything less.
constexpr std::size_t MIN_PIECE_TRIANGLES = 5;
constexpr float PUSH_APART = 0.125f;
constexpr float RIGHT_ANGLE = 1.5707964f;

Vector asPosition(Vector v)
{
    v.w = 1.0f;
    return v;
}

Quaternion worldRotationOf(quarn::objects::Node& node)
{
    return node.getParent() ? node.getParent()->rotationAbsolute() * node.getRotation() : node.getRotation();
}

void addStat(int index)
{
    if (persistence::PlayerProfile* profile = persistence::PlayerProfile::current())
        profile->addStat(index, 1);
}

std::size_t triangleCount(const MeshSplitter& mesh, std::uint16_t part)
{
    const auto range = mesh.getPartRange(part);
    return range.second - range.first;
}

// A plane through the point whose front side lies along the normal.
quarn::math::Plane planeThrough(const Vector& point, const Vector& normal)
{
    // The distance is chosen so that the point itself gives zero: normal (0, 0, 1) through (0, 0,
    // 5) has distance -5, and a point at z = 7 gives 7 - 5 = 2, in front.
    const Vector n(normal.x, normal.y, normal.z, 0.0f);
    return quarn::math::Plane(n, -normal.dot(point));
}

// Keeps every contact: the test only asks whether there is one.
struct AnyContact : quarn::physics::Space::CollisionCallback
{
};

bool isSound(Crystal& piece)
{
    quarn::objects::Node* node = piece.getNode();
    quarn::objects::Visual* visual = node ? node->getVisual() : nullptr;
    if (!visual || !visual->validateMesh(false))
        return false;
    const quarn::graphics::VertexBuffer* vertices = visual->getVertexBuffer();
    if (!vertices || vertices->getVertexCount() == 0)
        return false;
    // A source without volume or mass leaves pieces of no finite mass.
    return std::isfinite(piece.getMass()) && piece.getMass() > 0.0f;
}

void giveMaterials(quarn::objects::Visual& visual, quarn::objects::Visual* sourceVisual, std::int32_t sourceCutCount,
                   quarn::graphics::Material* cutMaterial)
{
    const auto& subMeshes = visual.getSubMeshes();
    if (subMeshes.empty())
        return;
    // Sub-mesh 0 is treated as the old outside and later ones as cut faces. A lone sub-mesh counts
    // as outside if the source was never cut; from a source cut before, it is taken for an inner
    // face and gets the cut material.
    if (subMeshes.size() >= 2 || sourceCutCount < 1) {
        quarn::graphics::Material* own = nullptr;
        if (sourceVisual) {
            const auto& sourceSubMeshes = sourceVisual->getSubMeshes();
            own = !sourceSubMeshes.empty() ? sourceSubMeshes[0]->getMaterial() : nullptr;
            if (!own)
                own = sourceVisual->getMaterial();
        }
        quarn::graphics::MaterialRefPtr copy = own ? own->clone() : nullptr;
        subMeshes[0]->setMaterial(copy.get());
        for (std::size_t i = 1; i < subMeshes.size(); ++i)
            subMeshes[i]->setMaterial(cutMaterial);
    } else {
        subMeshes[0]->setMaterial(cutMaterial);
    }
}

// Whether the piece, placed where its node is, touches the cut box.
bool touchesCutBox(Crystal& piece, CutBox& cutBox, quarn::physics::Space& space)
{
    quarn::objects::Node* node = piece.getNode();
    quarn::physics::Body* boxBody = cutBox.getBody();
    if (!node || !node->getVisual() || !boxBody)
        return false;
    // The piece is not in the world yet, and whether it becomes static depends on this answer, so
    // a temporary body with its mesh and pose is tested instead.
    quarn::core::RefPtr<quarn::physics::Body> probe = space.createBody();
    if (!probe)
        return false;
    probe->createMeshShape(node->getVisual());
    probe->build();
    probe->setPosition(asPosition(node->translationAbsolute()));
    probe->setOrientation(worldRotationOf(*node));
    AnyContact contacts;
    const bool touching = space.contactTest(contacts, probe.get(), boxBody);
    probe->destroyImpl();
    return touching;
}

} // namespace

// Holding stores each body's pose and velocities in the record and then freezes the crystal; the
// values are read first, while the body still has its own motion. Letting go relies on the
// crystal's restoreMotion and does not read the record. Stones that are in no world are passed
// over.
void setStonesHeld(CutPlan& plan, bool hold)
{
    for (MarkedStone& record : plan.m_markedStones) {
        Crystal* crystal = record.m_crystal.get();
        if (!crystal || !crystal->getWorldModel())
            continue;
        if (!hold) {
            crystal->restoreMotion();
            continue;
        }
        if (quarn::physics::Body* body = crystal->getBody()) {
            record.m_position = asPosition(body->position());
            record.m_orientation = body->orientation();
            record.m_linearVelocity = body->linearVelocity();
            record.m_angularVelocity = body->angularVelocity();
        }
        crystal->freezeMotion();
    }
}

// Adds to cutPart, for each cap triangle of the island, a copy moved by the offset and two
// triangles that join its first edge to the moved one. A cap (10, 11, 12) with copies 40, 41 and
// 42 gives (40, 41, 42), (10, 11, 40) and (40, 11, 41). The island's own triangles stay as they
// are. Returns false when the island has no cap, and the caller then makes no cutting volume.
bool extractCutFaces(MeshSplitter& mesh, std::uint16_t island, std::uint16_t cutPart, const Vector& offset)
{
    auto& triangles = mesh.getTriangles();
    // Fixed before the loop, which appends to the same list: the new triangles must not be
    // visited.
    const std::size_t count = triangles.size();
    // The position attribute looked up once for every corner moved.
    const quarn::visuals::VertexAccess position(mesh.getFormat(), quarn::graphics::vertexattributeids::POSITION);
    const std::size_t stride = mesh.getFormat().getStride();
    bool found = false;
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference, as push_back may move the list.
        const MeshSplitter::Triangle cap = triangles[i];
        if (cap.part != island || cap.subMesh != MeshSplitter::CAP_SUB_MESH)
            continue;
        found = true;
        std::uint32_t copy[3];
        for (int k = 0; k < 3; ++k) {
            copy[k] = mesh.duplicateVertex(cap.v[k]);
            // The copy's bytes, after the copy may have moved them all.
            std::uint8_t* vertex = mesh.getVertexData().data() + std::size_t(copy[k]) * stride;
            float p[3];
            position.read(vertex, p);
            const float moved[3] = {p[0] + offset.x, p[1] + offset.y, p[2] + offset.z};
            position.write(vertex, moved);
        }
        triangles.push_back({cutPart, 0, {copy[0], copy[1], copy[2]}});
        triangles.push_back({cutPart, 0, {cap.v[0], cap.v[1], copy[0]}});
        triangles.push_back({cutPart, 0, {copy[0], cap.v[1], copy[1]}});
    }
    return found;
}

// Cutting "rock" names its pieces "rock_0", "rock_1" and so on, and cutting "rock_1" again gives
// "rock_1_0". The raised cut count is what giveMaterials reads when the piece is itself cut. Mass
// and position are not set here; splitCrystal has done that.
void initPiece(const Crystal& source, Crystal& piece, int index)
{
    const std::string name = source.getName() + "_" + std::to_string(index);
    piece.setName(name);
    if (quarn::objects::Node* node = piece.getNode())
        node->setName(name);
    piece.setPhysicsSurface(source.getPhysicsSurface());
    piece.setCrystalId(source.getCrystalId());
    piece.setGroupId(source.getGroupId());
    piece.setCuttingEdgeTexture(source.getCuttingEdgeTexture());
    piece.setImportance(source.getImportance() - 1);
    piece.setCutCount(source.getCutCount() + 1);
    piece.setSoundConfiguration(source.getSoundConfiguration());
    piece.setMaterialName(source.getMaterialName());
    if (source.getCollider() == Entity::CO_TRIMESH)
        piece.setCollider(Entity::CO_TRIMESH);
}

// Appends the pieces to the list, each with a crystal, a node placed in world space, a mass and,
// where it has a cut face, a cutting volume. A crystal without a visual gives no pieces.
void splitCrystal(const Vector& toLineEnd, Crystal& crystal, const Vector& cameraPosition, const Vector& toLineStart,
                  CutPieceList& pieces)
{
    quarn::objects::Node* node = crystal.getNode();
    quarn::objects::Visual* visual = node ? node->getVisual() : nullptr;
    if (!visual)
        return;
    visual->updateMeshIfDirty();
    // Plane and mesh meet in the crystal's space, so the vertices need no transforming. Directions
    // go through multiply333, without the translation; the camera is a point and takes the whole
    // matrix.
    const Matrix toLocal = node->matrixAbsolute().inverse();

    // The cut plane holds the camera and both line directions; the two
    // planes 0.025 to either side leave the kerf between them.
    const Vector a = toLocal.multiply333(toLineStart);
    const Vector b = toLocal.multiply333(toLineEnd);
    const Vector n = a.cross(b).normalized();
    const Vector camera = toLocal.multiply44(asPosition(cameraPosition));
    const Vector back(camera.x - KERF_HALF_WIDTH * n.x, camera.y - KERF_HALF_WIDTH * n.y,
                      camera.z - KERF_HALF_WIDTH * n.z);
    const Vector front(camera.x + KERF_HALF_WIDTH * n.x, camera.y + KERF_HALF_WIDTH * n.y,
                       camera.z + KERF_HALF_WIDTH * n.z);
    // The two normals point away from each other, so keeping the front of each plane keeps the
    // outer sides and drops the strip between them.
    const quarn::math::Plane plane1 = planeThrough(back, -n);
    const quarn::math::Plane plane2 = planeThrough(front, n);

    // One splitter per thread, kept between cuts: it reads the whole mesh
    // anew each time, and its lists and working space keep their room, so
    // that a cut does not allocate and fault in memory the size of the
    // rock again.
    thread_local MeshSplitter mesh;
    mesh.clear();
    mesh.readTriangles(*visual);
    mesh.readVertices(*visual);
    if (visual->getSubMeshes().size() > 2)
        for (MeshSplitter::Triangle& triangle : mesh.getTriangles())
            if (triangle.subMesh >= 2)
                triangle.subMesh = 1;
    mesh.sortTriangles();
    // A source without volume or mass gives pieces without mass, which the
    // cut drops as broken rather than filling bodies with infinities.
    const float sourceVolume = mesh.computeVolume(WHOLE_PART);
    const float sourceMass = crystal.getMass();
    const float density = sourceVolume > 0.0f && sourceMass > 0.0f ? sourceMass / sourceVolume : 0.0f;

    std::vector<MeshSplitter::CutEdge> edges;
    mesh.splitByPlane(MeshSplitter::SPLIT_KEEP_FRONT, WHOLE_PART, FRONT_PART, 0, plane1, edges);
    std::sort(edges.begin(), edges.end(), MeshSplitter::cutEdgeLess);
    mesh.capCut(plane1.normal, FRONT_PART, edges);
    // Emptied so that the first outline does not enter the second cap.
    edges.clear();
    mesh.sortTriangles();
    mesh.splitByPlane(MeshSplitter::SPLIT_KEEP_FRONT, WHOLE_PART, BACK_PART, 0, plane2, edges);
    std::sort(edges.begin(), edges.end(), MeshSplitter::cutEdgeLess);
    mesh.capCut(plane2.normal, BACK_PART, edges);
    mesh.sortTriangles();

    const int textureSets = int(mesh.getFormat().getTextureCoordinateCount());
    if (textureSets >= 1) {
        const Matrix texCoords = Matrix::scaleMatrix(0.5f, 0.5f, 0.0f) * Matrix::scaleMatrix(0.025f, 0.025f, 0.0f) *
                                 Matrix::translationMatrix(20.0f, 20.0f, 0.0f);
        for (int set = 0; set < std::min(textureSets, 2); ++set) {
            mesh.transformTexCoords(texCoords, BACK_PART, set);
            mesh.transformTexCoords(texCoords, FRONT_PART, set);
        }
    }

    // Each half may fall apart into several islands. With 2 in front and 1 behind, the front ones
    // are 100 and 101 and the back one is 102; their cut-face parts below are 203, 204 and 205, so
    // the numbers do not meet.
    const std::uint16_t frontIslands = mesh.separateConnectedParts(FRONT_PART, FIRST_ISLAND);
    const std::uint16_t backIslands = mesh.separateConnectedParts(BACK_PART, std::uint16_t(FIRST_ISLAND + frontIslands));
    const std::uint16_t islands = std::uint16_t(frontIslands + backIslands);
    mesh.sortTriangles();

    // Every island measured before any cut faces are copied out: copying
    // adds other parts and new vertices only, so the measures are the same,
    // and no vertex has been added since the islands were separated, which
    // lets the volumes' closedness checks use the islands' welding.
    std::vector<std::pair<Vector, float>> measures(islands);
    for (std::uint16_t k = 0; k < islands; ++k)
        measures[k].first = mesh.computeCentroidAndVolume(std::uint16_t(FIRST_ISLAND + k), measures[k].second);

    const Quaternion rotation = worldRotationOf(*node);
    const Vector origin = node->matrixAbsolute().translationVector();
    const Vector offset(2.0f * KERF_HALF_WIDTH * n.x, 2.0f * KERF_HALF_WIDTH * n.y, 2.0f * KERF_HALF_WIDTH * n.z);
    for (std::uint16_t island = FIRST_ISLAND; island < FIRST_ISLAND + islands; ++island) {
        const Vector c = measures[island - FIRST_ISLAND].first;
        const float volume = measures[island - FIRST_ISLAND].second;
        // Moves the centroid to the mesh's origin, so that the node's position is the piece's
        // centre. The cut faces use the same matrix and stay aligned with the piece.
        const Matrix aroundCentroid = Matrix::translationMatrix(-c.x, -c.y, -c.z);
        CutPiece piece;
        piece.m_crystal = new Crystal;

        const std::uint16_t cutPart = std::uint16_t(island + FIRST_ISLAND + islands);
        // This has to come before the caps move to sub-mesh 1 below, since it finds them by
        // CAP_SUB_MESH.
        if (extractCutFaces(mesh, island, cutPart, offset)) {
            mesh.sortTriangles();
            quarn::core::RefPtr<quarn::objects::Mesh> faces = new quarn::objects::Mesh;
            mesh.buildMesh(cutPart, aroundCentroid, *faces);
            quarn::objects::NodeRefPtr facesNode = new quarn::objects::Node(faces.get());
            piece.m_cuttingVolume = new CuttingVolume;
            piece.m_cuttingVolume->setNode(facesNode.get());
            piece.m_cuttingVolume->setCrystal(piece.m_crystal.get());
        }

        const auto range = mesh.getPartRange(island);
        for (std::size_t i = range.first; i < range.second; ++i)
            if (mesh.getTriangles()[i].subMesh == MeshSplitter::CAP_SUB_MESH)
                mesh.getTriangles()[i].subMesh = 1;
        if (triangleCount(mesh, island) < MIN_PIECE_TRIANGLES)
            continue;
        quarn::core::RefPtr<quarn::objects::Mesh> pieceMesh = new quarn::objects::Mesh;
        mesh.buildMesh(island, aroundCentroid, *pieceMesh);
        quarn::objects::NodeRefPtr pieceNode = new quarn::objects::Node;
        piece.m_crystal->setNode(pieceNode.get());
        // Mass follows volume: a source of mass 12 and volume 3 has density 4, so a piece of
        // volume 0.5 weighs 2. The kerf's share is lost and not spread over the pieces.
        piece.m_crystal->setMass(density * volume);
        pieceNode->setVisual(pieceMesh.get());
        // The node goes to the centroid's place in the world, which makes up for the shifted mesh.
        // With no rotation, origin (5, 2, 0) and c (1, 0, 0), it stands at (6, 2, 0).
        const Vector at = rotation.rotate(c);
        pieceNode->setTranslation(Vector(origin.x + at.x, origin.y + at.y, origin.z + at.z));
        pieceNode->setRotation(rotation);
        pieces.push_back(piece);
    }
}

// Does nothing for a crystal that is not in the plan. One that is in no world only loses its
// record.
void cutCrystal(CutPlan& plan, const CutTools& tools, Crystal* crystal)
{
    std::size_t position = 0;
    if (!crystal || !findMarkedStone(plan.m_markedStones, crystal, position))
        return;
    WorldModel* world = crystal->getWorldModel();
    if (!world) {
        plan.m_markedStones.erase(plan.m_markedStones.begin() + std::ptrdiff_t(position));
        return;
    }
    if (tools.inCutState)
        addStat(STAT_CUTS);

    quarn::graphics::MaterialRefPtr cutMaterial;
    try {
        cutMaterial = crystal->getCutMaterial();
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_WARNING) << "Crystal '" << crystal->getName() << "': no cut material: " << error.what()
                               << std::endl;
    }
    if (!cutMaterial)
        cutMaterial = tools.cutEdgeMaterial;

    const Vector camera = asPosition(plan.m_cameraPosition);
    const Vector toLineEnd = plan.m_lineEnd - camera;
    const Vector toLineStart = plan.m_lineStart - camera;
    CutPieceList pieces;
    splitCrystal(toLineEnd, *crystal, camera, toLineStart, pieces);

    quarn::objects::Node* sourceNode = crystal->getNode();
    quarn::objects::Visual* sourceVisual = sourceNode ? sourceNode->getVisual() : nullptr;
    // Backwards, so that erasing a piece does not shift those still to be looked at.
    for (std::size_t i = pieces.size(); i-- > 0;) {
        Crystal& piece = *pieces[i].m_crystal;
        if (!isSound(piece)) {
            QUARN_LOG(LOG_WARNING) << MESSAGE_BUGGY_MESH << std::endl;
            pieces.erase(pieces.begin() + std::ptrdiff_t(i));
            continue;
        }
        giveMaterials(*piece.getNode()->getVisual(), sourceVisual, crystal->getCutCount(), cutMaterial.get());
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
        initPiece(*crystal, *pieces[i].m_crystal, int(i));

    settings::SettingsRegistry& settings = kernel::Settings::registryMutable();
    Performator& performator = world->getPerformator();
    const bool performatorActive = settings.getBoolValue("game.performator.active");
    const float minWeight = settings.getFloatValue("game.performator.minWeight");
    CutBox* cutBox = crystal->getCutBox();
    quarn::physics::Space* space = world->getPhysicsSpace();
    quarn::physics::Body* sourceBody = crystal->getBody();
    Vector sourcePosition;
    if (sourceBody)
        sourcePosition = asPosition(sourceBody->position());
    else if (sourceNode)
        sourcePosition = asPosition(sourceNode->translationAbsolute());
    // The stored velocities are used because the body itself may be frozen by setStonesHeld at
    // this point.
    const Vector v = crystal->getStoredLinearVelocity();
    const Vector w = crystal->getStoredAngularVelocity();
    const float sourceMass = crystal->getMass();
    // The operands are in the other order than in splitCrystal, and this normal is in world space.
    // Its sign does not matter, because each piece's side is tested against it below.
    const Vector n = toLineEnd.cross(toLineStart).normalized();
    quarn::objects::Node* parent = sourceNode ? sourceNode->getParent() : nullptr;

    for (CutPiece& cut : pieces) {
        Crystal& piece = *cut.m_crystal;
        quarn::objects::Node* node = piece.getNode();
        // A piece that touches the cut box stays fixed and bears the box's id; the rest can move.
        // sourceNode cannot be null here, since a crystal without a node gives no pieces.
        if (cutBox && space && touchesCutBox(piece, *cutBox, *space)) {
            piece.setBodyBehavior(Entity::BO_STATIC);
            piece.setInternalCutBoxId(cutBox->getId());
            node->setShadowMode(sourceNode->getShadowMode());
        } else {
            piece.setBodyBehavior(Entity::BO_DYNAMIC);
            node->setShadowMode(quarn::objects::Node::SHADOW_CASTER);
        }

        // Light loose pieces are destroyed at once: with a minWeight of 2, a dynamic piece of mass
        // 1.5 goes, while a static one of the same mass remains. The cutting volume of a destroyed
        // piece is not added either.
        if (performatorActive && piece.getBodyBehavior() == Entity::BO_DYNAMIC && piece.getMass() < minWeight &&
            crystal->isPerformatable()) {
            playSoundAt("sounds.stones.delete", asPosition(node->translationAbsolute()));
            performator.destroyCrystal(&piece);
            addStat(STAT_INSTANT_REMOVALS);
        } else {
            world->addEntity(&piece);
            if (cut.m_cuttingVolume)
                world->addEntity(cut.m_cuttingVolume.get());
        }

        if (!piece.getWorldModel())
            continue;
        if (piece.getBodyBehavior() == Entity::BO_DYNAMIC) {
            if (quarn::physics::Body* body = piece.getBody()) {
                // Pieces part along the cut normal by an eighth of the source's speed: at speed 8,
                // those on the side of n get 1 added along it and the others 1 against it. A
                // source at rest gives no push, and neither does a piece centred on the source, as
                // it has no side.
                Vector velocity = v;
                const Vector d = asPosition(body->position()) - sourcePosition;
                if (d.length() > 0.00001f) {
                    const float push = v.length() * PUSH_APART;
                    if (n.angle(d) <= RIGHT_ANGLE)
                        velocity += n * push;
                    else
                        velocity -= n * push;
                }
                body->setLinearVelocity(asPosition(velocity));
                // Spin is shared by mass: a piece of mass 2 from a source of 10 turns at a fifth
                // of its rate. sourceMass is above zero here, as otherwise the pieces would have
                // been dropped for having no mass.
                body->setAngularVelocity(asPosition(w * (piece.getMass() / sourceMass)));
            }
        }
        if (parent && node->getParent() != parent)
            parent->addChild(node);
    }

    QUARN_LOG(LOG_INFO) << "Cut '" << crystal->getName() << "' into " << pieces.size() << " pieces" << std::endl;
    // Comes after the loop, which still reads the source's shadow mode and whether it is
    // performatable. The record is then looked up again, so that a list changed in the meantime
    // does not lose another stone's record.
    world->removeEntity(crystal);
    if (findMarkedStone(plan.m_markedStones, crystal, position))
        plan.m_markedStones.erase(plan.m_markedStones.begin() + std::ptrdiff_t(position));
}

void cutRemainingStones(CutPlan& plan, const CutTools& tools)
{
    // Works from the back and rereads the list on each pass, because cutCrystal erases records
    // from it.
    while (!plan.m_markedStones.empty()) {
        const std::size_t before = plan.m_markedStones.size();
        cutCrystal(plan, tools, plan.m_markedStones.back().m_crystal.get());
        // A record without a crystal would never go by itself.
        if (plan.m_markedStones.size() == before)
            plan.m_markedStones.pop_back();
    }
}

} // namespace quarn::pebblewick::pellix::cutmechanics
