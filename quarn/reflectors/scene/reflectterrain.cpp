/*
 * Registers the terrain node with its patches, brushes, patch list and height adjustment
 * enumeration. The helper types come first: reflectTerrainPatch handles the brush and the patch,
 * then reflectTerrain names the list of patches and describes the node itself. reflectScene calls
 * the two in that order.
 */
#include <vector>

#include "quarn/graphics/indexbuffer.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registercontainertype.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/scene/scenereflectors.h"
#include "quarn/scene/terrain/terrain.h"

namespace quarn::scenereflectors {

using quarn::objects::Terrain;
using quarn::objects::TerrainBrush;
using quarn::objects::TerrainPatch;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectTerrainPatch()
{
    // The brush is registered by name alone, and its Type pointer is dropped; the function returns
    // the type of the patch.
    Reflector<TerrainBrush>("quarn::objects::TerrainBrush");
    return Reflector<TerrainPatch>("quarn::objects::TerrainPatch").base<quarn::objects::Visual>().refPtr().type();
}

quarn::reflect::Type* reflectTerrain()
{
    // The registered name is the nested PatchList, while the C++ type is spelled out as a vector
    // of counted patch pointers. If the element or container type changes in Terrain, this
    // argument has to change with it.
    quarn::reflect::registerContainerType<std::vector<quarn::core::RefPtr<TerrainPatch>>>(
        "quarn::objects::Terrain::PatchList");
    // A named reflector lets the description be split over several statements, with type() asked
    // for at the end.
    Reflector<Terrain> reflector("quarn::objects::Terrain");
    reflector.base<quarn::objects::Node>().constructor<>();
    // Pairs each enumerator's text with its value, so a new enumerator stays unknown by name until
    // it is added here.
    reflector.enumeration<Terrain::HeightAdjustment>("quarn::objects::Terrain::HeightAdjustment",
        {{"DISABLE_ADJUST", Terrain::DISABLE_ADJUST},
         {"GROUND_ADJUST", Terrain::GROUND_ADJUST},
         {"PIVOT_ADJUST", Terrain::PIVOT_ADJUST}});
    // The properties from baseTexture to groundFogLevel have a getter and a setter, while
    // "patches" has a getter alone. The annotation names the two import methods and must follow
    // any renaming of them, since it refers to them by text.
    reflector.method("resize", &Terrain::resize)
        .method("getHeight", &Terrain::getHeight)
        .method("getPoint", &Terrain::getPoint)
        .method("getNormal", &Terrain::getNormal)
        .method("clip", &Terrain::clip)
        .method("reset", &Terrain::reset)
        .method("importHeightMap", &Terrain::importHeightMap)
        .method("importBaseTexture", &Terrain::importBaseTexture)
        .method("getPatch", &Terrain::getPatch)
        .method("setInfluence", &Terrain::setInfluence)
        .method("addInfluence", &Terrain::addInfluence)
        .method("getInfluence", &Terrain::getInfluence)
        .method("lod", &Terrain::lod)
        .method("adjustHeight", &Terrain::adjustHeight)
        .property("baseTexture", &Terrain::getBaseTexture, &Terrain::setBaseTexture)
        .property("detailTexture", &Terrain::getDetailTexture, &Terrain::setDetailTexture)
        .property("detailTextureScale", &Terrain::getDetailTextureScale, &Terrain::setDetailTextureScale)
        .property("lodScale", &Terrain::getLodScale, &Terrain::setLodScale)
        .property("groundFog", &Terrain::getGroundFog, &Terrain::setGroundFog)
        .property("groundFogLevel", &Terrain::getGroundFogLevel, &Terrain::setGroundFogLevel)
        .property("patches", &Terrain::getPatches)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"importHeightMap", "importBaseTexture"}))
        .refPtr();
    return reflector.type();
}

} // namespace quarn::scenereflectors
