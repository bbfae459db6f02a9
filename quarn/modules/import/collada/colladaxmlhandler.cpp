/*
 * Wires up the handler tree that reads a COLLADA document. Each library section gets a plain
 * handler under the root, and the handler doing the work sits below it and fills one of this
 * object's maps. The visual-scene handler then looks references up in those maps and attaches
 * finished nodes to the target. acceptDocument decides from the root element whether a document is
 * one for this tree.
 */
#include "quarn/modules/import/collada/colladaxmlhandler.h"

#include "quarn/graphics/shader.h"
#include "quarn/modules/import/collada/colladageometryhandler.h"
#include "quarn/modules/import/collada/colladascenehandlers.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/objects/mesh.h"

namespace quarn::import::collada {

using Handler = quarn::io::XMLHandler::ElementHandler;

ColladaXMLHandler::ColladaXMLHandler(quarn::objects::Node& target)
{
    Handler* root = &getRootHandler();
    m_assetHandler = Handler::addHandler(new AssetHandler, root, "asset");
    Handler::addHandler(new CameraHandler(m_cameras), Handler::addHandler(new Handler, root, "library_cameras"),
                        "camera");
    Handler::addHandler(new EffectHandler(m_effects), Handler::addHandler(new Handler, root, "library_effects"),
                        "effect");
    Handler::addHandler(new LightHandler(m_lights), Handler::addHandler(new Handler, root, "library_lights"), "light");
    Handler::addHandler(new MaterialHandler(m_materials),
                        Handler::addHandler(new Handler, root, "library_materials"), "material");
    Handler::addHandler(new GeometryHandler(m_geometries),
                        Handler::addHandler(new Handler, root, "library_geometries"), "geometry");
    // The node handlers below look up several libraries, so this one gets the whole object, while
    // the library handlers get just the map they fill.
    Handler::addHandler(new VisualSceneHandler(target, *this),
                        Handler::addHandler(new Handler, root, "library_visual_scenes"), "visual_scene");
    // Physics is not imported: empty handlers hide these subtrees whole.
    Handler::addHandler(new Handler, root, "library_physics_materials");
    Handler::addHandler(new Handler, root, "library_physics_models");
    Handler::addHandler(new Handler, root, "library_physics_scenes");
}

ColladaXMLHandler::~ColladaXMLHandler() = default;

bool ColladaXMLHandler::acceptDocument(const quarn::io::XMLDocument& document)
{
    quarn::io::XMLElementRefPtr root = document.getRootElement();
    if (!root || root->getName() != "COLLADA")
        return false;
    // Text and comments are child nodes too, so a root holding nothing else counts as empty and is
    // refused.
    for (const quarn::io::XMLNodeRefPtr& child : root->getChildren())
        if (dynamic_cast<const quarn::io::XMLElement*>(child.get()))
            return true;
    return false;
}

} // namespace quarn::import::collada
