#pragma once

#include <map>
#include <string>

#include "quarn/core/refptr.h"
#include "quarn/serialize/xmlhandler.h"

namespace quarn::graphics {
class Shader;
}
namespace quarn::objects {
class Camera;
class Light;
class Mesh;
class Node;
} // namespace quarn::objects

namespace quarn::import::collada {

// Walks a COLLADA document with a tree of small element handlers, one per
// element kind, that fill the libraries and attach the visual scenes' nodes
// to the target. References are resolved as their elements are met, against
// what the libraries hold at that moment: a document must define what it
// references before it references it.
class ColladaXMLHandler : public quarn::io::XMLHandler
{
public:
    template <class T> using Library = std::map<std::string, quarn::core::RefPtr<T>>;
    using GeometryLibrary = Library<quarn::objects::Mesh>;
    using CameraLibrary = Library<quarn::objects::Camera>;
    using LightLibrary = Library<quarn::objects::Light>;
    using EffectLibrary = Library<quarn::graphics::Shader>;
    // Material id to the id of the effect it instantiates.
    using MaterialLibrary = std::map<std::string, std::string>;

    class GeometryHandler;
    class AssetHandler;
    class CameraHandler;
    class LightHandler;
    class EffectHandler;
    class MaterialHandler;
    class VisualSceneHandler;

    // The scene's nodes are attached to the target, which must outlive the
    // handler.
    explicit ColladaXMLHandler(quarn::objects::Node& target);
    ~ColladaXMLHandler() override;

    GeometryLibrary& getGeometries() { return m_geometries; }
    CameraLibrary& getCameras() { return m_cameras; }
    LightLibrary& getLights() { return m_lights; }
    EffectLibrary& getEffects() { return m_effects; }
    MaterialLibrary& getMaterials() { return m_materials; }

    // A local url ("#id") without its first character, whatever that is.
    static std::string localId(const std::string& url) { return url.empty() ? url : url.substr(1); }

protected:
    // Only a COLLADA root with content.
    bool acceptDocument(const quarn::io::XMLDocument& document) override;

private:
    // Declared before the handler tree, whose handlers point into them.
    GeometryLibrary m_geometries;
    CameraLibrary m_cameras;
    LightLibrary m_lights;
    EffectLibrary m_effects;
    MaterialLibrary m_materials;
    AssetHandler* m_assetHandler = nullptr;
};

} // namespace quarn::import::collada
