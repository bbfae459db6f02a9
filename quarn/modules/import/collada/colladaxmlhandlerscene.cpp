/*
 * Reads the asset, camera, light, effect, material and visual-scene parts of a document. The
 * library handlers create an object or a link when an element starts, let child elements fill it
 * in, and store it under its id. NodeHandler looks those ids up, gathers a node's name, position
 * and turns, and attaches the result to the target when the node ends. An id has to be in its
 * library before a node refers to it, otherwise the lookup throws.
 */
#include <cmath>

#include "quarn/graphics/color.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/renderstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/modules/import/collada/colladascenehandlers.h"
#include "quarn/modules/import/collada/colladatext.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/objects/mesh.h"

namespace quarn::import::collada {

using quarn::io::XMLElement;
using Handler = quarn::io::XMLHandler::ElementHandler;
using InvalidElement = quarn::io::XMLHandler::ElementHandler::InvalidElementException;
using NodeHandler = ColladaXMLHandler::VisualSceneHandler::NodeHandler;

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292f;

// Calls the owner's member function for elements of this name below the parent. The wrapper is
// returned so that more handlers can hang beneath it, as instance_material does under
// instance_geometry.
template <class OwnerT>
Handler* wrap(OwnerT* owner, void (OwnerT::*member)(const XMLElement&), Handler* parent, const char* name)
{
    return Handler::addHandler(new quarn::io::XMLHandler::HandlerWrapper<OwnerT>(owner, member), parent, name);
}

// A plain handler under each name of the path, the last one returned.
Handler* path(Handler* parent, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        parent = Handler::addHandler(new Handler, parent, name);
    return parent;
}

// Gives 0 when the text does not start with a number.
float floatOf(const XMLElement& element)
{
    float value = 0.0f;
    NumberReader(element.getText()).next(value);
    return value;
}

// Up to `count` floats over the given start values, stopping at the first
// text that is no number.
quarn::graphics::Color colorOf(const XMLElement& element, int count)
{
    // Components that are not read keep opaque black: "0.5 0.2" gives 0.5, 0.2, 0 and alpha 1. A
    // count of 3 never touches alpha, even if the text has a fourth number.
    float rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    NumberReader reader(element.getText());
    for (int c = 0; c < count && reader.next(rgba[c]); ++c) {
    }
    return quarn::graphics::Color(rgba);
}

struct Quaternion
{
    float x, y, z, w;
};

// The product a * b, which as a rotation turns by b first and then by a. The order of the
// arguments matters.
Quaternion hamilton(const Quaternion& a, const Quaternion& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

} // namespace

// ---- asset

ColladaXMLHandler::AssetHandler::AssetHandler() { wrap(this, &AssetHandler::readUpAxis, this, "up_axis"); }

void ColladaXMLHandler::AssetHandler::readUpAxis(const XMLElement& element) { m_upAxis = element.getText(); }

// ---- cameras

ColladaXMLHandler::CameraHandler::CameraHandler(CameraLibrary& library) : m_library(library)
{
    Handler* perspective = path(this, {"optics", "technique_common", "perspective"});
    wrap(this, &CameraHandler::readYFov, perspective, "yfov");
    wrap(this, &CameraHandler::readZNear, perspective, "znear");
    wrap(this, &CameraHandler::readZFar, perspective, "zfar");
}

void ColladaXMLHandler::CameraHandler::handleElement(const XMLElement& element)
{
    const std::string id = getRequiredAttribute(element, "id");
    m_camera = new quarn::objects::Camera;
    // The library shares this object, so the field of view and the planes read from later child
    // elements reach the stored camera too.
    m_library.emplace(id, m_camera);
}

void ColladaXMLHandler::CameraHandler::readYFov(const XMLElement& element)
{
    // The document gives degrees and the camera gets radians: 45 becomes about 0.785.
    m_camera->setFov(floatOf(element) * DEGREES_TO_RADIANS);
}

void ColladaXMLHandler::CameraHandler::readZNear(const XMLElement& element)
{
    m_camera->setNearPlane(floatOf(element));
}

void ColladaXMLHandler::CameraHandler::readZFar(const XMLElement& element) { m_camera->setFarPlane(floatOf(element)); }

// ---- lights

ColladaXMLHandler::LightHandler::LightHandler(LightLibrary& library) : m_library(library)
{
    wrap(this, &LightHandler::readColor, path(this, {"technique_common", "point"}), "color");
}

void ColladaXMLHandler::LightHandler::handleElement(const XMLElement& element)
{
    const std::string id = getRequiredAttribute(element, "id");
    m_light = new quarn::objects::Light;
    // As with cameras, the first light under an id stays in the library, and the colour of a later
    // one goes to an object no lookup finds.
    m_library.emplace(id, m_light);
}

void ColladaXMLHandler::LightHandler::readColor(const XMLElement& element)
{
    m_light->setDiffuseColor(colorOf(element, 3));
}

// ---- effects

ColladaXMLHandler::EffectHandler::EffectHandler(EffectLibrary& library) : m_library(library)
{
    wrap(this, &EffectHandler::readDiffuse, path(this, {"technique", "phong"}), "diffuse");
}

void ColladaXMLHandler::EffectHandler::handleElement(const XMLElement& element)
{
    m_id = getRequiredAttribute(element, "id");
    m_shader = new quarn::graphics::Shader;
}

// Stored only at the end of the element, and an id already in the library keeps its first shader.
void ColladaXMLHandler::EffectHandler::endElement() { m_library.emplace(m_id, m_shader); }

void ColladaXMLHandler::EffectHandler::readDiffuse(const XMLElement& element)
{
    const quarn::io::XMLElementRefPtr color = getRequiredChild(element, "color");
    quarn::core::RefPtr<quarn::graphics::MaterialState> material(
        quarn::graphics::Display::instance().createMaterialState());
    // Reads alpha as well, unlike a light's colour; with only three numbers it stays 1. An effect
    // whose diffuse is never read keeps a shader without this material state.
    material->setDiffuse(colorOf(*color, 4));
    m_shader->setRenderStateSlot(material.get(), quarn::graphics::RenderState::ID_MATERIAL);
}

// ---- materials

ColladaXMLHandler::MaterialHandler::MaterialHandler(MaterialLibrary& library) : m_library(library)
{
    wrap(this, &MaterialHandler::readInstanceEffect, this, "instance_effect");
}

void ColladaXMLHandler::MaterialHandler::handleElement(const XMLElement& element)
{
    m_id = getRequiredAttribute(element, "id");
}

// Waits for the end because the effect id comes from a child element. Whether that effect exists
// is checked only when a node uses the material.
void ColladaXMLHandler::MaterialHandler::endElement() { m_library.emplace(m_id, m_effectId); }

void ColladaXMLHandler::MaterialHandler::readInstanceEffect(const XMLElement& element)
{
    m_effectId = localId(getRequiredAttribute(element, "url"));
}

// ---- visual scenes

ColladaXMLHandler::VisualSceneHandler::VisualSceneHandler(quarn::objects::Node& target, ColladaXMLHandler& libraries)
{
    addHandler(new NodeHandler(target, libraries), this, "node");
}

NodeHandler::NodeHandler(quarn::objects::Node& target, ColladaXMLHandler& libraries)
    : m_target(target), m_libraries(libraries)
{
    Handler* geometry = wrap(this, &NodeHandler::readInstanceGeometry, this, "instance_geometry");
    wrap(this, &NodeHandler::readInstanceMaterial, path(geometry, {"bind_material", "technique_common"}),
         "instance_material");
    wrap(this, &NodeHandler::readInstanceCamera, this, "instance_camera");
    wrap(this, &NodeHandler::readInstanceLight, this, "instance_light");
    wrap(this, &NodeHandler::readTranslate, this, "translate");
    wrap(this, &NodeHandler::readRotate, this, "rotate");
    // m_rotations is a plain array without an initialiser, so the first node needs this as much as
    // later ones do.
    reset();
}

NodeHandler::~NodeHandler() = default;

// Returns to the state of a node that says nothing: no object, no name, the origin, and the X, Y
// and Z axes with an angle of 0. A rotate element that is missing therefore turns nothing.
void NodeHandler::reset()
{
    m_node = nullptr;
    m_name.clear();
    m_translation = quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    for (int slot = 0; slot < 3; ++slot) {
        for (int c = 0; c < 3; ++c)
            m_rotations[slot][c] = slot == c ? 1.0f : 0.0f;
        m_rotations[slot][3] = 0.0f;
    }
}

void NodeHandler::handleElement(const XMLElement& element) { m_name = element.getAttribute("name"); }

void NodeHandler::readInstanceGeometry(const XMLElement& element)
{
    const std::string id = localId(getRequiredAttribute(element, "url"));
    auto found = m_libraries.getGeometries().find(id);
    if (found == m_libraries.getGeometries().end())
        throw InvalidElement(element, "Mesh '" + id + "' does not exist!");
    // A node holds one object. Another instance element in the same node replaces m_node, so the
    // last one is what endElement attaches.
    m_node = new quarn::objects::Node;
    m_node->setVisual(found->second.get());
}

void NodeHandler::readInstanceMaterial(const XMLElement& element)
{
    const std::string id = localId(getRequiredAttribute(element, "target"));
    // Goes in two steps, from the target to the material's effect id and from there to the shader.
    // Both must be found, even when there is no visual to put the shader on. The shader is set on
    // the visual as a whole.
    auto material = m_libraries.getMaterials().find(id);
    if (material == m_libraries.getMaterials().end())
        throw InvalidElement(element, "Material '" + id + "' not found!");
    auto effect = m_libraries.getEffects().find(material->second);
    if (effect == m_libraries.getEffects().end())
        throw InvalidElement(element, "Effect '" + material->second + "' not found!");
    if (m_node && m_node->getVisual())
        m_node->getVisual()->setMaterial(effect->second.get());
}

void NodeHandler::readInstanceCamera(const XMLElement& element)
{
    const std::string id = localId(getRequiredAttribute(element, "url"));
    auto found = m_libraries.getCameras().find(id);
    if (found == m_libraries.getCameras().end())
        throw InvalidElement(element, "Camera '" + id + "' does not exist!");
    // Each use needs a copy of its own, because endElement names, moves and turns m_node. Without
    // it, a second node using this camera would change the first.
    m_node = found->second->clone();
}

void NodeHandler::readInstanceLight(const XMLElement& element)
{
    const std::string id = localId(getRequiredAttribute(element, "url"));
    auto found = m_libraries.getLights().find(id);
    if (found == m_libraries.getLights().end())
        throw InvalidElement(element, "Light '" + id + "' does not exist!");
    m_node = found->second->clone();
}

// "x y z": one character is skipped after x and after y.
void NodeHandler::readTranslate(const XMLElement& element)
{
    const std::string text = element.getText();
    NumberReader reader(text);
    // A number that cannot be read leaves its component at the value it had, which is 0 after
    // reset.
    float* components[3] = {&m_translation.x, &m_translation.y, &m_translation.z};
    for (int c = 0; c < 3; ++c) {
        float value = 0.0f;
        if (reader.next(value))
            *components[c] = value;
        // The skipped character may be a space or a comma, so both "1 2 3" and "1,2,3" give 1, 2
        // and 3.
        if (c < 2)
            reader.skip();
    }
}

void NodeHandler::readRotate(const XMLElement& element)
{
    const std::string sid = getRequiredAttribute(element, "sid");
    // The sid picks the slot, so the order of the rotate elements in the document does not matter,
    // and a repeated sid overwrites the numbers before it.
    int slot = -1;
    if (sid == "rotateX")
        slot = 0;
    else if (sid == "rotateY")
        slot = 1;
    else if (sid == "rotateZ")
        slot = 2;
    else
        throw InvalidElement(element, "Missing rotation axis!");
    // The four numbers are the axis and then the angle: "0 0 1 90" is a quarter turn about Z.
    // Numbers left out keep what the slot held.
    NumberReader reader(element.getText());
    for (int c = 0; c < 4 && reader.next(m_rotations[slot][c]); ++c) {
    }
}

void NodeHandler::endElement()
{
    // A node that instanced nothing is not attached, and its name and transform are dropped by the
    // reset below.
    if (m_node) {
        if (!m_name.empty())
            m_node->setName(m_name);
        m_node->setTranslationXYZ(m_translation.x, m_translation.y, m_translation.z);
        Quaternion q{0.0f, 0.0f, 0.0f, 1.0f};
        // Each turn is multiplied in from the left, so the X slot acts first, then Y, then Z.
        for (const float* slot : m_rotations) {
            const float length = std::sqrt(slot[0] * slot[0] + slot[1] * slot[1] + slot[2] * slot[2]);
            Quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
            // An axis of almost no length has no direction and would divide by nearly 0, so it
            // counts as no turn. Other axes need not have length 1: for "0 0 2 90", s is 0.7071 /
            // 2, which gives z = 0.7071 and w = 0.7071, a unit quaternion.
            if (length >= 1e-5f) {
                const float h = slot[3] * DEGREES_TO_RADIANS * 0.5f;
                const float s = std::sin(h) / length;
                rotation = {slot[0] * s, slot[1] * s, slot[2] * s, std::cos(h)};
            }
            q = hamilton(rotation, q);
        }
        m_node->setRotationXYZW(q.x, q.y, q.z, q.w);
        m_target.addChild(m_node.get());
    }
    // Comes after addChild because it drops this handler's reference to the node, and it runs
    // without a node too, so that nothing leaks into the next one.
    reset();
}

} // namespace quarn::import::collada
