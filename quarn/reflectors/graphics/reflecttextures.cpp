/*
 * Describes the texture classes to the reflection system and starts the registration of the
 * related graphics types. Each function builds one Type with its bases, constructors and members,
 * and reflectTextures calls them in turn with bases ahead of derived classes. Methods that load
 * from files are also listed in a script access annotation, where their names repeat the
 * registered ones. Texture itself is described as reference counted and gets a special destructor.
 */
#include "quarn/core/updateable.h"
#include "quarn/graphics/bumpmap.h"
#include "quarn/graphics/cubemap.h"
#include "quarn/graphics/depthtexture.h"
#include "quarn/graphics/dynamictexture.h"
#include "quarn/graphics/texture.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/graphics/texturereflectors.h"
#include "quarn/reflectors/io/inaccessibledestructor.h"

namespace quarn::graphicsreflectors {

using namespace quarn::graphics;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectTexture()
{
    // The cast on create selects the overload that takes two sizes, a PixelFormat and a 32-bit
    // value, as its bare address would not say which one is meant. "pixelBuffer" has a getter and
    // no setter. The names in the annotation are plain strings, so renaming a loader means
    // changing both places; the compiler won't notice a mismatch.
    Reflector<Texture> reflector("quarn::graphics::Texture");
    reflector.base<quarn::core::RefCounted>()
        .base<PixelSource>()
        .base<quarn::core::Updateable>()
        .constructor<>()
        .method("loadFromFile", &Texture::loadFromFile)
        .method("loadFromFileWithFlags", &Texture::loadFromFileWithFlags)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"loadFromFile", "loadFromFileWithFlags"}))
        .method("create", static_cast<void (Texture::*)(std::int32_t, std::int32_t, const PixelFormat&,
                                                        std::uint32_t)>(&Texture::create))
        .property("pixelBuffer", &Texture::getPixelBuffer)
        .property("RESOURCE_ID", &Texture::RESOURCE_ID)
        .refPtr();
    // Textures go with their last reference, never through reflection.
    reflector.type()->setDestructor(new quarn::ioreflectors::InaccessibleDestructor("quarn::graphics::Texture"));
    return reflector.type();
}

quarn::reflect::Type* reflectDynamicTexture()
{
    // The enumeration covers square sizes from 64 to 4096, each twice the one before. A value
    // added to Resolution must be added here too, or it will have no reflected name.
    Reflector<DynamicTexture> reflector("quarn::graphics::DynamicTexture");
    reflector.base<Texture>()
        .constructor<>()
        .constructor<const PixelFormat&>({"parameter1"})
        .property("resolution", &DynamicTexture::getResolution, &DynamicTexture::setResolution)
        .enumeration<DynamicTexture::Resolution>(
            "quarn::graphics::DynamicTexture::Resolution",
            {{"R_64X64", DynamicTexture::R_64X64},
             {"R_128X128", DynamicTexture::R_128X128},
             {"R_256X256", DynamicTexture::R_256X256},
             {"R_512X512", DynamicTexture::R_512X512},
             {"R_1024X1024", DynamicTexture::R_1024X1024},
             {"R_2048X2048", DynamicTexture::R_2048X2048},
             {"R_4096X4096", DynamicTexture::R_4096X4096}});
    return reflector.type();
}

quarn::reflect::Type* reflectDepthTexture()
{
    // The base is DynamicTexture, not Texture, so "resolution" is reached through that base and
    // isn't registered again.
    return Reflector<DepthTexture>("quarn::graphics::DepthTexture")
        .base<DynamicTexture>()
        .constructor<>()
        .constructor<std::uint32_t>({"parameter1"})
        .type();
}

quarn::reflect::Type* reflectBumpMap()
{
    return Reflector<BumpMap>("quarn::graphics::BumpMap")
        .base<Texture>()
        .constructor<>()
        .method("loadHeightMapFromFile", &BumpMap::loadHeightMapFromFile)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"loadHeightMapFromFile"}))
        .type();
}

quarn::reflect::Type* reflectCubeMap()
{
    // Comes first because CubeMap lists this class as its second base. The Face enumeration
    // belongs to the container, so its names are qualified with CubeMapFaceContainer rather than
    // with CubeMap.
    Reflector<CubeMapFaceContainer> container("quarn::graphics::CubeMapFaceContainer");
    container.enumeration<CubeMapFaceContainer::Face>(
        "quarn::graphics::CubeMapFaceContainer::Face",
        {{"FACE_POSITIVE_X", CubeMapFaceContainer::FACE_POSITIVE_X},
         {"FACE_NEGATIVE_X", CubeMapFaceContainer::FACE_NEGATIVE_X},
         {"FACE_POSITIVE_Y", CubeMapFaceContainer::FACE_POSITIVE_Y},
         {"FACE_NEGATIVE_Y", CubeMapFaceContainer::FACE_NEGATIVE_Y},
         {"FACE_POSITIVE_Z", CubeMapFaceContainer::FACE_POSITIVE_Z},
         {"FACE_NEGATIVE_Z", CubeMapFaceContainer::FACE_NEGATIVE_Z}});
    return Reflector<CubeMap>("quarn::graphics::CubeMap")
        .base<Texture>()
        .base<CubeMapFaceContainer>()
        .constructor<>()
        .method("loadFace", &CubeMap::loadFace)
        .method("loadFaces", &CubeMap::loadFaces)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"loadFace", "loadFaces"}))
        .type();
}

// The returned Types are dropped, since the calls are made for their registrations. Keep a base
// above the classes that name it when adding a call.
void reflectTextures()
{
    // The dynamic, bump, cube and terrain textures name Texture as a direct base, and DepthTexture
    // reaches it through DynamicTexture.
    reflectTexture();
    reflectDynamicTexture();
    reflectDepthTexture();
    reflectBumpMap();
    reflectCubeMap();
    reflectTerrainBaseTexture();
    reflectShaderProgram();
    reflectUniforms();
    reflectFont();
    // Goes before reflectTextureRenderTarget, which names RenderTarget as its base.
    reflectRenderTarget();
    reflectTextureRenderTarget();
}

} // namespace quarn::graphicsreflectors
