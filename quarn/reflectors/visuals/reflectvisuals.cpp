/*
 * Registers the ready-made visuals, such as text, quads and sky boxes, and drives all
 * registrations of the visuals module. reflectVisuals is the entry point and runs the functions
 * for single visuals first, then the mesh tools, seeders, crowds and mesh serializers. Most of the
 * types derive from Visual directly and end with refPtr(), which marks them for handling through
 * counted pointers.
 */
#include "quarn/graphics/primitivetypecontainer.h"
#include "quarn/math/vector.h"
#include "quarn/objects/box.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registercontainertype.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/visuals/visualsreflectors.h"
#include "quarn/visuals/immediatemodevisual.h"
#include "quarn/visuals/quad.h"
#include "quarn/visuals/skybox.h"
#include "quarn/visuals/statgraph.h"
#include "quarn/visuals/text.h"
#include "quarn/visuals/torus.h"

namespace quarn::visualsreflectors {

using quarn::objects::Visual;
using quarn::reflect::Reflector;
using namespace quarn::visuals;

quarn::reflect::Type* reflectText()
{
    Reflector<Text> reflector("quarn::visuals::Text");
    reflector.base<Visual>().constructor<>();
    // Alignment is described before the "alignment" property that uses it, and each name is paired
    // with its value.
    reflector.enumeration<Text::Alignment>("quarn::visuals::Text::Alignment",
        {{"CENTER", Text::CENTER}, {"LEFT", Text::LEFT}, {"RIGHT", Text::RIGHT}});
    reflector.property("text", &Text::getText, &Text::setText)
        .property("font", &Text::getFont, &Text::setFont)
        .property("color", &Text::getColor, &Text::setColor)
        .property("alignment", &Text::getAlignment, &Text::setAlignment)
        .property("spacing", &Text::getSpacing, &Text::setSpacing)
        .refPtr();
    return reflector.type();
}

quarn::reflect::Type* reflectStatGraph()
{
    return Reflector<StatGraph>("quarn::visuals::StatGraph")
        .base<Visual>()
        .constructor<>()
        .property("width", &StatGraph::getWidth, &StatGraph::setWidth)
        .property("height", &StatGraph::getHeight, &StatGraph::setHeight)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectSkyBox()
{
    // The base is Box, not Visual directly. loadTextures is annotated by name as taking paths, so
    // the string has to match the method's registered name.
    return Reflector<SkyBox>("quarn::visuals::SkyBox")
        .base<quarn::objects::Box>()
        .constructor<>()
        .constructor<float>({"size"})
        .method("loadTextures", &SkyBox::loadTextures)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"loadTextures"}))
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectQuad()
{
    // The vector list is a nested container and is registered under its own name before the quad.
    quarn::reflect::registerContainerType<Quad::VectorList>("quarn::visuals::Quad::VectorList");
    using V = const quarn::math::Vector&;
    // The four corners share one C++ type, so nothing but position tells them apart: the second
    // argument is "topRight" and the third "bottomLeft". Swapping two names would compile and
    // mislabel the corners.
    return Reflector<Quad>("quarn::visuals::Quad")
        .base<Visual>()
        .constructor<>()
        .constructor<V, V, V, V>({"topLeft", "topRight", "bottomLeft", "bottomRight"})
        .property("vertices", &Quad::getVertices, &Quad::setVertices)
        .property("textureCoordinates", &Quad::getTextureCoordinates, &Quad::setTextureCoordinates)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectImmediateModeVisual()
{
    // Batch is registered by name alone and its Type pointer dropped; the function returns the
    // type of the visual.
    Reflector<ImmediateModeVisual::Batch>("quarn::visuals::ImmediateModeVisual::Batch");
    return Reflector<ImmediateModeVisual>("quarn::visuals::ImmediateModeVisual")
        .base<Visual>()
        .constructor<>()
        .method("begin", &ImmediateModeVisual::begin)
        .method("addVertex", &ImmediateModeVisual::addVertex)
        .method("commit", &ImmediateModeVisual::commit)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectTorus()
{
    return Reflector<Torus>("quarn::visuals::Torus").base<Visual>().constructor<>().refPtr().type();
}

void reflectVisuals()
{
    reflectWideString();
    reflectText();
    reflectStatGraph();
    reflectSkyBox();
    reflectQuad();
    reflectImmediateModeVisual();
    reflectTorus();
    // The order matters from here on: the MeshModifier base precedes the topology modifier and the
    // normalizer, and reflectCrowds precedes reflectSpriteCrowds, which names its Crowd and
    // InstanceCrowd as bases.
    reflectMeshModifier();
    reflectTopologyModifier();
    reflectMeshNormalizer();
    reflectMeshBaker();
    reflectBSPTreeVisual();
    reflectMeshSeeders();
    reflectCrowds();
    reflectSpriteCrowds();
    // This last step does more than describe types, as it also binds a serializer to SubMesh in
    // the shared registry.
    reflectMeshSerializers();
}

} // namespace quarn::visualsreflectors
