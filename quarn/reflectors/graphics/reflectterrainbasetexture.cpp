#include <vector>

#include "quarn/graphics/heightmap.h"
#include "quarn/graphics/terrainbasetexture.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registercontainertype.h"
#include "quarn/reflectors/graphics/texturereflectors.h"

namespace quarn::graphicsreflectors {

using quarn::graphics::TerrainBaseTexture;
using quarn::graphics::TerrainBaseTextureComponent;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectTerrainBaseTexture()
{
    Reflector<TerrainBaseTextureComponent>("quarn::graphics::TerrainBaseTextureComponent")
        .constructor<>()
        .property("filename", &TerrainBaseTextureComponent::getFilename, &TerrainBaseTextureComponent::setFilename);
    quarn::reflect::registerContainerType<std::vector<TerrainBaseTextureComponent>>(
        "quarn::graphics::TerrainBaseTexture::ComponentList");
    Reflector<TerrainBaseTexture> reflector("quarn::graphics::TerrainBaseTexture");
    reflector.base<quarn::graphics::Texture>().constructor<>();
    reflector.enumeration<TerrainBaseTexture::Lighting>("quarn::graphics::TerrainBaseTexture::Lighting",
        {{"LIGHT_NONE", TerrainBaseTexture::LIGHT_NONE},
         {"LIGHT_DIRECT", TerrainBaseTexture::LIGHT_DIRECT},
         {"LIGHT_SLOPE", TerrainBaseTexture::LIGHT_SLOPE},
         {"LIGHT_SHADOW", TerrainBaseTexture::LIGHT_SHADOW},
         {"LIGHT_GLOBAL", TerrainBaseTexture::LIGHT_GLOBAL}});
    reflector.method("loadDefaultTexture", &TerrainBaseTexture::loadDefaultTexture)
        .method("compose", &TerrainBaseTexture::compose)
        .property("components", &TerrainBaseTexture::getComponents)
        .property("lighting", &TerrainBaseTexture::getLighting, &TerrainBaseTexture::setLighting)
        .property("lightPosition", &TerrainBaseTexture::getLightPosition, &TerrainBaseTexture::setLightPosition)
        .refPtr();
    return reflector.type();
}

} // namespace quarn::graphicsreflectors
