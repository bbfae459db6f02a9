/*
 * Checks how materials turn their settings into a Shader on demand. A setter that changes
 * something marks the material dirty, and the next shader() call builds the render states and
 * clears the flag. Many checks compare pointers rather than values, because what matters is which
 * Shader and state objects are reused, shared between clones or replaced. The raw pointers from
 * shader() stay usable here because the ref pointers keep the materials alive.
 */
#include "quarn/graphics/material.h"

#include <gtest/gtest.h>

#include <sstream>

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/compositematerial.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/defaultmaterial.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/spritematerial.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "tests/quarn/graphics/statefixture.h"
#include "tests/support/stubdeviceobjects.h"

namespace quarn::graphics::test {
namespace {

using MaterialTest = StateFixture;

TEST_F(MaterialTest, ADefaultMaterialBuildsLitUntexturedOpaqueShader)
{
    // A new material starts dirty because nothing is built yet; the first shader() call builds and
    // so clears the flag.
    DefaultMaterialRefPtr material(new DefaultMaterial);
    EXPECT_TRUE(material->isDirty());
    Shader* shader = material->shader();
    EXPECT_FALSE(material->isDirty());
    ASSERT_NE(shader->getMaterialState(), nullptr);
    EXPECT_EQ(shader->getMaterialState()->getAmbient(), Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(shader->getMaterialState()->getDiffuse(), Color(0.8f, 0.8f, 0.8f, 1));
    EXPECT_EQ(shader->getMaterialState()->getSpecular(), Color(0, 0, 0, 1));
    ASSERT_NE(shader->getLightState(), nullptr);
    EXPECT_TRUE(shader->getLightState()->isEnabled());
    // Without a texture the texture state is a null pointer, while blending has a state object
    // that is switched off. Code reading a shader has to null-check the first and ask isEnabled()
    // on the second.
    EXPECT_EQ(shader->getTextureState(), nullptr);
    ASSERT_NE(shader->getAlphaBlendState(), nullptr);
    EXPECT_FALSE(shader->getAlphaBlendState()->isEnabled());
}

TEST_F(MaterialTest, ATextureWithAlphaTurnsBlendingOnAndOneWithoutKeepsItOff)
{
    struct Case
    {
        const PixelFormat& format;
        bool blends;
    };
    const Case cases[] = {{PixelFormat::RGBA8888, true}, {PixelFormat::RGB888, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toString());
        quarn::core::RefPtr<Texture> texture = quarn::test::stubTexture();
        texture->create(2, 2, c.format, 0);
        DefaultMaterialRefPtr material(new DefaultMaterial);
        material->setTexture(texture);
        SpriteMaterialRefPtr sprite(new SpriteMaterial(texture));
        // Both material kinds take their blending from the texture's format. For RGB888 the
        // factors are not compared, as they have no effect while blending is off.
        for (Shader* shader : {material->shader(), sprite->shader()}) {
            const AlphaBlendState* blend = shader->getAlphaBlendState();
            EXPECT_EQ(blend->isEnabled(), c.blends);
            if (c.blends) {
                EXPECT_EQ(blend->getSourceFactor(), AlphaBlendState::BLEND_SRC_ALPHA);
                EXPECT_EQ(blend->getDestinationFactor(), AlphaBlendState::BLEND_INV_SRC_ALPHA);
            }
        }
    }
}

TEST_F(MaterialTest, OtherBlendFactorsBlendWhateverTheTexture)
{
    DefaultMaterialRefPtr material(new DefaultMaterial);
    // The test does not call create() on this texture, so the blending expected below has to come
    // from the ONE/ONE factors and not from an alpha channel.
    quarn::core::RefPtr<Texture> texture = quarn::test::stubTexture();
    material->setTexture(texture);
    material->setSphereMappingEnabled(true);
    material->setSourceBlendFactor(AlphaBlendState::BLEND_ONE);
    material->setDestinationBlendFactor(AlphaBlendState::BLEND_ONE);
    Shader* shader = material->shader();
    ASSERT_NE(shader->getTextureState(), nullptr);
    EXPECT_EQ(shader->getTextureState()->textureUnit(0).getTexture(), texture);
    EXPECT_EQ(shader->getTextureState()->textureUnit(0).getTexGen(), TextureUnit::TEXGEN_SPHERE_MAP);
    const AlphaBlendState* blend = shader->getAlphaBlendState();
    EXPECT_TRUE(blend->isEnabled());
    EXPECT_EQ(blend->getSourceFactor(), AlphaBlendState::BLEND_ONE);
    EXPECT_EQ(blend->getDestinationFactor(), AlphaBlendState::BLEND_ONE);

    // Taking the texture away makes the next shader() call drop the texture state as a whole,
    // rather than keep it with an empty unit.
    material->setTexture(nullptr);
    EXPECT_EQ(material->shader()->getTextureState(), nullptr);
}

TEST_F(MaterialTest, SettingTheCurrentValueDoesNotMarkDirty)
{
    DefaultMaterialRefPtr material(new DefaultMaterial);
    // Building first clears the initial dirty flag; without this call the EXPECT_FALSE below would
    // fail whatever the setters did. The four setters repeat the defaults, and the shininess of
    // 2.0 is the first real change.
    material->shader();
    material->setDiffuse(Color(0.8f, 0.8f, 0.8f, 1));
    material->setLightingEnabled(true);
    material->setTexture(nullptr);
    material->setShininess(0.0f);
    EXPECT_FALSE(material->isDirty());
    material->setShininess(2.0f);
    EXPECT_TRUE(material->isDirty());
}

TEST_F(MaterialTest, AnUnsharedShaderIsRebuiltInPlace)
{
    DefaultMaterialRefPtr material(new DefaultMaterial);
    Shader* shader = material->shader();
    // Kept across the rebuild: the old pointer reading the new red shows that the object was
    // written to and not swapped for another.
    MaterialState* state = shader->getMaterialState();
    material->setDiffuse(Color(1, 0, 0, 1));
    EXPECT_EQ(material->shader(), shader);
    EXPECT_EQ(shader->getMaterialState(), state);
    EXPECT_EQ(state->getDiffuse(), Color(1, 0, 0, 1));
}

TEST_F(MaterialTest, ARebuildOfASharedShaderReplacesOnlyTheChangedStates)
{
    DefaultMaterialRefPtr original(new DefaultMaterial);
    // The clone is taken before any shader is built, yet both materials end up with the same one,
    // so sharing does not depend on building before cloning.
    DefaultMaterialRefPtr copy(original->clone());
    Shader* shared = original->shader();
    ASSERT_EQ(copy->shader(), shared);

    // The change must not show through the original, so the copy leaves the shared shader and gets
    // its own. The material state is new because the diffuse colour changed, while the blend and
    // light states are compared by pointer to show that both shaders still use the same objects.
    copy->setDiffuse(Color(1, 0, 0, 1));
    Shader* rebuilt = copy->shader();
    ASSERT_NE(rebuilt, shared);
    EXPECT_EQ(original->shader(), shared);
    EXPECT_NE(rebuilt->getMaterialState(), shared->getMaterialState());
    EXPECT_EQ(rebuilt->getMaterialState()->getDiffuse(), Color(1, 0, 0, 1));
    EXPECT_EQ(shared->getMaterialState()->getDiffuse(), Color(0.8f, 0.8f, 0.8f, 1)) << "the shared state is untouched";
    EXPECT_EQ(rebuilt->getAlphaBlendState(), shared->getAlphaBlendState());
    EXPECT_EQ(rebuilt->getLightState(), shared->getLightState());
    EXPECT_EQ(rebuilt->getTextureState(), nullptr);
    EXPECT_EQ(rebuilt->getMaterialState()->getListener(), nullptr);
}

TEST_F(MaterialTest, StatesHeldByTheCacheAreNotModifiedByARebuild)
{
    DefaultMaterialRefPtr material(new DefaultMaterial);
    Shader* shader = material->shader();
    // Applying the shader gives the state cache a hold on the light state, which may not be edited
    // from then on. The rebuild therefore keeps the Shader but puts a new LightState into it.
    shader->apply(0, nullptr);
    LightState* applied = shader->getLightState();

    material->setLightingEnabled(false);
    Shader* rebuilt = material->shader();
    EXPECT_EQ(rebuilt, shader) << "only this material uses the shader";
    EXPECT_NE(rebuilt->getLightState(), applied);
    EXPECT_TRUE(applied->isEnabled());
    EXPECT_FALSE(rebuilt->getLightState()->isEnabled());
    // The result of 1 matches the single replaced state; the others are unchanged since the first
    // apply.
    EXPECT_EQ(rebuilt->apply(0, nullptr), 1u);
}

TEST_F(MaterialTest, CopiesShareTheShaderUntilTheyAreUnshared)
{
    DefaultMaterialRefPtr material(new DefaultMaterial);
    material->setName("rock");
    // Unlike clone(), this gives a material that builds a shader of its own. equals() still holds,
    // so equality does not depend on sharing a shader.
    MaterialRefPtr unshared(material->cloneUnshared());
    EXPECT_TRUE(unshared->isDirty());
    EXPECT_EQ(unshared->getName(), "rock");
    EXPECT_NE(unshared->shader(), material->shader());
    EXPECT_TRUE(unshared->equals(*material));
    EXPECT_EQ(material->shader()->getName(), "rock");
}

TEST_F(MaterialTest, ACompositeMergesItsPartsLaterOnesWinning)
{
    DefaultMaterialRefPtr lit(new DefaultMaterial);
    DefaultMaterialRefPtr unlit(new DefaultMaterial);
    unlit->setLightingEnabled(false);
    CompositeMaterialRefPtr composite(new CompositeMaterial);
    composite->addMaterial(lit);
    composite->addMaterial(unlit);
    Shader* shader = composite->shader();
    ASSERT_NE(shader->getLightState(), nullptr);
    EXPECT_FALSE(shader->getLightState()->isEnabled());
    // Merging must leave the parts alone: light switched off in the composite may not reach the
    // shader of lit.
    EXPECT_TRUE(lit->shader()->getLightState()->isEnabled());

    composite->removeMaterial(unlit);
    EXPECT_TRUE(composite->isDirty());
    EXPECT_TRUE(composite->shader()->getLightState()->isEnabled());
    EXPECT_THROW(composite->addMaterial(nullptr), GraphicsException);
}

TEST_F(MaterialTest, ASpriteMaterialDrawsFlatUnlitAndWhite)
{
    SpriteMaterialRefPtr sprite(new SpriteMaterial);
    EXPECT_EQ(sprite->getColor(), Color(1, 1, 1, 1));
    Shader* shader = sprite->shader();
    EXPECT_EQ(shader->getCullState()->getMode(), CullState::CULL_NONE);
    EXPECT_FALSE(shader->getDepthBufferState()->isEnabled());
    EXPECT_FALSE(shader->getLightState()->isEnabled());
    EXPECT_EQ(shader->getTextureState(), nullptr);
    EXPECT_FALSE(shader->getAlphaBlendState()->isEnabled());

    quarn::core::RefPtr<Texture> texture = quarn::test::stubTexture();
    SpriteMaterialRefPtr textured(new SpriteMaterial(texture));
    textured->setColor(Color(1, 0, 0, 1));
    Shader* texturedShader = textured->shader();
    EXPECT_EQ(texturedShader->getTextureState()->textureUnit(0).getTexture(), texture);
    EXPECT_EQ(texturedShader->getMaterialState()->getVertexColor(), Color(1, 0, 0, 1));
}

TEST_F(MaterialTest, PrintNamesTheMaterialAndListsItsShader)
{
    DefaultMaterialRefPtr material(new DefaultMaterial);
    std::ostringstream shaderText;
    // The expected text comes from the shader's own print(), so a change in that listing does not
    // break this test.
    material->shader()->print(shaderText);
    std::ostringstream out;
    material->print(out);
    EXPECT_EQ(out.str(), "<unnamed material>\nShader: " + shaderText.str() + "\n");
}

TEST_F(MaterialTest, TheColourQueryOfTheBaseGivesBlackAndBlue)
{
    CompositeMaterialRefPtr composite(new CompositeMaterial);
    Color first(1, 1, 1, 1);
    Color second(1, 1, 1, 1);
    // The qualified name skips virtual dispatch and runs the base version although the object is a
    // composite. Both colours start white so that one left unwritten would be noticed.
    composite->Material::getColors(0, 0, 0, first, second);
    EXPECT_EQ(first, Color(0, 0, 0, 1));
    EXPECT_EQ(second, Color(0, 0, 1, 1));
    composite->addMaterial(DefaultMaterialRefPtr(new DefaultMaterial));
    // The base query left black in first, so it goes back to white before checking that the
    // composite does not touch it.
    first = Color(1, 1, 1, 1);
    composite->getColors(0, 0, 0, first, second);
    EXPECT_EQ(first, Color(1, 1, 1, 1)) << "default materials leave the colours alone";
}

} // namespace
} // namespace quarn::graphics::test
