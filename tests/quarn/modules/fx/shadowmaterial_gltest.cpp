#include <gtest/gtest.h>

#include <memory>

#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/modules/cg/cgshaderprogram.h"
#include "quarn/modules/fx/shadows/shadowmaterial.h"
#include "quarn/modules/fx/shadows/shadowmatrixuniform.h"
#include "tests/quarn/opengl/gltestdisplay.h"

namespace quarn::fx::shadows {
namespace {

class ShadowMaterialTest : public quarn::opengl::test::GLDisplayTest
{
protected:
    void SetUp() override
    {
        GLDisplayTest::SetUp();
        quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
    }
};

TEST_F(ShadowMaterialTest, CgProgramsCompileAndTheUniformsComeInOrder)
{
    quarn::objects::LightRefPtr light(new quarn::objects::Light);
    light->setTranslationXYZ(0.0f, 10.0f, 0.0f);
    ShadowMaterialRefPtr material(new ShadowMaterial(nullptr, light.get()));
    quarn::graphics::Shader* shader = material->shader();
    ASSERT_TRUE(shader);
    quarn::graphics::ShaderProgramState* programs = shader->getShaderProgramState();
    ASSERT_TRUE(programs);
    ASSERT_TRUE(dynamic_cast<quarn::cg::CgShaderProgram*>(programs->getVertexProgram().get()));
    ASSERT_TRUE(dynamic_cast<quarn::cg::CgShaderProgram*>(programs->getFragmentProgram().get()));
    const auto& uniforms = programs->getVertexUniforms();
    ASSERT_EQ(uniforms.size(), 3u);
    EXPECT_EQ(uniforms[0]->getName(), "modelViewProjectionMatrix");
    EXPECT_EQ(uniforms[1]->getName(), "modelViewMatrix");
    EXPECT_EQ(uniforms[2]->getName(), "shadowMatrix");
    EXPECT_EQ(shader->getTextureState()->textureUnit(0).getSettings().compareMode, 1);

    std::unique_ptr<quarn::graphics::ShaderProgramCompilation> compilation(
        programs->getVertexProgram()->createCompilation());
    compilation->setProgram(programs->getVertexProgram().get(), uniforms);
    compilation->setProgram(programs->getFragmentProgram().get(), {});
    EXPECT_NO_THROW(compilation->bind(nullptr));
    compilation->unbind();
}

} // namespace
} // namespace quarn::fx::shadows
