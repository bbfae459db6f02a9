/*
 * Turns the nodes of a converted Maya scene into entities of the world model, with one builder per
 * kind of entity. A build reads the node's attributes, each with a default for when it is absent,
 * fills a new reference-counted entity and hands it to WorldModel::addEntity. Steps that several
 * kinds share (body, names, refusal texts, trigger box, shadows) are free functions, and many of
 * them work through entity.getNode(), so the node has to be set first. Ropes depend on other
 * entities: a rope whose anchors are not in the world yet is parked as a listener and either built
 * later or dropped by dropWaiting when the load ends.
 */
#include "apps/pebblewick/maya/mayabuilders.h"
#include "apps/pebblewick/maya/proxyindex.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>

#include "apps/pebblewick/actor/buggy.h"
#include "apps/pebblewick/dottie/dottie.h"
#include "apps/pebblewick/dottie/dottiespawn.h"
#include "apps/pebblewick/ghorm/ghorm.h"
#include "apps/pebblewick/ghorm/ghormportal.h"
#include "apps/pebblewick/kernel/assetscomponent.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/maya/attributereaders.h"
#include "apps/pebblewick/materials/hatchscale.h"
#include "apps/pebblewick/model/boringstone.h"
#include "apps/pebblewick/model/buoy.h"
#include "apps/pebblewick/model/cloud.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/cutbox.h"
#include "apps/pebblewick/model/cutscenecamera.h"
#include "apps/pebblewick/model/dottiehole.h"
#include "apps/pebblewick/model/item.h"
#include "apps/pebblewick/model/particlesystem.h"
#include "apps/pebblewick/model/rope.h"
#include "apps/pebblewick/model/savemonkey.h"
#include "apps/pebblewick/model/savepoint.h"
#include "apps/pebblewick/model/scripttrigger.h"
#include "apps/pebblewick/model/shadowghostobject.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/model/stonebox.h"
#include "apps/pebblewick/model/tape.h"
#include "apps/pebblewick/model/vegetation.h"
#include "apps/pebblewick/model/waypoint.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/texturecache.h"
#include "quarn/graphics/vertexattributeids.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/io/ioexception.h"
#include "quarn/math/axisalignedbox.h"
#include "quarn/math/orientedbox.h"
#include "quarn/modules/maya/mayaconversion.h"
#include "quarn/modules/maya/mayanode.h"
#include "quarn/modules/mesh/meshsplitter.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/visual.h"
#include "quarn/scene/scenevisitors.h"
#include "quarn/visuals/meshnormalizer.h"
#include "quarn/visuals/vertexaccess.h"

namespace quarn::pebblewick::maya {

using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::objects::Node;
using quarn::objects::Visual;

// Fallback refusals in the order cut, rocketize, pull, for kinds without wording of their own,
// such as staticals and buoys.
const CannotTexts GENERIC_CANNOT_TEXTS = {"Can't cut this!", "Can't rocketize this!", "Can't pull this!"};

namespace {

settings::SettingsRegistry& settingsRegistry() { return kernel::Settings::registryMutable(); }

// Sets w to 1 whatever the input holds. Sums and differences of vectors do not keep a w of 1, so
// results go through here before they serve as positions.
Vector point(const Vector& v) { return Vector(v.x, v.y, v.z, 1.0f); }

// The first visual of the node or, depth first, of a node below it.
Visual* firstVisual(Node* node)
{
    // Null is accepted, so callers can pass a missing node and test just the result.
    if (!node)
        return nullptr;
    if (Visual* visual = node->getVisual())
        return visual;
    // The search stops at the first hit: with two children that both have visuals, the second is
    // not looked at.
    for (const quarn::objects::NodeRefPtr& child : node->getChildren())
        if (Visual* visual = firstVisual(child.get()))
            return visual;
    return nullptr;
}

// The visual's local box; both corners at the origin without one.
void localBox(Node* node, Vector& minimum, Vector& maximum)
{
    // Looks at the node's own visual and not at its children, unlike firstVisual. Both outputs are
    // set up front, so the caller gets a zero-sized box rather than stale values when there is
    // nothing to measure.
    minimum = maximum = Vector(0.0f, 0.0f, 0.0f, 1.0f);
    if (node && node->getVisual()) {
        node->getVisual()->getExtent(minimum, maximum);
        // getExtent has written over the corners, so w is set again here.
        minimum.w = maximum.w = 1.0f;
    }
}

// Gives the entity its mass, surface, collider shape and body behaviour. The entity must already
// have its node, since everything geometric is read through entity.getNode(). It may also shift
// the node's vertices and origin, so it comes before steps that rely on the final mesh.
void applyBody(const AttributeMap& attributes, const quarn::maya::MayaConversion* conversions, Entity& entity)
{
    Node* node = entity.getNode();
    if (conversions && node)
        if (Node* proxy = ProxyIndex::find(*conversions, *node))
            entity.setColliderProxy(proxy->clone());

    // Stays 0 without a node, which makes the mass 0 as well.
    float volume = 0.0f;
    if (node) {
        quarn::scene::VolumeCalculator calculator;
        calculator.begin(node);
        node->traverse(calculator, 0);
        volume = calculator.volume;
    }
    // Mass comes from geometry and one global setting: a volume of 2 with a setting of 3 gives 6.
    // The node's "density" attribute does not enter here; it goes into the surface below.
    entity.setMass(volume * settingsRegistry().getFloatValue("physics.crystalDensity"));

    if (getBoolAttribute(attributes, "lax", false)) {
        entity.setLoose(true);
        entity.setResetBehavior(Entity::RB_RESET);
    }
    // Read independently of "lax", so an entity can have loose collision without being loose.
    entity.setLooseCollision(getBoolAttribute(attributes, "laxcollision", false));

    quarn::physics::PhysicsSurfaceRefPtr surface(new quarn::physics::PhysicsSurface());
    surface->setFriction(static_cast<float>(getDoubleAttribute(attributes, "friction", 1.0)));
    surface->setBounciness(static_cast<float>(getDoubleAttribute(attributes, "bounce", 0.0)));
    // The "density" attribute travels as the surface's third value.
    surface->setThirdValue(static_cast<float>(getDoubleAttribute(attributes, "density", 1.0)));
    surface->setLinearDamping(static_cast<float>(getDoubleAttribute(attributes, "lineardamping", 0.2)));
    surface->setAngularDamping(static_cast<float>(getDoubleAttribute(attributes, "angulardamping", 0.2)));
    entity.setPhysicsSurface(surface.get());

    // An absent or empty attribute leaves the entity's collider as its constructor set it. "box"
    // and "cube" mean the same shape.
    const std::string collider = getStringAttribute(attributes, "collider", "");
    if (collider == "box" || collider == "cube" || collider == "cylinder") {
        entity.setCollider(collider == "cylinder" ? Entity::CO_CYLINDER : Entity::CO_BOX);
        // Box and cylinder are centred on the node's origin afterwards: the vertices move one way
        // and the node the other. A trimesh takes its shape from the vertices where they are, so
        // that branch leaves the origin alone.
        if (node) {
            Vector minimum, maximum;
            node->getBoundingBox(minimum, maximum);
            moveOrigin(node, point((minimum + maximum) * 0.5f));
        }
    } else if (collider == "sphere") {
        entity.setCollider(Entity::CO_SPHERE);
        if (node) {
            Vector centre;
            node->getBoundingSphere(centre);
            moveOrigin(node, point(centre));
        }
    } else if (collider == "trimesh") {
        entity.setCollider(Entity::CO_TRIMESH);
    } else if (!collider.empty()) {
        // An unknown name ends the build with an exception. The builders that call applyBody add
        // their entity later, so this one does not reach the world.
        QUARN_THROW(quarn::core::Exception, "Invalid collider type '" + collider + "'");
    }

    // Having no visual anywhere in the subtree counts as "nophysics", and either of them beats
    // "dynamic".
    const bool noPhysics = getBoolAttribute(attributes, "nophysics", false) || !firstVisual(node);
    if (noPhysics) {
        entity.setBodyBehavior(Entity::BO_NONE);
    } else if (getBoolAttribute(attributes, "dynamic", false)) {
        // Body, update and activation settings are chosen together: a moving body needs updates
        // and wakes by itself, while a static one gets neither.
        entity.setBodyBehavior(Entity::BO_DYNAMIC);
        entity.setUpdateBehaviour(Entity::UB_UPDATE);
        entity.setActivationBehaviour(Entity::AB_AUTOMATIC);
    } else {
        entity.setBodyBehavior(Entity::BO_STATIC);
        entity.setUpdateBehaviour(Entity::UB_NOUPDATES);
        entity.setActivationBehaviour(Entity::AB_NEVER);
    }
}

// Holds a count from the scene within its limits, warning when it had to.
template <class T> T clampCount(T value, T low, T high, const char* attribute, const std::string& nodeName)
{
    // Written as a negated range test so that a NaN is caught too: it fails both comparisons,
    // enters the branch and, not being greater than high, becomes low. With limits 0 and 10, 12
    // becomes 10 and -3 becomes 0.
    if (!(value >= low && value <= high)) {
        const T held = value > high ? high : low;
        QUARN_LOG(LOG_WARNING) << "ZZZZ: '" << nodeName << "' has " << attribute << " " << value << ", using "
                               << held << std::endl;
        return held;
    }
    return value;
}

// Lets log messages and name defaults use a node that may be null.
std::string nodeName(Node* node) { return node ? node->getName() : std::string(); }

// The trigger-like builders' "enabled" with the current value as default.
void applyEnabled(Trigger& trigger, const AttributeMap& attributes)
{
    trigger.setTriggerEnabled(getBoolAttribute(attributes, "enabled", trigger.isTriggerEnabled()));
}

void removeFromParent(Node* node)
{
    // A null node or one without a parent is left as it is.
    if (node && node->getParent())
        node->getParent()->removeChild(node);
}

// Item and boring stone: the same steps with their own texts.
void buildItem(Item* item, WorldModel* worldModel, const AttributeMap& attributes, Node* node,
               const CannotTexts& texts)
{
    // Takes hold of the raw pointer before anything else, so that an exception in a later step
    // still releases the item.
    ItemRefPtr held(item);
    applyEntityAttributes(*item, attributes);
    cannotTexts(*item, attributes, texts);
    // The icon is looked up by the entity's name, so applyEntityAttributes has to have set the
    // name first.
    item->setItemIcon(item->getName());
    const Vector position = node ? point(node->translationAbsolute()) : Vector(0.0f, 0.0f, 0.0f, 1.0f);
    item->setPosition(position);
    item->setInitialPosition(position);
    // Comes after applyEntityAttributes and so overrules a "poi" attribute of the scene.
    item->setPoi(true);
    item->setIdString(getStringAttribute(attributes, "id", ""));
    worldModel->addEntity(item);
}

// Counts, per undirected welded edge, the triangles using it.
void checkCrystalMesh(const Crystal& crystal, Visual& visual)
{
    // Does not change the crystal or reject it; the result is just a warning in the log. In a
    // closed mesh two triangles meet at every edge, and other counts are reported.
    quarn::mesh::MeshSplitter splitter;
    splitter.readVertices(visual);
    splitter.readTriangles(visual);
    std::vector<quarn::mesh::MeshSplitter::CutEdge> edges;
    splitter.collectEdges(edges);
    // Vertices at the same place can have separate indices, for instance along a texture seam.
    // Without welding, both sides of such a seam would count as holes.
    splitter.weldCutVertices(edges);
    // Keyed with the smaller index first, so that the edge 5-2 of one triangle and 2-5 of its
    // neighbour land in the same entry.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
    for (const auto& edge : edges)
        ++uses[std::minmax(edge.from, edge.to)];
    // A lone triangle gives three edges used once, hence 3 holes and 0 shared. A tetrahedron has
    // six edges used twice each and gives no warning.
    int holes = 0;
    int shared = 0;
    for (const auto& [edge, count] : uses) {
        if (count < 2)
            ++holes;
        else if (count > 2)
            ++shared;
    }
    if (holes || shared)
        QUARN_LOG(LOG_WARNING) << "ZZZZ: Crystal '" << crystal.getName()
                               << "' has Edges with more or less than two faces. Shared Edges: " << shared
                               << "  Hole Edges: " << holes << std::endl;
}

void lookUpFeedback(const std::string& crystalName, const std::string& cut, const std::string& rocketize,
                    const std::string& pull)
{
    // The last non-empty text wins, so pull goes before rocketize and rocketize before cut. One
    // text per crystal is looked up, even if the scene gives several.
    std::string text;
    for (const std::string* candidate : {&cut, &rocketize, &pull})
        if (!candidate->empty())
            text = *candidate;
    if (text.empty())
        return;
    // The table is parsed again on each call, which is why the caller comes here just when
    // "game.bake" is set.
    LanguageTable table;
    parseLanguageTable("assets/localization/feedback_languagetable.csv", table);
    // Opened in append mode, so that the findings of many crystals collect in one file. They also
    // stay there from one run to the next.
    std::ofstream out("cantcuttexte.txt", std::ios::app);
    if (table.find(hashText(text)) == table.end())
        out << crystalName << " - Feedback not found: " << text << "\n";
}

} // namespace

// Picks the "name" attribute, then the node's name, then the decoded identifier, and writes the
// result to both entity and node. A node "pCube1" with the attribute name "door" ends up as "door"
// in both places. Set the entity's node first, or the node's name is neither used nor updated.
void applyName(Entity& entity, const AttributeMap& attributes)
{
    Node* node = entity.getNode();
    const std::string fallback = node ? node->getName() : entity.identifier().decode();
    const std::string name = getStringAttribute(attributes, "name", fallback);
    entity.setName(name);
    if (node)
        node->setName(name);
}

// Sets what is common to entities of many kinds. Absent attributes overwrite the entity's values
// with the defaults given here, "poi" excepted, so builders that want other defaults set them
// after this call.
void applyEntityAttributes(Entity& entity, const AttributeMap& attributes)
{
    entity.setHidden(getBoolAttribute(attributes, "hidden", false));
    // The current value is the default, so a kind that is a point of interest from the start stays
    // one unless the scene says otherwise.
    entity.setPoi(getBoolAttribute(attributes, "poi", entity.isPoi()));
    std::string material = getStringAttribute(attributes, "material", "materials.hatch");
    // The default above covers an absent attribute; this covers one that is present but empty.
    entity.setMaterialName(material.empty() ? "materials.hatch" : material);
    entity.setEntityScript(getStringAttribute(attributes, "script", ""));
    entity.setScriptParameter(getStringAttribute(attributes, "scriptparameter", ""));
    entity.setGroupId(getLongAttribute(attributes, "groupid", 0));
    entity.setSoundConfiguration(getStringAttribute(attributes, "sound", ""));
    applyName(entity, attributes);
}

void applyStaticalAttributes(const AttributeMap& attributes, Entity& entity)
{
    applyEntityAttributes(entity, attributes);
    // The parameter is a plain Entity because crystals come through here too; the cast makes
    // "nolod" apply just where the type supports it.
    if (auto* statical = dynamic_cast<Statical*>(&entity))
        statical->setNoLOD(getBoolAttribute(attributes, "nolod", false));
    entity.setHidden(getBoolAttribute(attributes, "hidden", false));
    // This flag defaults to false on its own. The node's shadow mode, set in finishNode, follows
    // "dynamic" when the attribute is absent.
    entity.setShadowCaster(getBoolAttribute(attributes, "shadowcaster", false));
}

// An explicit attribute decides, even when it says false: shadowcaster=false with dynamic=true
// gives no shadow. Without it, moving things cast shadows and fixed ones do not.
bool isShadowCaster(const AttributeMap& attributes)
{
    if (attributes.count("shadowcaster"))
        return getBoolAttribute(attributes, "shadowcaster", false);
    return getBoolAttribute(attributes, "dynamic", false);
}

// Rewrites the normals in the node's own visual; visuals of child nodes are not touched.
void applyFaceNormals(Node* node, const AttributeMap& attributes)
{
    if (!node || !node->getVisual() || !getBoolAttribute(attributes, "facenormals", false))
        return;
    quarn::visuals::MeshNormalizer normalizer;
    normalizer.setNormalOperation(quarn::visuals::MeshNormalizer::GENERATE_FACE_NORMALS);
    normalizer.setValidate(false);
    normalizer.apply(*node->getVisual());
}

// Last changes to a node that will be drawn. The builders call it after applyBody, which may have
// moved the vertices, and before addEntity, so the world receives the node in its final state.
void finishNode(Node* node, const AttributeMap& attributes)
{
    if (!node)
        return;
    applyFaceNormals(node, attributes);
    node->setShadowMode(isShadowCaster(attributes) ? Node::SHADOW_CASTER : Node::SHADOW_NONE);
    applyHatchScale(*node);
}

// Splits the node into a box in local coordinates and an absolute position and orientation. Call
// it while the node still has its parent and its visual: without the parent the absolute values
// lose the transforms above it, and without the visual the box has no size.
void triggerVolume(Trigger& trigger, Node* node)
{
    Vector minimum, maximum;
    localBox(node, minimum, maximum);
    trigger.setAabox(quarn::math::AxisAlignedBox(minimum.x, minimum.y, minimum.z, maximum.x, maximum.y, maximum.z));
    if (node) {
        trigger.setPosition(point(node->translationAbsolute()));
        trigger.setOrientation(node->rotationAbsolute());
    }
}

// Each text falls back by itself, so a scene can replace one and keep the other two.
void cannotTexts(Entity& entity, const AttributeMap& attributes, const CannotTexts& texts)
{
    entity.setCantCutText(getStringAttribute(attributes, "cantcuttext", texts.cut));
    entity.setCantRocketizeText(getStringAttribute(attributes, "cantrocketizetext", texts.rocketize));
    entity.setCantPullText(getStringAttribute(attributes, "cantpulltext", texts.pull));
}

// Moves the node's origin to c, given in the same space as the node's translation, and shifts the
// vertices the opposite way so that the shape stays in place. For an unrotated, unscaled node at x
// = 1 with c at x = 3, d is -2: a vertex at local x = 2 goes to 0, and its place is 3 before and
// after.
void moveOrigin(Node* node, const Vector& c)
{
    Visual* visual = node ? node->getVisual() : nullptr;
    quarn::graphics::VertexBuffer* buffer = visual ? visual->getVertexBuffer() : nullptr;
    // Without vertices to shift, the translation has to stay too, or the node would jump.
    if (!buffer)
        return;
    const Vector d = node->getTranslation() - c;
    const quarn::graphics::VertexFormat& format = buffer->getFormat();
    const quarn::visuals::VertexAccess position(format, quarn::graphics::vertexattributeids::POSITION);
    const std::uint32_t count = buffer->getVertexCount();
    const std::uint32_t stride = format.getStride();
    if (position.present() && count && stride) {
        // The lock ends with this block, so the buffer is unlocked again before the bounds are
        // renewed and the visual is notified.
        quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_READ_WRITE);
        if (std::uint8_t* data = lock.data())
            for (std::uint32_t i = 0; i < count; ++i) {
                float p[3];
                position.read(data + std::size_t(i) * stride, p);
                p[0] += d.x;
                p[1] += d.y;
                p[2] += d.z;
                position.write(data + std::size_t(i) * stride, p);
            }
    }
    // The stored bounds still describe the old positions until this call.
    buffer->updateBounds();
    visual->notifyChange();
    node->setTranslation(point(c));
}

// Brings script names into one form, so that later comparisons can use a fixed spelling:
// "TriggerDoor" becomes "triggerdoor.lua" and "door.lua" stays as it is. An empty name stays empty
// and does not turn into a bare ".lua".
std::string scriptText(const AttributeMap& attributes, const std::string& defaultScript)
{
    std::string script = lowerCase(getStringAttribute(attributes, "script", defaultScript));
    if (!script.empty() && script.find(".lua") == std::string::npos)
        script += ".lua";
    return script;
}

// Collects the attributes a script should receive, each in its toString form. The order is that of
// the map's keys, so it is alphabetical and not the order in the scene.
std::vector<std::string> triggerParameters(const AttributeMap& attributes)
{
    // Names held back from the script. "id" is not among them, so a trigger's id is both stored on
    // the entity and passed as a parameter.
    static const char* const OWN[] = {"script", "type",    "v",      "r",     "rp",   "s",
                                      "sp",     "spt",     "t",      "rpt",   "visible", "enabled",
                                      "freeze", "event",   "do",     "iog",   "name", "ove"};
    std::vector<std::string> parameters;
    for (const auto& [key, attribute] : attributes) {
        if (!attribute)
            continue;
        // Compared by the attribute's own spelling and not by the map's lower-case key.
        const std::string& own = attribute->name;
        if (std::any_of(std::begin(OWN), std::end(OWN), [&](const char* name) { return own == name; }))
            continue;
        parameters.push_back(attribute->toString());
    }
    return parameters;
}

// Angle in radians between the world's z axis and the node's rotated z axis, negative unless that
// axis leans towards negative x. An axis turned to (1, 0, 0) has cosine 0 and gives -pi/2; (-1, 0,
// 0) gives +pi/2. A null node counts as unrotated and gives zero.
float nodeHeading(Node* node)
{
    const Vector z(0.0f, 0.0f, 1.0f, 0.0f);
    const Vector v = node ? node->rotationAbsolute().rotate(z) : z;
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A rotation that collapses the axis to length zero is treated as no turn, which avoids a
    // division by zero.
    float cosine = length > 0.0f ? v.z / length : 1.0f;
    // Rounding can push the quotient slightly past 1, and acos would then return NaN.
    cosine = std::clamp(cosine, -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    return v.x < 0.0f ? angle : -angle;
}

// ---- the builders ----

void StaticalBuilder::buildEntity(const quarn::maya::MayaConversion* conversions, WorldModel* worldModel,
                                  const AttributeMap& attributes, Node* node)
{
    // "proxy" anywhere in the name, in any case, keeps a node from becoming an entity:
    // "Wall_Proxy01" is skipped. applyBody fetches proxies itself as colliders for the nodes they
    // belong to.
    if (!node || lowerCase(node->getName()).find("proxy") != std::string::npos)
        return;
    // An empty leaf is skipped, but a group without a visual of its own still becomes one entity
    // together with its children.
    if (node->getChildren().empty() && !node->getVisual())
        return;
    StaticalRefPtr entity(new Statical());
    // Has to precede applyBody and the attribute steps, which find the node through the entity.
    entity->setNode(node);
    applyBody(attributes, conversions, *entity);
    applyStaticalAttributes(attributes, *entity);
    entity->setCantCutText(getStringAttribute(attributes, "cantcuttext", GENERIC_CANNOT_TEXTS.cut));
    // Depends on the behaviour applyBody has just chosen. For a dynamic body the rocketize and
    // pull attributes are not read, and the entity keeps the texts it was constructed with.
    if (entity->getBodyBehavior() != Entity::BO_DYNAMIC) {
        entity->setCantRocketizeText(
            getStringAttribute(attributes, "cantrocketizetext", GENERIC_CANNOT_TEXTS.rocketize));
        entity->setCantPullText(getStringAttribute(attributes, "cantpulltext", GENERIC_CANNOT_TEXTS.pull));
    }
    finishNode(node, attributes);
    worldModel->addEntity(entity.get());
}

void ShadowGhostObjectBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                                           const AttributeMap&, Node* node)
{
    // No attributes are applied, so the entity keeps its constructor's settings and the node its
    // name.
    quarn::core::RefPtr<ShadowGhostObject> entity(new ShadowGhostObject());
    entity->setNode(node);
    worldModel->addEntity(entity.get());
}

void BuoyBuilder::buildEntity(const quarn::maya::MayaConversion* conversions, WorldModel* worldModel,
                              const AttributeMap& attributes, Node* node)
{
    // Unlike a statical, a buoy is still built when there is no node at all.
    if (node && lowerCase(node->getName()).find("proxy") != std::string::npos)
        return;
    quarn::core::RefPtr<Buoy> entity(new Buoy());
    entity->setNode(node);
    applyBody(attributes, conversions, *entity);
    applyEntityAttributes(*entity, attributes);
    entity->setReturnToOrigin(getBoolAttribute(attributes, "returntoorigin", false));
    entity->setBuoyId(getLongAttribute(attributes, "buoyid", -1));
    entity->setActive(getBoolAttribute(attributes, "isactive", false));
    entity->setSwinging(getBoolAttribute(attributes, "swing", false));
    entity->setRadius(static_cast<float>(getDoubleAttribute(attributes, "radius", 20.0)));
    // Sets all three texts whatever the body behaviour is, unlike the statical builder.
    cannotTexts(*entity, attributes, GENERIC_CANNOT_TEXTS);
    entity->setPoi(true);
    finishNode(node, attributes);
    worldModel->addEntity(entity.get());
}

void PellixBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                                const AttributeMap& attributes, Node* node)
{
    quarn::core::RefPtr<pellix::Pellix> entity(new pellix::Pellix());
    if (node)
        entity->setResetPosition(point(node->translationAbsolute()));
    // Just the heading is kept; pitch and roll of the placed node are not passed on.
    entity->setResetRotation(nodeHeading(node));
    worldModel->addEntity(entity.get());
    // Applied after the entity was added, so code running inside addEntity does not see this name
    // yet.
    applyName(*entity, attributes);
}

void GhormBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel, const AttributeMap&,
                               Node* node)
{
    quarn::core::RefPtr<Ghorm> entity(new Ghorm());
    // Without a node the entity keeps the reset position from its constructor, while the heading
    // below is set to zero.
    if (node)
        entity->setResetPosition(point(node->translationAbsolute()));
    entity->setResetRotation(nodeHeading(node));
    entity->setPoi(true);
    worldModel->addEntity(entity.get());
}

void BoringStoneBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                                     const AttributeMap& attributes, Node* node)
{
    static const CannotTexts TEXTS = {"It's too boring to cut this Boringstone!",
                                      "It's too boring to rocketize this Boringstone!",
                                      "It's too boring to pull this Boringstone!"};
    buildItem(new BoringStone(), worldModel, attributes, node, TEXTS);
}

void ItemBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                              const AttributeMap& attributes, Node* node)
{
    static const CannotTexts TEXTS = {"Can't cut this useful item!", "Can't rocketize this useful item!",
                                      "Can't pull this useful item!"};
    buildItem(new Item(), worldModel, attributes, node, TEXTS);
}

void TapeBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                              const AttributeMap& attributes, Node* node)
{
    static const CannotTexts TEXTS = {"Can't cut this nice tape!", "Can't rocketize this nice tape!",
                                      "Can't pull this nice tape!"};
    quarn::core::RefPtr<Tape> entity(new Tape());
    applyEntityAttributes(*entity, attributes);
    cannotTexts(*entity, attributes, TEXTS);
    const Vector position = node ? point(node->translationAbsolute()) : Vector(0.0f, 0.0f, 0.0f, 1.0f);
    entity->setPosition(position);
    entity->setInitialPosition(position);
    entity->setTrack(getStringAttribute(attributes, "track", ""));
    // A tape is identified by its name; an "id" attribute is not read. The name must therefore be
    // set before this line.
    entity->setIdString(entity->getName());
    entity->setPoi(true);
    worldModel->addEntity(entity.get());
}

void DottieBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                                const AttributeMap& attributes, Node* node)
{
    static const CannotTexts TEXTS = {"Can't cut this cute creature, it's too brutal!",
                                      "Can't rocketize this cute creature, it's too brutal!",
                                      "Can't pull this cute creature, it's too brutal!"};
    // Stays at the origin, with radius 0, when there is no node.
    Vector centre(0.0f, 0.0f, 0.0f, 1.0f);
    // The placed shape is just a marker: the centre of its bounding sphere becomes the reset
    // position and its radius the scale, so a sphere of radius 2.5 gives scale 2.5.
    const float radius = node ? node->getBoundingSphere(centre) : 0.0f;
    quarn::core::RefPtr<Dottie> entity(new Dottie());
    entity->setRange(static_cast<float>(getDoubleAttribute(attributes, "range", 15.0)));
    applyEntityAttributes(*entity, attributes);
    cannotTexts(*entity, attributes, TEXTS);
    // applyEntityAttributes has set the script to empty if the scene names none; this second read
    // puts in the default and must come after it.
    entity->setEntityScript(getStringAttribute(attributes, "script", "dottiestationary.lua"));
    entity->setResetPosition(point(centre));
    entity->setScale(radius);
    entity->setResource(getStringAttribute(attributes, "resource", "dottie"));
    entity->setPoi(true);
    worldModel->addEntity(entity.get());
}

void CrystalBuilder::buildEntity(const quarn::maya::MayaConversion* conversions, WorldModel* worldModel,
                                 const AttributeMap& attributes, Node* node)
{
    // The mesh is needed for the check at the end, so a group without a visual of its own makes no
    // crystal.
    if (!node || !node->getVisual())
        return;
    quarn::core::RefPtr<Crystal> crystal(new Crystal());
    crystal->setNode(node);
    // Named before the feedback lookup, which writes the crystal's name into its report.
    applyName(*crystal, attributes);
    applyBody(attributes, conversions, *crystal);
    applyStaticalAttributes(attributes, *crystal);

    // The defaults are empty rather than the generic refusals, because an empty cut text means
    // something here: such a crystal has its mesh checked after it is added.
    const std::string cut = getStringAttribute(attributes, "cantcuttext", "");
    const std::string rocketize = getStringAttribute(attributes, "cantrocketizetext", "");
    const std::string pull = getStringAttribute(attributes, "cantpulltext", "");
    if (settingsRegistry().getBoolValue("game.bake"))
        lookUpFeedback(crystal->getName(), cut, rocketize, pull);
    crystal->setCantCutText(cut);
    crystal->setCantRocketizeText(rocketize);
    crystal->setCantPullText(pull);

    crystal->setPerformatable(getBoolAttribute(attributes, "performatable", true));
    crystal->setCrystalId(getLongAttribute(attributes, "id", -1));
    // Zero is also the default in CutboxBuilder, so a crystal and a cut box that both lack the
    // attribute carry the same id.
    crystal->setCutBoxId(static_cast<std::uint32_t>(getLongAttribute(attributes, "cutboxid", 0)));
    crystal->setImportance(getLongAttribute(attributes, "importance", 0));

    const std::string texture = getStringAttribute(attributes, "cuttexture", "");
    if (!texture.empty()) {
        // A texture that is already registered is used as it is. Otherwise its asset must open,
        // and a failure throws before the crystal is added to the world.
        if (!quarn::assets::ResourceManager::instance().getResource(texture)) {
            quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openAsset(texture);
            if (!asset)
                throw quarn::io::FileNotFoundException(texture, QUARN_FILE, __LINE__,
                                                       "quarn::pebblewick::maya::CrystalBuilder::buildEntity");
            const kernel::AssetsComponent* assets = kernel::AssetsComponent::instance();
            // With lazy loading the upload is left for later; without it, or without an assets
            // component, the texture is loaded now.
            if (!assets || !assets->isLazyLoading())
                quarn::graphics::TextureCache::loadFromAsset(asset.get());
        }
        crystal->setCuttingEdgeTexture(texture);
    }

    finishNode(node, attributes);
    worldModel->addEntity(crystal.get());
    // Runs on the finished mesh and only warns, so a crystal with open edges stays in the world.
    // One that refuses cutting with a text needs no check.
    if (crystal->getCantCutText().empty())
        checkCrystalMesh(*crystal, *node->getVisual());
}

void BuggyBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel, const AttributeMap&,
                               Node* node)
{
    // Without a node the buggy starts unrotated at the origin.
    const Quaternion rotation = node ? node->rotationAbsolute() : Quaternion::IDENTITY;
    const Vector position = node ? point(node->translationAbsolute()) : Vector(0.0f, 0.0f, 0.0f, 1.0f);
    quarn::core::RefPtr<Buggy> entity(new Buggy(rotation, position));
    worldModel->addEntity(entity.get());
}

void CutboxBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                                const AttributeMap& attributes, Node* node)
{
    // Searches below the node as well, so a group around the box shape works too. A result also
    // proves that the node is not null, which the code below relies on.
    Visual* visual = firstVisual(node);
    if (!visual) {
        QUARN_LOG(LOG_INFO) << nodeName(node) << " has no Visual!" << std::endl;
        return;
    }
    quarn::core::RefPtr<CutBox> entity(new CutBox());
    entity->setCutBoxId(getLongAttribute(attributes, "cutboxid", 0));
    Vector minimum, maximum;
    visual->getExtent(minimum, maximum);
    // The corners are in local coordinates, and the matrix carries the placement and orientation.
    entity->setBox(quarn::math::OrientedBox(point(minimum), point(maximum), node->matrix()));
    entity->setName(getStringAttribute(attributes, "name", node->getName()));
    worldModel->addEntity(entity.get());
}

void CloudBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                               const AttributeMap& attributes, Node* node)
{
    quarn::core::RefPtr<Cloud> entity(new Cloud());
    entity->setLifetime(20.0f);
    // Values outside the limits are pulled in with a warning instead of failing the load.
    entity->setDensity(clampCount<std::int32_t>(getLongAttribute(attributes, "density", 500), 0, MAX_CLOUD_DENSITY,
                                                "density", nodeName(node)));
    entity->setScale(static_cast<float>(getDoubleAttribute(attributes, "size", 60.0)));
    const float v = static_cast<float>(getDoubleAttribute(attributes, "velocity", 20.0));
    // The same value goes into x and z, so the cloud drifts diagonally and faster than the
    // attribute says: 20 gives a speed of about 28.3.
    entity->setLinearVelocity(Vector(v, 0.0f, v, 1.0f));
    entity->setAngularVelocity(static_cast<float>(getDoubleAttribute(attributes, "angularvelocity", 0.0)));
    if (node && node->getVisual())
        entity->setVisual(node->getVisual()->asMesh());
    worldModel->addEntity(entity.get());
}

void TriggerBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                                 const AttributeMap& attributes, Node* node)
{
    quarn::core::RefPtr<ScriptTrigger> trigger(new ScriptTrigger());
    // Measures the node's visual, so it has to run before the visual is dropped further down.
    triggerVolume(*trigger, node);
    trigger->setNode(node);
    trigger->setNodeName(nodeName(node));
    applyEnabled(*trigger, attributes);
    trigger->setEvent(getStringAttribute(attributes, "event", "enter"));
    trigger->setIdString(getIdAttribute(attributes, ""));
    applyName(*trigger, attributes);
    const std::string script = scriptText(attributes, "");
    trigger->setEntityScript(script);
    for (const std::string& parameter : triggerParameters(attributes))
        trigger->addParameter(parameter);
    worldModel->addEntity(trigger.get());
    // The volume has been copied, so the shape need not be drawn. The node itself stays in the
    // scene, as the trigger still refers to it.
    if (node)
        node->setVisual(nullptr);
    // scriptText has lower-cased the name and added the extension, so "TriggerCutscene" matches as
    // well.
    if (script == "triggercutscene.lua") {
        if (trigger->getIdString().empty())
            QUARN_THROW(quarn::core::Exception, "Empty cutscene identifier");
        // Checked at load time so that a missing cutscene shows up before someone walks into the
        // trigger. The id "Intro" needs the resource "cutscenes.intro".
        const std::string resource = "cutscenes." + lowerCase(trigger->getIdString());
        if (!quarn::assets::ResourceManager::instance().getResource(resource))
            QUARN_THROW(quarn::core::Exception, "Missing cutscene script " + resource);
    }
}

void SaveMonkeyBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                                    const AttributeMap& attributes, Node* node)
{
    quarn::core::RefPtr<SaveMonkey> entity(new SaveMonkey());
    entity->setNode(node);
    applyName(*entity, attributes);
    worldModel->addEntity(entity.get());
}

void StoneBoxBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                                  const AttributeMap& attributes, Node* node)
{
    quarn::core::RefPtr<StoneBox> entity(new StoneBox());
    Vector minimum, maximum;
    localBox(node, minimum, maximum);
    // As with a trigger, the box is local and the placement is set separately below; without a
    // visual the box has no size.
    entity->setAabox(quarn::math::AxisAlignedBox(minimum.x, minimum.y, minimum.z, maximum.x, maximum.y, maximum.z));
    if (node) {
        entity->setPosition(point(node->translationAbsolute()));
        entity->setOrientation(node->rotationAbsolute());
    }
    entity->setMinScale(static_cast<float>(getDoubleAttribute(attributes, "minscale", 1.0)));
    entity->setMaxScale(static_cast<float>(getDoubleAttribute(attributes, "maxscale", 1.0)));
    entity->setPerformatable(getBoolAttribute(attributes, "performatable", true));
    entity->setStoneId(getLongAttribute(attributes, "id", -1));
    entity->setResourceId(getStringAttribute(attributes, "resourceid", "stone01"));
    // Falls back in the same order as applyName, but leaves the node's own name alone.
    entity->setName(getStringAttribute(attributes, "name", node ? node->getName() : entity->identifier().decode()));
    worldModel->addEntity(entity.get());
}

void GhormPortalBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                                     const AttributeMap& attributes, Node* node)
{
    quarn::core::RefPtr<GhormPortal> portal(new GhormPortal());
    portal->setPortalId(getLongAttribute(attributes, "id", 0));
    portal->setNextPortalId(getLongAttribute(attributes, "nextid", -1));
    triggerVolume(*portal, node);
    applyEnabled(*portal, attributes);
    // Taken as written: the name does not go through scriptText, so it needs its extension in the
    // scene.
    portal->setEntityScript(getStringAttribute(attributes, "script", "ghormportaltrigger.lua"));
    // The node has served as a template for the volume and leaves the scene graph. This must
    // follow triggerVolume, which needs the parent for the absolute transform.
    removeFromParent(node);
    worldModel->addEntity(portal.get());
}

void VegetationBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                                    const AttributeMap& attributes, Node* node)
{
    static const CannotTexts TEXTS = {"Can't cut this beautiful plant!", "Can't rocketize this beautiful plant!",
                                      "Can't pull this beautiful plant!"};
    // The common entity attributes are not applied here, so "hidden", "material" or "name" on such
    // a node have no effect.
    quarn::core::RefPtr<Vegetation> entity(new Vegetation());
    entity->setAmountFactor(static_cast<float>(getDoubleAttribute(attributes, "amountfactor", 1.0)));
    entity->setScaleFactor(static_cast<float>(getDoubleAttribute(attributes, "scalefactor", 1.0)));
    entity->setScript(getStringAttribute(attributes, "script", "stampstones.lua"));
    entity->setEmitterNode(node);
    cannotTexts(*entity, attributes, TEXTS);
    worldModel->addEntity(entity.get());
}

namespace {

// Cuts at the last dot, so "dust.tga" becomes "dust" and "a.b.png" becomes "a.b". A name without a
// dot comes back unchanged.
std::string withoutExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

void ParticleSystemBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                                        const AttributeMap& attributes, Node* node)
{
    quarn::core::RefPtr<ParticleSystem> entity(new ParticleSystem());
    if (node)
        entity->setPosition(point(node->translationAbsolute()));
    // Resource names use dots as separators, so a file extension would read as one more level:
    // "dust.tga" has to become "textures.particles.dust".
    entity->setTexture("textures.particles." + withoutExtension(getStringAttribute(attributes, "texture", "")));
    entity->setInitScript("scripts.particles." + withoutExtension(getStringAttribute(attributes, "script", "")));
    const std::string name = getStringAttribute(attributes, "name", nodeName(node));
    entity->setName(name);
    // This is the node the particle system itself has, if any; the Maya node is not handed to it
    // and is not renamed.
    if (entity->getNode())
        entity->getNode()->setName(name);
    worldModel->addEntity(entity.get());
}

void CameraBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel, const AttributeMap&,
                                Node* node)
{
    quarn::core::RefPtr<CutSceneCamera> entity(new CutSceneCamera());
    // For a null node or one that is not a camera, the entity is still added, but without camera
    // and name.
    if (auto* camera = dynamic_cast<quarn::objects::Camera*>(node)) {
        // Removing the camera from its parent may drop the last other reference, so this one keeps
        // it alive until the entity has it.
        const quarn::objects::NodeRefPtr held(camera);
        // Both absolute values are read before either is written, since they become the local
        // transform once the parent is gone. Under an unrotated parent at (10, 0, 0), a camera at
        // (0, 2, 0) is set to (10, 2, 0).
        const Vector translation = point(camera->translationAbsolute());
        const Quaternion rotation = camera->rotationAbsolute();
        camera->setTranslation(translation);
        camera->setRotation(rotation);
        if (Node* parent = camera->getParent()) {
            // Controllers on the parent would be lost to the camera with the removal, so they are
            // copied over. One the camera already has is not added twice.
            for (const auto& controller : parent->getControllers()) {
                const auto& own = camera->getControllers();
                if (std::find(own.begin(), own.end(), controller) == own.end())
                    camera->addController(controller);
            }
            parent->removeChild(camera);
        }
        entity->setCamera(camera);
        entity->setName(camera->getName());
    }
    worldModel->addEntity(entity.get());
}

void SavePointBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                                   const AttributeMap& attributes, Node* node)
{
    // The variable hides the helper function point inside this method.
    quarn::core::RefPtr<SavePoint> point(new SavePoint());
    point->setSavePointId(getLongAttribute(attributes, "id", 0));
    point->setTriggerEnabled(getBoolAttribute(attributes, "enabled", true));
    point->setName(getStringAttribute(attributes, "name", nodeName(node)));
    // Needs the node's parent and must stay ahead of removeFromParent.
    triggerVolume(*point, node);
    point->setPersistent(getBoolAttribute(attributes, "persistent", false));
    removeFromParent(node);
    worldModel->addEntity(point.get());
}

void DottieHoleBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                                    const AttributeMap& attributes, Node* node)
{
    quarn::core::RefPtr<DottieHole> hole(new DottieHole());
    hole->setDottieHoleId(getLongAttribute(attributes, "id", -1));
    triggerVolume(*hole, node);
    removeFromParent(node);
    worldModel->addEntity(hole.get());
}

void DottieSpawnBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                                     const AttributeMap& attributes, Node* node)
{
    quarn::core::RefPtr<dottie::DottieSpawn> spawn(new dottie::DottieSpawn());
    triggerVolume(*spawn, node);
    const double interval = getDoubleAttribute(attributes, "spawninterval", 5.0);
    // The lower limit keeps a zero or negative interval from the scene out of the spawner, and a
    // NaN also ends up there.
    spawn->setSpawnInterval(static_cast<float>(
        clampCount<double>(interval, MIN_SPAWN_INTERVAL, 1e9, "spawninterval", nodeName(node))));
    removeFromParent(node);
    worldModel->addEntity(spawn.get());
}

void WaypointBuilder::buildEntity(const quarn::maya::MayaConversion*, WorldModel* worldModel,
                                  const AttributeMap& attributes, Node* node)
{
    quarn::core::RefPtr<Waypoint> waypoint(new Waypoint());
    // Taken while the node still has its parent and its visual; both are removed further down.
    triggerVolume(*waypoint, node);
    removeFromParent(node);
    applyEnabled(*waypoint, attributes);
    waypoint->setIdString(getStringAttribute(attributes, "id", ""));
    waypoint->setEvent(getStringAttribute(attributes, "event", "enter"));
    // The waypoint was not given the Maya node, so without a "name" attribute the fallback comes
    // from the waypoint's own node or identifier.
    applyName(*waypoint, attributes);
    waypoint->setEntityScript(scriptText(attributes, "triggerdottiedie.lua"));
    for (const std::string& parameter : triggerParameters(attributes))
        waypoint->addParameter(parameter);
    if (node)
        node->setVisual(nullptr);
    worldModel->addEntity(waypoint.get());
}

// ---- ropes ----

void RopeBuilder::buildEntity(const quarn::maya::MayaConversion* conversions, WorldModel* worldModel,
                              const AttributeMap& attributes, Node* node)
{
    const std::string name1 = getStringAttribute(attributes, "anchor1", "");
    const std::string name2 = getStringAttribute(attributes, "anchor2", "");
    // An empty name means that this end hangs on no entity, which is allowed. Just a name that is
    // given but not found makes the rope wait.
    Entity* e1 = name1.empty() ? nullptr : worldModel->getEntityByName(name1);
    Entity* e2 = name2.empty() ? nullptr : worldModel->getEntityByName(name2);
    const bool missing1 = !name1.empty() && !e1;
    const bool missing2 = !name2.empty() && !e2;
    if (missing1 || missing2) {
        // The delayed build gets what it needs to call this method again once the awaited entities
        // exist; the anchors are then looked up afresh. This call creates no rope.
        DelayedBuilderRefPtr delayed(new DelayedBuilder(this, conversions, worldModel, attributes, node));
        if (missing1)
            delayed->addAwaitedName(name1);
        if (missing2)
            delayed->addAwaitedName(name2);
        // The awaited names are filled in before registration, so that entityAdded cannot meet an
        // incomplete list.
        worldModel->addListener(delayed.get());
        // Keeps the build reachable until the load ends, so that dropWaiting can report and cancel
        // it.
        m_waiting.push_back(delayed);
        return;
    }

    Vector minimum, maximum;
    localBox(node, minimum, maximum);
    const Quaternion rotation = node ? node->getRotation() : Quaternion::IDENTITY;
    const Vector translation = node ? node->translationAbsolute() : Vector();
    // The rope runs along the diagonal of the node's box, from its minimum to its maximum corner.
    Vector p1 = rotation.rotate(minimum) + translation;
    Vector p2 = rotation.rotate(maximum) + translation;
    // p1 becomes the higher end, so "anchor1" holds the top whichever way the box was modelled.
    // Heights 1 and 4 are swapped to 4 and 1.
    if (p2.y > p1.y)
        std::swap(p1, p2);

    // Converts a world point into the anchor's frame, so that the attachment moves with the
    // anchor. For an unrotated anchor at (2, 5, 0), the point (2, 4, 1) becomes (0, -1, 1).
    // Without an anchor, or one without a node, the point stays in world coordinates.
    const auto localOrigin = [](Entity* anchor, const Vector& p) {
        Node* anchorNode = anchor ? anchor->getNode() : nullptr;
        if (!anchorNode)
            return point(p);
        const Quaternion q = anchorNode->rotationAbsolute();
        const float norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        // The conjugate is the inverse just for unit length, hence the division by the squared
        // length: (0, 0, 0, 2) has 4 and gives w = 0.5. A zero quaternion is left undivided.
        Quaternion inverse = q.conjugate();
        if (norm != 0.0f)
            inverse = Quaternion(inverse.x / norm, inverse.y / norm, inverse.z / norm, inverse.w / norm);
        return point(inverse.rotate(p - anchorNode->translationAbsolute()));
    };

    RopeRefPtr rope(new Rope());
    rope->setConnection1(e1, localOrigin(e1, p1));
    rope->setConnection2(e2, localOrigin(e2, p2));
    rope->setSegments(clampCount<std::int32_t>(getLongAttribute(attributes, "segments", 5), MIN_ROPE_SEGMENTS,
                                               MAX_ROPE_SEGMENTS, "segments", nodeName(node)));
    rope->setName(nodeName(node));
    if (rope->getNode())
        rope->getNode()->setName(nodeName(node));
    worldModel->addEntity(rope.get());
    // Asked for after addEntity, and used as the default so that a rope without a "mass" attribute
    // keeps the mass it has. A value near zero is not usable, and 3 takes its place.
    const float elementMass = rope->elementMass();
    const double defaultMass = elementMass > 0.00001f ? elementMass : 3.0;
    rope->setMass(static_cast<float>(getDoubleAttribute(attributes, "mass", defaultMass)));
    // An existing joint means the rope was already built with the earlier mass, so it is taken
    // down and built again with the new one.
    if (rope->getJoint()) {
        rope->tearDown();
        rope->build();
    }
}

// Ends the waiting when a load is over and returns how many ropes were given up; with nothing
// waiting it returns 0.
std::size_t RopeBuilder::dropWaiting()
{
    std::size_t dropped = 0;
    for (const DelayedBuilderRefPtr& delayed : m_waiting) {
        // Builds that already ran, or were cancelled, are neither reported nor counted, but the
        // clear at the end lets go of them too.
        if (delayed->isDone())
            continue;
        // Joins the names with quotes and commas, giving for instance 'post', 'hook'.
        std::string names;
        for (const std::string& name : delayed->getAwaitedNames())
            names += (names.empty() ? "'" : ", '") + name + "'";
        QUARN_LOG(LOG_WARNING) << "ZZZZ: Rope '" << nodeName(delayed->getNode()) << "' not built: no entity "
                               << names << " to hang on" << std::endl;
        // Comes after the message, which still reads the node and names from the delayed build. It
        // also takes the build off the world's listeners, so it must not be left out before the
        // list is cleared.
        delayed->cancel();
        ++dropped;
    }
    m_waiting.clear();
    return dropped;
}

} // namespace quarn::pebblewick::maya
