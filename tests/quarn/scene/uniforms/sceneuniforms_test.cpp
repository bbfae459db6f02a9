/*
 * Checks the uniforms that feed matrices and positions to shaders, comparing their values with
 * figures worked out by hand. A fixture builds a node and a parallel camera and fills a render job
 * with different matrices, so a result tells whether it came from the bound objects or from the
 * job. Tests make a uniform, pass the job to getValue and read the untyped pointer it returns as a
 * matrix or a vector. The job stores pointers to fixture members, so a test changes what a uniform
 * sees by assigning to those members. Further tests look uniforms up by effect semantic and by
 * reflected type name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "quarn/graphics/semanticuniforms.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/render/renderjob.h"
#include "quarn/render/renderrequest.h"
#include "quarn/scene/cameratranslationuniform.h"
#include "quarn/scene/uniforms/modelmatrixuniforms.h"
#include "quarn/scene/uniforms/nodetranslationuniform.h"
#include "quarn/scene/uniforms/viewmatrixuniforms.h"

namespace quarn::scene::uniforms::test {
namespace {

using quarn::graphics::Uniform;
using quarn::graphics::UniformRefPtr;
using quarn::math::Matrix;
using quarn::math::Vector;
using quarn::objects::Camera;
using quarn::objects::CameraRefPtr;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;

// A matrix written row by row, as on paper.
Matrix rows(std::initializer_list<float> values)
{
    // Starting from the identity means that a list shorter than 16 leaves identity entries in the
    // rest; a longer one would index past row 3.
    Matrix m = Matrix::IDENTITY;
    int i = 0;
    for (float v : values) {
        // Value 3, counted from 0, lands in row 0, column 3, and value 7 in row 1, column 3, so
        // callers need not know how the elements lie in memory.
        m(i / 4, i % 4) = v;
        ++i;
    }
    return m;
}

// The offsets stand in the last column, so matrices act on column vectors and in a product the
// rightmost factor applies first: translation(4, 0, 0) takes (0, 0, 0, 1) to (4, 0, 0, 1).
Matrix translation(float x, float y, float z)
{
    return rows({1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1});
}

Matrix diagonal(float a, float b, float c)
{
    return rows({a, 0, 0, 0, 0, b, 0, 0, 0, 0, c, 0, 0, 0, 0, 1});
}

void expectMatrix(const void* value, const Matrix& expected, const std::string& what)
{
    // On null this leaves only the helper, which prevents the dereference below while the calling
    // test carries on.
    ASSERT_NE(value, nullptr) << what;
    const Matrix& actual = *static_cast<const Matrix*>(value);
    // Both sides are of the same type, so comparing raw elements works in either storage order.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.elements[i], expected.elements[i], 1e-5f) << what << " element " << i;
}

// The w component is compared too, so a position that came back as a direction, with w = 0, fails.
void expectVector(const void* value, const Vector& expected, const std::string& what)
{
    ASSERT_NE(value, nullptr) << what;
    const Vector& actual = *static_cast<const Vector*>(value);
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-5f) << what;
}

// The job's matrices differ from the bound objects' in every case, so each
// expectation shows where the value came from.
class SceneUniformsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The node's matrix is translation times scale: the diagonal becomes 2, while the offsets
        // 1, 2, 3 stay unscaled, as in M.
        m_node = new Node;
        m_node->setTranslation(Vector(1, 2, 3, 1));
        m_node->setScale(Vector(2, 2, 2, 0));
        // A parallel camera 4 by 2 from 1 to 3, standing at (0, 0, 5).
        m_camera = new Camera;
        // Width 4 and height 2 scale x by 2 / 4 = 0.5 and y by 2 / 2 = 1. Depth gets the factor -2
        // / (3 - 1) = -1 and the offset -(3 + 1) / (3 - 1) = -2, so z = -1 maps to -1 and z = -3
        // to 1.
        m_camera->setParallel(true);
        m_camera->setWidth(4);
        m_camera->setHeight(2);
        m_camera->setNearPlane(1);
        m_camera->setFarPlane(3);
        m_camera->setTranslation(Vector(0, 0, 5, 1));

        // Addresses are stored here, not copies, so a later assignment to one of these members
        // shows through the job without setting it up again.
        m_request.projectionMatrix = &m_jobProjection;
        m_job.modelMatrix = &m_jobModel;
        m_job.viewMatrix = &m_jobView;
        m_job.modelViewMatrix = &m_jobModelView;
        m_job.modelViewProjectionMatrix = &m_jobModelViewProjection;
        m_job.cameraPosition = &m_jobCamera;
        // The projection is reached through the request, while the other matrices hang on the job
        // itself.
        m_job.request = &m_request;
    }

    // Tests bind uniforms through raw pointers; these two references keep the node and camera
    // alive for the whole test.
    NodeRefPtr m_node;
    CameraRefPtr m_camera;
    // Bound objects: M = node, V = camera view, P = camera projection.
    const Matrix M = rows({2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1});
    // The view undoes the camera's placement: standing at z = 5 gives an offset of -5.
    const Matrix V = translation(0, 0, -5);
    const Matrix P = rows({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -2, 0, 0, 0, 1});
    // The job's.
    Matrix m_jobModel = translation(4, 0, 0);
    Matrix m_jobView = translation(0, -1, 0);
    // Equals view times model, so reading it and recomputing it give the same answer.
    Matrix m_jobModelView = translation(4, -1, 0);
    // Deliberately not the product of the job's other matrices, which would have 2, 4 and 8 on the
    // diagonal: a uniform that recomputed it instead of reading it would fail.
    Matrix m_jobModelViewProjection = rows({3, 0, 0, 1, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1});
    // Three different powers of two invert exactly to 0.5, 0.25 and 0.125, and a swapped axis
    // would show.
    Matrix m_jobProjection = diagonal(2, 4, 8);
    Vector m_jobCamera{1, 2, 3, 1};
    quarn::render::RenderRequest m_request;
    quarn::render::RenderJob m_job;
};

// The expected products elsewhere rest on M, V and P. If the node or camera built its matrices by
// another convention, this test would place the failure at its source.
TEST_F(SceneUniformsTest, TheFixtureMatricesAreWhatTheSceneObjectsGive)
{
    expectMatrix(&m_node->matrixAbsolute(), M, "M");
    expectMatrix(&m_camera->viewMatrix(), V, "V");
    expectMatrix(&m_camera->projectionMatrix(), P, "P");
}

// Uniforms made without arguments are expected to read the job, and bound ones their node or
// camera. With a camera but no node the two combined kinds differ: model-view gives the job's own
// model-view, whereas model-view-projection joins the camera's matrices with the job's model,
// which makes the x offset 0.5 * 4 = 2.
TEST_F(SceneUniformsTest, EveryMatrixUniformAgainstHandComputedValues)
{
    Node* node = m_node.get();
    Camera* camera = m_camera.get();
    // Stands in for the job's projection and multiplies the job's model-view, so the offsets 4 and
    // -1 become 8 and -2.
    const Matrix C = diagonal(2, 2, 2);
    // For the bound node and camera, model-view has the z offset 3 - 5 = -2, and the projection
    // turns that into -1 * -2 - 2 = 0. The job's view-projection has the y offset 4 * -1 = -4; its
    // inverse undoes y' = 4y - 4 as 0.25y' + 1, hence the 1 in that row.
    const struct Case
    {
        const char* what;
        // A factory lets the loop create one uniform per round, and each lambda's own pointer type
        // converts to Uniform*.
        std::function<Uniform*()> make;
        Matrix expected;
    } cases[] = {
        {"model, job", [] { return new ModelMatrixUniform; }, translation(4, 0, 0)},
        {"model, node", [=] { return new ModelMatrixUniform(node); }, M},
        {"model inverse", [] { return new ModelInverseMatrixUniform; }, translation(-4, 0, 0)},
        {"model transpose", [] { return new ModelTransposeMatrixUniform; }, translation(4, 0, 0).transposed()},
        {"model inverse transpose", [] { return new ModelInverseTransposeMatrixUniform; },
         translation(-4, 0, 0).transposed()},
        {"model-view, job", [] { return new ModelViewMatrixUniform; }, translation(4, -1, 0)},
        {"model-view, node and camera", [=] { return new ModelViewMatrixUniform(node, camera); },
         rows({2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, -2, 0, 0, 0, 1})},
        {"model-view, camera only", [=] { return new ModelViewMatrixUniform(nullptr, camera); },
         translation(4, -1, 0)},
        {"model-view inverse", [] { return new ModelViewInverseMatrixUniform; }, translation(-4, 1, 0)},
        {"model-view transpose", [] { return new ModelViewTransposeMatrixUniform; },
         translation(4, -1, 0).transposed()},
        {"model-view inverse transpose", [] { return new ModelViewInverseTransposeMatrixUniform; },
         translation(-4, 1, 0).transposed()},
        {"mvp, job", [] { return new ModelViewProjectionMatrixUniform; },
         rows({3, 0, 0, 1, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1})},
        {"mvp, node and camera", [=] { return new ModelViewProjectionMatrixUniform(node, camera); },
         rows({1, 0, 0, 0.5f, 0, 2, 0, 2, 0, 0, -2, 0, 0, 0, 0, 1})},
        {"mvp, camera and the job's model", [=] { return new ModelViewProjectionMatrixUniform(nullptr, camera); },
         rows({0.5f, 0, 0, 2, 0, 1, 0, 0, 0, 0, -1, 3, 0, 0, 0, 1})},
        {"mvp inverse", [] { return new ModelViewProjectionInverseMatrixUniform; },
         rows({1 / 3.0f, 0, 0, -1 / 3.0f, 0, 1 / 3.0f, 0, 0, 0, 0, 1 / 3.0f, 0, 0, 0, 0, 1})},
        {"mvp transpose", [] { return new ModelViewProjectionTransposeMatrixUniform; },
         rows({3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 1, 0, 0, 1})},
        {"mvp inverse transpose", [] { return new ModelViewProjectionInverseTransposeMatrixUniform; },
         rows({1 / 3.0f, 0, 0, 0, 0, 1 / 3.0f, 0, 0, 0, 0, 1 / 3.0f, 0, -1 / 3.0f, 0, 0, 1})},
        {"constant projection, job", [=] { return new ModelViewConstantProjectionMatrixUniform(C); },
         rows({2, 0, 0, 8, 0, 2, 0, -2, 0, 0, 2, 0, 0, 0, 0, 1})},
        {"view, job", [] { return new ViewMatrixUniform; }, translation(0, -1, 0)},
        {"view, camera", [=] { return new ViewMatrixUniform(camera); }, V},
        {"view inverse, camera", [=] { return new ViewInverseMatrixUniform(camera); }, translation(0, 0, 5)},
        {"view transpose", [] { return new ViewTransposeMatrixUniform; }, translation(0, -1, 0).transposed()},
        {"view inverse transpose", [] { return new ViewInverseTransposeMatrixUniform; },
         translation(0, 1, 0).transposed()},
        {"projection, job", [] { return new ProjectionMatrixUniform; }, diagonal(2, 4, 8)},
        {"projection, camera", [=] { return new ProjectionMatrixUniform(camera); }, P},
        {"projection inverse", [] { return new ProjectionInverseMatrixUniform; }, diagonal(0.5f, 0.25f, 0.125f)},
        {"projection transpose", [] { return new ProjectionTransposeMatrixUniform; }, diagonal(2, 4, 8)},
        {"projection inverse transpose", [] { return new ProjectionInverseTransposeMatrixUniform; },
         diagonal(0.5f, 0.25f, 0.125f)},
        {"view-projection, camera", [=] { return new ViewProjectionMatrixUniform(camera); },
         rows({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 3, 0, 0, 0, 1})},
        {"view-projection, job", [] { return new ViewProjectionMatrixUniform; },
         rows({2, 0, 0, 0, 0, 4, 0, -4, 0, 0, 8, 0, 0, 0, 0, 1})},
        {"view-projection inverse", [] { return new ViewProjectionInverseMatrixUniform; },
         rows({0.5f, 0, 0, 0, 0, 0.25f, 0, 1, 0, 0, 0.125f, 0, 0, 0, 0, 1})},
        {"view-projection transpose", [] { return new ViewProjectionTransposeMatrixUniform; },
         rows({2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, -4, 0, 1})},
        {"view-projection inverse transpose", [] { return new ViewProjectionInverseTransposeMatrixUniform; },
         rows({0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, 0, 1, 0, 1})},
    };
    for (const Case& c : cases) {
        // The reference pointer takes over the new uniform and holds it through the comparison,
        // since getValue hands out a pointer and not a copy.
        UniformRefPtr uniform = c.make();
        // This holds even for uniforms bound to a camera alone.
        EXPECT_TRUE(uniform->isPerObject()) << c.what;
        expectMatrix(uniform->getValue(&m_job), c.expected, c.what);
    }
}

TEST_F(SceneUniformsTest, BoundMatricesAreAnsweredInPlaceAndFollowTheirSources)
{
    ModelMatrixUniform model(m_node.get());
    // Addresses are compared, not contents: an equal copy inside the uniform would fail.
    EXPECT_EQ(model.getValue(&m_job), &m_node->matrixAbsolute()) << "not a copy";
    ViewMatrixUniform view(m_camera.get());
    EXPECT_EQ(view.getValue(&m_job), &m_camera->viewMatrix());
    ProjectionMatrixUniform projection(m_camera.get());
    EXPECT_EQ(projection.getValue(&m_job), &m_camera->projectionMatrix());

    ModelViewMatrixUniform modelView(m_node.get(), m_camera.get());
    // The result is dropped on purpose. This call lets the uniform work once with the old
    // positions, so a value kept from it would show up in the check after the moves.
    modelView.getValue(&m_job);
    m_node->setTranslation(Vector(0, 0, 0, 1));
    m_camera->setTranslation(Vector(0, 0, 1, 1));
    // The scale of 2 remains, and the camera at z = 1 turns the node's z of 0 into -1.
    expectMatrix(modelView.getValue(&m_job), rows({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, -1, 0, 0, 0, 1}), "moved");
}

TEST_F(SceneUniformsTest, AFreshCamerasViewProjectionIsItsDefaultPerspective)
{
    // Nothing moves this camera, so its view is the identity and view-projection must equal the
    // projection alone.
    CameraRefPtr fresh = new Camera;
    ViewProjectionMatrixUniform uniform(fresh.get());
    expectMatrix(uniform.getValue(&m_job), fresh->projectionMatrix(), "P × identity");
    // A -1 in row 3, column 2 makes w equal to -z, which gives the perspective divide; the
    // parallel P has 0 there.
    EXPECT_FLOAT_EQ(fresh->projectionMatrix()(3, 2), -1.0f);
}

TEST_F(SceneUniformsTest, VectorUniformsAndTheirFlags)
{
    m_jobModel = translation(1, 0, 0);
    m_jobCamera = Vector(0, 0, 0, 1);
    CameraTranslationUniform camera("eye");
    expectVector(camera.getValue(&m_job), Vector(0, 0, 0, 1), "camera");
    EXPECT_FALSE(camera.isFixed());
    EXPECT_EQ(camera.getName(), "eye");

    ObjectSpaceCameraTranslationUniform objectCamera("eyeLocal");
    // The position goes through the inverse of the model matrix: undoing a shift of 1 takes the
    // origin to x = -1.
    expectVector(objectCamera.getValue(&m_job), Vector(-1, 0, 0, 1), "camera in object space");
    m_jobModel = translation(3, 0, 0);
    expectVector(objectCamera.getValue(&m_job), Vector(-3, 0, 0, 1), "recomputed for the next object");
    EXPECT_TRUE(objectCamera.isPerObject());
    EXPECT_FALSE(objectCamera.isFixed());

    NodeTranslationUniform node(m_node.get(), "light");
    expectVector(node.getValue(&m_job), Vector(1, 2, 3, 1), "node");
    EXPECT_FALSE(node.isFixed()) << "the node moves";
    m_node->setTranslation(Vector(7, 0, 0, 1));
    expectVector(node.getValue(&m_job), Vector(7, 0, 0, 1), "node moved");

    ObjectSpaceTranslationUniform objectNode(m_node.get(), "lightLocal");
    // The node now stands at x = 7 and the model still shifts by 3, so in object space x is 7 - 3
    // = 4.
    expectVector(objectNode.getValue(&m_job), Vector(4, 0, 0, 1), "node in object space");
    EXPECT_TRUE(objectNode.isPerObject());
    EXPECT_FALSE(objectNode.isFixed());

    ConstantObjectSpaceTranslationUniform constant(Vector(0, 5, 0, 1), "point");
    // The point is constant, but its object space value changes with the model matrix of whatever
    // is drawn.
    EXPECT_TRUE(constant.isPerObject());
    m_jobModel = Matrix::IDENTITY;
    expectVector(constant.getValue(&m_job), Vector(0, 5, 0, 1), "untransformed");
    m_jobModel = diagonal(2, 2, 2);
    // Undoing a scale of 2 halves y from 5 to 2.5, while w stays 1.
    expectVector(constant.getValue(&m_job), Vector(0, 2.5f, 0, 1), "scaled by 2");
}

// Construction without a node succeeds; the lack of one is reported when the value is asked for.
TEST_F(SceneUniformsTest, ANodeTranslationWithoutNodeFailsItsAssertion)
{
    NodeTranslationUniform node;
    try {
        node.getValue(&m_job);
        FAIL() << "no assertion";
    } catch (const std::exception& e) {
        // The message must quote the failed condition, so an unrelated exception does not pass.
        EXPECT_NE(std::string(e.what()).find("node()"), std::string::npos) << e.what();
    }
    ObjectSpaceTranslationUniform objectNode;
    EXPECT_THROW(objectNode.getValue(&m_job), std::exception);
}

TEST_F(SceneUniformsTest, EffectSemanticsMakeTheirUniforms)
{
    const struct
    {
        const char* semantic;
        // Held by reference because type_info objects cannot be copied.
        const std::type_info& type;
    } served[] = {
        {"WORLD", typeid(ModelMatrixUniform)},
        {"WORLDINVERSE", typeid(ModelInverseMatrixUniform)},
        {"WORLDTRANSPOSE", typeid(ModelTransposeMatrixUniform)},
        {"WORLDINVERSETRANSPOSE", typeid(ModelInverseTransposeMatrixUniform)},
        {"WORLDVIEWINVERSE", typeid(ModelViewInverseMatrixUniform)},
        {"WORLDVIEWTRANSPOSE", typeid(ModelViewTransposeMatrixUniform)},
        {"WORLDVIEWINVERSETRANSPOSE", typeid(ModelViewInverseTransposeMatrixUniform)},
        {"WORLDVIEWPROJECTIONINVERSE", typeid(ModelViewProjectionInverseMatrixUniform)},
        {"WORLDVIEWPROJECTIONTRANSPOSE", typeid(ModelViewProjectionTransposeMatrixUniform)},
        {"WORLDVIEWPROJECTIONINVERSETRANSPOSE", typeid(ModelViewProjectionInverseTransposeMatrixUniform)},
        {"PROJECTIONINVERSE", typeid(ProjectionInverseMatrixUniform)},
        {"PROJECTIONTRANSPOSE", typeid(ProjectionTransposeMatrixUniform)},
        {"PROJECTIONINVERSETRANSPOSE", typeid(ProjectionInverseTransposeMatrixUniform)},
        {"VIEWINVERSE", typeid(ViewInverseMatrixUniform)},
        {"VIEWTRANSPOSE", typeid(ViewTransposeMatrixUniform)},
        {"VIEWINVERSETRANSPOSE", typeid(ViewInverseTransposeMatrixUniform)},
        {"VIEWPROJECTION", typeid(ViewProjectionMatrixUniform)},
        {"VIEWPROJECTIONINVERSE", typeid(ViewProjectionInverseMatrixUniform)},
        {"VIEWPROJECTIONTRANSPOSE", typeid(ViewProjectionTransposeMatrixUniform)},
        {"VIEWPROJECTIONINVERSETRANSPOSE", typeid(ViewProjectionInverseTransposeMatrixUniform)},
    };
    for (const auto& s : served) {
        UniformRefPtr made = quarn::graphics::SemanticUniforms::create(s.semantic);
        // Has to come before the typeid check, which dereferences the pointer.
        ASSERT_NE(made.get(), nullptr) << s.semantic;
        // typeid looks at the object's dynamic type, so the exact class must match and a derived
        // one would fail.
        EXPECT_EQ(typeid(*made), s.type) << s.semantic;
    }
    // These four plain semantics yield no uniform from create, although their inverse and
    // transposed forms in the table do.
    for (const char* display : {"WORLDVIEW", "WORLDVIEWPROJECTION", "PROJECTION", "VIEW"})
        EXPECT_EQ(quarn::graphics::SemanticUniforms::create(display).get(), nullptr) << display;
}

TEST_F(SceneUniformsTest, TheReflectedUniformsAreFoundByName)
{
    // Lookup takes the fully qualified name, and the two camera translation uniforms sit in the
    // outer scene namespace.
    for (const char* name : {"quarn::scene::ObjectSpaceCameraTranslationUniform",
                             "quarn::scene::CameraTranslationUniform",
                             "quarn::scene::uniforms::ConstantObjectSpaceTranslationUniform",
                             "quarn::scene::uniforms::ModelMatrixUniform",
                             "quarn::scene::uniforms::ModelViewMatrixUniform",
                             "quarn::scene::uniforms::ModelViewProjectionMatrixUniform",
                             "quarn::scene::uniforms::ModelViewConstantProjectionMatrixUniform",
                             "quarn::scene::uniforms::NodeTranslationUniform",
                             "quarn::scene::uniforms::ObjectSpaceTranslationUniform",
                             "quarn::scene::uniforms::ViewMatrixUniform",
                             "quarn::scene::uniforms::ViewInverseMatrixUniform",
                             "quarn::scene::uniforms::ProjectionMatrixUniform",
                             "quarn::scene::uniforms::ViewProjectionMatrixUniform"})
        EXPECT_NE(quarn::reflect::TypeRegistry::instance().getTypeByName(name), nullptr) << name;
}

} // namespace
} // namespace quarn::scene::uniforms::test
