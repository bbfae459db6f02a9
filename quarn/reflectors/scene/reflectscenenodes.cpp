/*
 * Registers two concrete node types, Infinitude and SpriteNode, each with a default constructor
 * and one that takes its main input directly.
 */
#include <string>

#include "quarn/objects/camera.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/scene/scenereflectors.h"
#include "quarn/scene/infinitude.h"
#include "quarn/scene/spritenode.h"

namespace quarn::scenereflectors {

using quarn::scene::Infinitude;
using quarn::scene::SpriteNode;

quarn::reflect::Type* reflectInfinitude()
{
    // A camera can be given at construction or later through the property, which suits objects
    // made with the default constructor.
    return quarn::reflect::Reflector<Infinitude>("quarn::scene::Infinitude")
        .base<quarn::objects::Node>()
        .constructor<>()
        .constructor<quarn::objects::Camera*>({"parameter1"})
        .property("camera", &Infinitude::getCamera, &Infinitude::setCamera)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectSpriteNode()
{
    // Constructors have no member name to list, so the annotation refers to them by the
    // CONSTRUCTORS constant, next to loadImage by name.
    return quarn::reflect::Reflector<SpriteNode>("quarn::scene::SpriteNode")
        .base<quarn::objects::Node>()
        .constructor<>()
        .constructor<const std::string&>({"parameter1"})
        .method("loadImage", &SpriteNode::loadImage)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths(
            {quarn::reflect::ScriptAccessAnnotation::CONSTRUCTORS, "loadImage"}))
        .refPtr()
        .type();
}

} // namespace quarn::scenereflectors
