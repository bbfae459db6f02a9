/*
 * Registers the uniforms that feed translations and matrices of nodes and cameras to shaders, then
 * their effect semantics. Three local functions split the work into translation, model and view
 * uniforms, and reflectSceneUniforms runs them in turn. Within each function a base is described
 * before the classes derived from it, and shared properties are described on the base that
 * declares them. Constructor parameter names are matched by position, one for each template
 * argument.
 */
#include <string>

#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/scene/scenereflectors.h"
#include "quarn/scene/cameratranslationuniform.h"
#include "quarn/scene/uniforms/modelmatrixuniforms.h"
#include "quarn/scene/uniforms/nodetranslationuniform.h"
#include "quarn/scene/uniforms/scenesemantics.h"
#include "quarn/scene/uniforms/viewmatrixuniforms.h"

namespace quarn::scenereflectors {

using quarn::graphics::uniforms::MatrixUniform;
using quarn::graphics::uniforms::VectorUniform;
using quarn::math::Matrix;
using quarn::math::Vector;
using quarn::objects::Camera;
using quarn::objects::Node;
using quarn::reflect::Reflector;
using namespace quarn::scene::uniforms;

namespace {

// These derive from VectorUniform, directly or through NodeTranslationUniform. The first two live
// in quarn::scene rather than in its uniforms namespace, which is why they are written fully
// qualified.
void reflectTranslationUniforms()
{
    Reflector<quarn::scene::ObjectSpaceCameraTranslationUniform>("quarn::scene::ObjectSpaceCameraTranslationUniform")
        .base<VectorUniform>()
        .constructor<>()
        .constructor<std::string>({"parameter1"});
    Reflector<quarn::scene::CameraTranslationUniform>("quarn::scene::CameraTranslationUniform")
        .base<VectorUniform>()
        .constructor<>()
        .constructor<std::string>({"parameter1"});
    // Takes a fixed Vector instead of a node; the names pair up in order, so "translation" is the
    // Vector and "name" the string.
    Reflector<ConstantObjectSpaceTranslationUniform>("quarn::scene::uniforms::ConstantObjectSpaceTranslationUniform")
        .base<VectorUniform>()
        .constructor<>()
        .constructor<Vector, std::string>({"translation", "name"});
    // Must stay ahead of ObjectSpaceTranslationUniform, which builds on it and leaves the "node"
    // property to this base.
    Reflector<NodeTranslationUniform>("quarn::scene::uniforms::NodeTranslationUniform")
        .base<VectorUniform>()
        .constructor<>()
        .constructor<Node*, std::string>({"parameter1", "parameter2"})
        .property("node", &NodeTranslationUniform::node, &NodeTranslationUniform::setNode);
    Reflector<ObjectSpaceTranslationUniform>("quarn::scene::uniforms::ObjectSpaceTranslationUniform")
        .base<NodeTranslationUniform>()
        .constructor<>()
        .constructor<Node*, std::string>({"node", "name"});
}

// Builds a chain in which each level adds to the one before: ModelMatrixUniform brings "node",
// ModelViewMatrixUniform adds "camera", and the two projection variants extend that without
// describing either property again.
void reflectModelUniforms()
{
    Reflector<ModelMatrixUniform>("quarn::scene::uniforms::ModelMatrixUniform")
        .base<MatrixUniform>()
        .constructor<>()
        .constructor<Node*>({"parameter1"})
        .property("node", &ModelMatrixUniform::getNode, &ModelMatrixUniform::setNode);
    Reflector<ModelViewMatrixUniform>("quarn::scene::uniforms::ModelViewMatrixUniform")
        .base<ModelMatrixUniform>()
        .constructor<>()
        .constructor<Node*, Camera*>({"parameter1", "parameter2"})
        .property("camera", &ModelViewMatrixUniform::getCamera, &ModelViewMatrixUniform::setCamera);
    Reflector<ModelViewProjectionMatrixUniform>("quarn::scene::uniforms::ModelViewProjectionMatrixUniform")
        .base<ModelViewMatrixUniform>()
        .constructor<>()
        .constructor<Node*, Camera*>({"parameter1", "parameter2"});
    // The constructors take a projection Matrix in place of a node and camera. An object made this
    // way gets those two through the "node" and "camera" properties described on its bases.
    Reflector<ModelViewConstantProjectionMatrixUniform>(
        "quarn::scene::uniforms::ModelViewConstantProjectionMatrixUniform")
        .base<ModelViewMatrixUniform>()
        .constructor<>()
        .constructor<Matrix>({"parameter1"})
        .constructor<Matrix, std::string>({"parameter1", "parameter2"});
}

// The inverse, projection and combined uniforms all name ViewMatrixUniform as base, since each
// works from a camera and no node. They are siblings, so their order among themselves does not
// matter, but the base goes first.
void reflectViewUniforms()
{
    Reflector<ViewMatrixUniform>("quarn::scene::uniforms::ViewMatrixUniform")
        .base<MatrixUniform>()
        .constructor<>()
        .constructor<Camera*>({"parameter1"});
    Reflector<ViewInverseMatrixUniform>("quarn::scene::uniforms::ViewInverseMatrixUniform")
        .base<ViewMatrixUniform>()
        .constructor<>()
        .constructor<Camera*>({"parameter1"});
    Reflector<ProjectionMatrixUniform>("quarn::scene::uniforms::ProjectionMatrixUniform")
        .base<ViewMatrixUniform>()
        .constructor<>()
        .constructor<Camera*>({"parameter1"});
    Reflector<ViewProjectionMatrixUniform>("quarn::scene::uniforms::ViewProjectionMatrixUniform")
        .base<ViewMatrixUniform>()
        .constructor<>()
        .constructor<Camera*>({"parameter1"});
}

} // namespace

void reflectSceneUniforms()
{
    reflectTranslationUniforms();
    reflectModelUniforms();
    reflectViewUniforms();
    // Runs after the three groups, so the uniform types are already described when their semantics
    // are entered.
    quarn::scene::uniforms::registerSceneSemantics();
}

} // namespace quarn::scenereflectors
