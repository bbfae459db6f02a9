// The material and rope self tests. They are disabled: each is registered
// and reported, but its run does nothing; the body stays beside it.
#include <sstream>

#include "apps/pebblewick/materials/scriptmaterial.h"
#include "apps/pebblewick/model/ropevisual.h"
#include "apps/pebblewick/tests/testcase.h"
#include "apps/pebblewick/tests/testcheck.h"
#include "apps/pebblewick/tests/testresult.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/graphicsserializers.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/modules/maya/lambertmaterial.h"
#include "quarn/objects/node.h"
#include "quarn/physics/nullspace.h"
#include "quarn/physics/ropejoint.h"
#include "quarn/reflect/value.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlloadtoken.h"
#include "quarn/serialize/xmlsavetoken.h"

namespace quarn::pebblewick::selftests {

namespace {

using quarn::pebblewick::materials::ScriptMaterial;
using quarn::pebblewick::materials::ScriptMaterialRefPtr;
using quarn::unittest::TestCase;
using quarn::unittest::TestResult;

// Shared by both script material tests, so another script here changes what each of them covers.
const char* const HATCH_SCRIPT = "assets/scripts/materials/hatchmaterial.lua";
const char* const LOGO = "assets/textures/logo.png";

// Runs nothing, and says so; the body is kept for whoever enables it again.
class DisabledTest : public TestCase
{
public:
    using TestCase::TestCase;
    // Since disabledRun is pure, each derived test has to supply a body, and the compiler goes on
    // checking that body against the current interfaces although run does not call it.
    void run(TestResult& testResult) override { testResult.addSkipped(getName(), "the test is disabled"); }
    virtual void disabledRun(TestResult& testResult) = 0;
};

// Returns a counted reference; a caller that passes on the raw pointer has to hold the RefPtr for
// as long as that pointer is in use.
quarn::core::RefPtr<quarn::maya::LambertMaterial> logoLambert()
{
    quarn::core::RefPtr<quarn::maya::LambertMaterial> lambert(new quarn::maya::LambertMaterial());
    lambert->setColorTextureFilename(LOGO);
    return lambert;
}

// Follows a texture from a Lambert material into a script material: after addMaterial, texture
// unit 0 of the script material's shader must hold a texture.
class HatchMaterialWithTextureFromLambertMaterialTest : public DisabledTest
{
public:
    HatchMaterialWithTextureFromLambertMaterialTest() : DisabledTest("HatchMaterialWithTextureFromLambertMaterialTest")
    {
    }
    void disabledRun(TestResult& testResult) override
    {
        // Held in a local for the whole body, because addMaterial is given the bare pointer.
        auto lambert = logoLambert();
        ScriptMaterialRefPtr material(new ScriptMaterial(HATCH_SCRIPT));
        ScriptMaterialRefPtr clone(material->clone());
        quarn::core::RefPtr<quarn::objects::Node> node(new quarn::objects::Node());
        clone->setNode(node.get());
        clone->markChanged();
        // Cloned from a clone that already has a node and has been marked changed, not from the
        // fresh material, so the copy of a material in use is what gets tested.
        ScriptMaterialRefPtr second(clone->clone());
        second->addMaterial(lambert.get());
        quarn::graphics::Shader* shader = second->shader();
        // A null shader gives a null texture state instead of being dereferenced, so one check
        // covers both a missing shader and a missing state.
        quarn::graphics::TextureState* textureState = shader ? shader->getTextureState() : nullptr;
        QUARN_CHECK(textureState);
        QUARN_CHECK(textureState->textureUnit(0).getTexture());
    }
};

// Sends a script material through XML in memory and back, then judges the copy by its shader: the
// vertex program has to be present and loaded, which a copy holding bare data would not show.
class SerializeScriptMaterialTest : public DisabledTest
{
public:
    SerializeScriptMaterialTest() : DisabledTest("SerializeScriptMaterialTest") {}
    void disabledRun(TestResult& testResult) override
    {
        quarn::graphics::serializers::registerSerializers(quarn::graphics::Display::instance());
        // Undoes the registration however the body is left, by its end, a return or an exception.
        // Being the first local declared, it is destroyed last, so the materials, the stream and
        // the tokens are gone before the serializers are unregistered.
        struct Unregister
        {
            ~Unregister() { quarn::graphics::serializers::unregisterSerializers(); }
        } unregister;
        ScriptMaterialRefPtr scriptMaterial(new ScriptMaterial(HATCH_SCRIPT));
        scriptMaterial->addMaterial(logoLambert().get());
        std::stringstream stream;
        quarn::serialize::XMLSaveToken saveToken;
        quarn::serialize::Serializer::saveToStream(stream, quarn::reflect::Value(scriptMaterial), saveToken);
        // Checked before loading as well as after, so that a failed write is not mistaken for a
        // failed read.
        QUARN_CHECK(stream);
        quarn::serialize::XMLLoadToken loadToken;
        const quarn::reflect::Value loaded = loadToken.load(stream);
        QUARN_CHECK(stream);
        // An empty value, meaning nothing was loaded, becomes a null pointer and is caught by the
        // check below.
        ScriptMaterialRefPtr scriptMaterial2(loaded.empty() ? nullptr : loaded.getPointer<ScriptMaterial>());
        QUARN_CHECK(scriptMaterial2.get());
        // Asks the loaded material, not the saved one; the original would pass whatever the stream
        // contained.
        quarn::graphics::Shader* shader = scriptMaterial2->shader();
        quarn::graphics::ShaderProgramState* shaderProgramState = shader ? shader->getShaderProgramState() : nullptr;
        QUARN_CHECK(shaderProgramState);
        QUARN_CHECK(shaderProgramState->getVertexProgram());
        QUARN_CHECK(shaderProgramState->getVertexProgram()->isLoaded());
    }
};

// Builds a rope's mesh from a joint alone, without a window or a scene, and lets the visual
// validate the result.
class RopeVisualTest : public DisabledTest
{
public:
    RopeVisualTest() : DisabledTest("RopeVisualTest") {}
    void disabledRun(TestResult& testResult) override
    {
        // Declared before the visual and therefore released after it. The joint is a bare pointer
        // obtained from this space, so the space is kept for the whole body.
        quarn::core::RefPtr<quarn::physics::NullSpace> space(new quarn::physics::NullSpace());
        quarn::physics::RopeJoint* joint = space->createRopeJoint();
        quarn::core::RefPtr<RopeVisual> ropeVisual(new RopeVisual(nullptr, joint));
        // Comes before validateMesh, so that the mesh validated is the one updated for this joint.
        ropeVisual->updateMeshIfDirty();
        QUARN_CHECK(ropeVisual->validateMesh(false));
    }
};

// Constructing these is what makes the tests known; each adds one skipped entry, three in all,
// rather than dropping out of the results.
HatchMaterialWithTextureFromLambertMaterialTest s_hatchMaterialWithTextureFromLambertMaterial;
SerializeScriptMaterialTest s_serializeScriptMaterial;
RopeVisualTest s_ropeVisual;

} // namespace

} // namespace quarn::pebblewick::selftests
