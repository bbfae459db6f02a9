/*
 * Strings a physics rope between two ends and draws it through a RopeVisual. The ends are named by
 * id and looked up at the build, so a rope may enter a world before the entities it names. A set
 * m_joint marks the rope as built: build leaves such a rope alone, and tearDown clears the mark.
 * The length uniform is filled in last, since that needs both the joint and the material's shader.
 */
#include "apps/pebblewick/model/rope.h"

#include <algorithm>

#include "apps/pebblewick/model/ropevisual.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/exception.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/uniforms.h"

namespace quarn::pebblewick {

using quarn::math::Vector;

Rope::Rope() : Entity(AB_NEVER, RB_RESET, BO_NONE)
{
    setMaterialName("materials.rope");
    // This is the mass of one segment: with 10 segments and a mass of 0.5, build gives the joint a
    // total of 5.
    setMass(ELEMENT_MASS);
}

Rope::Rope(Entity* actor, Entity* target, const Vector& localOrigin1, const Vector& localOrigin2) : Rope()
{
    // Id 0 stands for no entity; that end's origin is then a point in the world.
    m_connects1 = actor ? actor->getId() : 0;
    m_connects2 = target ? target->getId() : 0;
    m_localOrigin1 = localOrigin1;
    m_localOrigin2 = localOrigin2;
}

// The joint, visual, found entities and length uniform are not copied, so the copy looks up its
// own ends and builds its own joint.
Rope::Rope(const Rope& other)
    : Entity(other),
      WorldModelListener(other),
      m_connects1(other.m_connects1),
      m_connects2(other.m_connects2),
      m_localOrigin1(other.m_localOrigin1),
      m_localOrigin2(other.m_localOrigin2),
      m_segments(other.m_segments)
{
}

Rope::~Rope()
{
    m_entity2 = nullptr;
    m_entity1 = nullptr;
    m_visual = nullptr;
    m_joint = nullptr;
}

// ---- building ----

void Rope::build()
{
    if (m_joint)
        return;
    // Checked first: a refused rope leaves no half-built joint in the space.
    if (m_segments < 2)
        throw quarn::core::Exception(TOO_FEW_SEGMENTS);
    WorldModel* world = getWorldModel();
    m_entity1 = world && m_connects1 ? world->getEntityById(m_connects1) : nullptr;
    m_entity2 = world && m_connects2 ? world->getEntityById(m_connects2) : nullptr;
    LevelServices* level = LevelServices::current();
    quarn::physics::Space* space = level ? level->getPhysicsSpace() : nullptr;
    if (!space && world)
        space = world->getPhysicsSpace();
    // No space is no error: m_joint stays null, so build can be called again later.
    if (!space)
        return;
    m_joint = space->createRopeJoint();
    if (!m_joint)
        return;
    attachEnd(1);
    attachEnd(2);
    m_joint->setNodeCount(m_segments);
    m_joint->setTotalMass(getMass() * float(m_segments));
    m_joint->buildImpl();
    m_joint->setDirty(false);

    m_visual = new RopeVisual(this, m_joint.get());
    m_visual->setName(getName());
    quarn::objects::NodeRefPtr node = new quarn::objects::Node(m_visual.get());
    node->setName("rope");
    node->setCullStrategy(quarn::objects::Node::CULL_NEVER);
    node->setShadowMode(quarn::objects::Node::SHADOW_CASTER);
    if (quarn::objects::Node* root = level ? level->getSceneRoot() : nullptr)
        root->addChild(node.get());
    setNode(node.get());
}

// An end with a body hangs on that body at the local origin. With only a node, the world point is
// worked out once, so later moves of the node do not reach the joint. Without an entity the origin
// itself is the world point.
void Rope::attachEnd(int end)
{
    Entity* entity = (end == 1 ? m_entity1 : m_entity2).get();
    const Vector& origin = end == 1 ? m_localOrigin1 : m_localOrigin2;
    if (entity && entity->getBody()) {
        // Attachments are read at the build; they go before the body.
        if (end == 1) {
            m_joint->setAttachment1(origin);
            m_joint->setBody1(entity->getBody());
        } else {
            m_joint->setAttachment2(origin);
            m_joint->setBody2(entity->getBody());
        }
        return;
    }
    Vector anchor(origin.x, origin.y, origin.z, 1.0f);
    if (quarn::objects::Node* node = entity ? entity->getNode() : nullptr) {
        // For a node at (10, 0, 0) turned half round about y, the origin (1, 0, 0) turns to (-1,
        // 0, 0) and the anchor is (9, 0, 0). The node's scale is not applied to the origin.
        const Vector at = node->matrixAbsolute().translationVector();
        const Vector turned = node->rotationAbsolute().rotate(origin);
        anchor = Vector(at.x + turned.x, at.y + turned.y, at.z + turned.z, 1.0f);
    }
    if (end == 1)
        m_joint->setAnchor1(anchor);
    else
        m_joint->setAnchor2(anchor);
}

void Rope::tearDown()
{
    // The visual stays in m_visual after the joint is gone, so it has to drop the joint first.
    if (m_visual)
        m_visual->detachJoint();
    if (m_joint) {
        if (quarn::physics::Space* space = m_joint->getSpace())
            space->removeJoint(m_joint.get());
        // Null lets entityAdded build the rope anew once both named ends are in the world again.
        m_joint = nullptr;
    }
    if (quarn::objects::Node* node = getNode())
        if (quarn::objects::Node* parent = node->getParent())
            parent->removeChild(node);
}

void Rope::setRopeLengthUniform()
{
    quarn::graphics::Material* material = m_visual ? m_visual->getMaterial() : nullptr;
    // The material's shader, built first when the material is dirty.
    quarn::graphics::Shader* shader = material ? material->shader() : nullptr;
    quarn::graphics::ShaderProgramState* program = shader ? shader->getShaderProgramState() : nullptr;
    if (!program || !m_joint)
        return;
    using quarn::graphics::uniforms::FloatUniform;
    // The script made one length uniform, which every rope's shader takes
    // over: each rope puts one of its own in its place.
    auto own = [this](quarn::graphics::Uniform* found) -> FloatUniform* {
        // Null when there is no float uniform of that name or it is already this rope's, so
        // repeated calls swap nothing. The first foreign one is copied, and both shader stages
        // share that copy.
        auto* length = dynamic_cast<FloatUniform*>(found);
        if (length && length != m_lengthUniform.get()) {
            if (!m_lengthUniform)
                m_lengthUniform = new FloatUniform(*length);
            return m_lengthUniform.get();
        }
        return nullptr;
    };
    if (FloatUniform* mine = own(program->getVertexUniformByName("length"))) {
        program->removeVertexUniform(quarn::graphics::UniformRefPtr(program->getVertexUniformByName("length")));
        program->addVertexUniform(quarn::graphics::UniformRefPtr(mine));
    }
    if (FloatUniform* mine = own(program->getFragmentUniformByName("length"))) {
        program->removeFragmentUniform(quarn::graphics::UniformRefPtr(program->getFragmentUniformByName("length")));
        program->addFragmentUniform(quarn::graphics::UniformRefPtr(mine));
    }
    for (quarn::graphics::Uniform* uniform :
         {program->getVertexUniformByName("length"), program->getFragmentUniformByName("length")})
        if (auto* length = dynamic_cast<FloatUniform*>(uniform))
            length->set(m_joint->getLength());
}

// ---- the world ----

namespace {

// An unnamed end counts as present, as there is nothing to wait for.
bool endPresent(WorldModel* world, std::uint32_t id) { return id == 0 || (world && world->getEntityById(id)); }

} // namespace

void Rope::addToWorld(LevelServices* stage)
{
    WorldModel* world = getWorldModel();
    // A named end that has not arrived yet builds the rope when it does.
    if (endPresent(world, m_connects1) && endPresent(world, m_connects2))
        build();
    if (world)
        world->addListener(this);
    Entity::applyMaterial(stage ? stage->getStageRenderPass() : nullptr);
    setRopeLengthUniform();
}

void Rope::removeFromWorld(LevelServices*)
{
    if (WorldModel* world = getWorldModel())
        world->removeListener(this);
    tearDown();
}

void Rope::entityAdded(Entity*)
{
    WorldModel* world = getWorldModel();
    if (m_joint || !world || m_connects1 == 0 || m_connects2 == 0)
        return;
    // Both ids are looked up whichever entity came, so the ends may arrive in either order.
    if (world->getEntityById(m_connects1) && world->getEntityById(m_connects2)) {
        build();
        Entity::applyMaterial(nullptr);
        setRopeLengthUniform();
    }
}

void Rope::entityRemoved(Entity* entity)
{
    if (entity && (entity == m_entity1.get() || entity == m_entity2.get()))
        tearDown();
}

// ---- ends ----

void Rope::setConnection1(Entity* entity, const Vector& localOrigin)
{
    m_connects1 = entity ? entity->getId() : 0;
    m_entity1 = entity;
    m_localOrigin1 = localOrigin;
    // A built rope is joined up again at once. An unbuilt one relies on the id, as build looks the
    // entity up afresh and overwrites m_entity1.
    if (m_joint) {
        attachEnd(1);
        m_joint->buildImpl();
    }
}

void Rope::setConnection2(Entity* entity, const Vector& localOrigin)
{
    m_connects2 = entity ? entity->getId() : 0;
    m_entity2 = entity;
    m_localOrigin2 = localOrigin;
    if (m_joint) {
        attachEnd(2);
        m_joint->buildImpl();
    }
}

// An eighth of the lighter dynamic end's mass: ends of 8 and 24 give 1. Other ends are left out,
// so a single dynamic end of 24 gives 3.
float Rope::elementMass() const
{
    WorldModel* world = getWorldModel();
    // Before the build the ends are looked up by id, so no joint is needed for an answer.
    Entity* first = m_entity1 ? m_entity1.get() : (world && m_connects1 ? world->getEntityById(m_connects1) : nullptr);
    Entity* second = m_entity2 ? m_entity2.get() : (world && m_connects2 ? world->getEntityById(m_connects2) : nullptr);
    const bool dynamic1 = first && first->getBodyBehavior() == BO_DYNAMIC;
    const bool dynamic2 = second && second->getBodyBehavior() == BO_DYNAMIC;
    if (dynamic1 && dynamic2)
        return std::min(first->getMass(), second->getMass()) * 0.125f;
    if (dynamic1)
        return first->getMass() * 0.125f;
    if (dynamic2)
        return second->getMass() * 0.125f;
    return 0.0f;
}

} // namespace quarn::pebblewick
