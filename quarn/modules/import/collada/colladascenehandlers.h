#pragma once

#include <string>

#include "quarn/math/vector.h"
#include "quarn/modules/import/collada/colladaxmlhandler.h"

namespace quarn::import::collada {

// Reads up_axis; coordinates are taken as they stand whatever it says.
class ColladaXMLHandler::AssetHandler : public quarn::io::XMLHandler::ElementHandler
{
public:
    AssetHandler();

    void readUpAxis(const quarn::io::XMLElement& element);
    const std::string& getUpAxis() const { return m_upAxis; }

private:
    std::string m_upAxis;
};

// Perspective cameras; the current one is held until the next camera element,
// so one whose id was taken is read into and then dropped.
class ColladaXMLHandler::CameraHandler : public quarn::io::XMLHandler::ElementHandler
{
public:
    explicit CameraHandler(CameraLibrary& library);

    void handleElement(const quarn::io::XMLElement& element) override;
    void readYFov(const quarn::io::XMLElement& element);
    void readZNear(const quarn::io::XMLElement& element);
    void readZFar(const quarn::io::XMLElement& element);

private:
    CameraLibrary& m_library;
    quarn::core::RefPtr<quarn::objects::Camera> m_camera;
};

// Point lights' colours; other kinds keep a default light.
class ColladaXMLHandler::LightHandler : public quarn::io::XMLHandler::ElementHandler
{
public:
    explicit LightHandler(LightLibrary& library);

    void handleElement(const quarn::io::XMLElement& element) override;
    void readColor(const quarn::io::XMLElement& element);

private:
    LightLibrary& m_library;
    quarn::core::RefPtr<quarn::objects::Light> m_light;
};

// A Shader per effect, with the diffuse colour of a phong technique.
class ColladaXMLHandler::EffectHandler : public quarn::io::XMLHandler::ElementHandler
{
public:
    explicit EffectHandler(EffectLibrary& library);

    void handleElement(const quarn::io::XMLElement& element) override;
    void endElement() override;
    void readDiffuse(const quarn::io::XMLElement& element);

private:
    EffectLibrary& m_library;
    quarn::core::RefPtr<quarn::graphics::Shader> m_shader;
    std::string m_id;
};

// Materials name their effect. The effect id carries over to a following
// material without instance_effect.
class ColladaXMLHandler::MaterialHandler : public quarn::io::XMLHandler::ElementHandler
{
public:
    explicit MaterialHandler(MaterialLibrary& library);

    void handleElement(const quarn::io::XMLElement& element) override;
    void endElement() override;
    void readInstanceEffect(const quarn::io::XMLElement& element);

private:
    MaterialLibrary& m_library;
    std::string m_id;
    std::string m_effectId;
};

class ColladaXMLHandler::VisualSceneHandler : public quarn::io::XMLHandler::ElementHandler
{
public:
    class NodeHandler;

    VisualSceneHandler(quarn::objects::Node& target, ColladaXMLHandler& libraries);
};

// Every node that instances something becomes one child of the target,
// named, moved and turned as the node says. A node inside a node is no node
// of its own: what it holds acts on the enclosing node.
class ColladaXMLHandler::VisualSceneHandler::NodeHandler : public quarn::io::XMLHandler::ElementHandler
{
public:
    NodeHandler(quarn::objects::Node& target, ColladaXMLHandler& libraries);
    ~NodeHandler() override;

    void handleElement(const quarn::io::XMLElement& element) override;
    void endElement() override;

    void readInstanceGeometry(const quarn::io::XMLElement& element);
    void readInstanceMaterial(const quarn::io::XMLElement& element);
    void readInstanceCamera(const quarn::io::XMLElement& element);
    void readInstanceLight(const quarn::io::XMLElement& element);
    void readTranslate(const quarn::io::XMLElement& element);
    void readRotate(const quarn::io::XMLElement& element);

private:
    void reset();

    quarn::objects::Node& m_target;
    ColladaXMLHandler& m_libraries;
    quarn::core::RefPtr<quarn::objects::Node> m_node;
    std::string m_name;
    quarn::math::Vector m_translation;
    // Axis x, y, z and the angle in degrees of the X, Y and Z slots.
    float m_rotations[3][4];
};

} // namespace quarn::import::collada
