/*
 * Checks how transforms, animation curves and cameras from Maya text become engine nodes and
 * keyframers. The first test calls setupTransform directly on a node from a context of its own;
 * the others run a whole scene through the fixture's readAndConvert and inspect the controllers on
 * the result. The last one also saves the converted tree and loads it again, in binary and in XML.
 * Expected values are worked out from the Maya numbers, with frame 1 as time 0 and 24 frames to a
 * unit of time.
 */
#include "quarn/modules/maya/mayatransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "quarn/animate/keyframer.h"
#include "quarn/math/quaternion.h"
#include "quarn/modules/maya/camerafovkeyframer.h"
#include "quarn/objects/camera.h"
#include "quarn/reflect/value.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlsavetoken.h"
#include "tests/quarn/modules/maya/mayascenes.h"

namespace quarn::maya::test {
namespace {

using quarn::math::Quaternion;

// Returns the first controller whose dynamic type is K or derives from it, or null when there is
// none, so callers check the result before using it.
template <class K> K* keyframer(quarn::core::Controllable& target)
{
    for (auto* controller : target.getControllers())
        if (auto* found = dynamic_cast<K*>(controller))
            return found;
    return nullptr;
}

void expectRotation(const quarn::objects::Node& node, const Quaternion& q, const char* name)
{
    // q and -q are the same rotation.
    const Quaternion r = node.getRotation();
    // The dot product of two unit quaternions is 1 when they are equal and -1 when they differ
    // only in sign. Taking the absolute value accepts both.
    const float d = std::fabs(r.x * q.x + r.y * q.y + r.z * q.z + r.w * q.w);
    EXPECT_NEAR(d, 1.0f, 1e-5f) << name;
}

TEST_F(MayaSceneTest, TransformsAndPivots)
{
    struct Case
    {
        const char* name;
        std::string attributes;
        quarn::math::Vector translation;
        quarn::math::Vector scale;
        Quaternion rotation;
    };
    const float degree = 3.1415927f / 180.0f;
    // The expected rotations carry the opposite sign of the Maya angle: 90 degrees about y is
    // compared with -90. In the scale pivot case, scaling by 3 about x = 1 sends the origin to 1 +
    // 3 * (0 - 1) = -2, which has to appear as translation.
    const Case cases[] = {
        {"plain", "setAttr \".t\" -type \"double3\" 1 2 3;\nsetAttr \".r\" -type \"double3\" 0 90 0;\n"
                  "setAttr \".s\" -type \"double3\" 2 2 2;\n",
         {1, 2, 3}, {2, 2, 2}, Quaternion::fromEulerAngles(0, -90 * degree, 0)},
        // Half a turn about a pivot one unit along x moves the node two
        // units; the orientation is the turn itself.
        {"rotate pivot", "setAttr \".r\" -type \"double3\" 0 180 0;\nsetAttr \".rp\" -type \"double3\" 1 0 0;\n",
         {2, 0, 0}, {1, 1, 1}, Quaternion::fromEulerAngles(0, -180 * degree, 0)},
        {"scale pivot", "setAttr \".s\" -type \"double3\" 3 1 1;\nsetAttr \".sp\" -type \"double3\" 1 0 0;\n",
         {-2, 0, 0}, {3, 1, 1}, Quaternion()},
        {"defaults", "", {0, 0, 0}, {1, 1, 1}, Quaternion()},
    };
    for (const Case& c : cases) {
        // A new context for each case, so that nodes[0] is the one transform just read.
        MayaImportContext local;
        // The inner brackets matter: HEADER is a char pointer and cannot be added to a literal, so
        // the std::string has to be formed first.
        std::istringstream stream(HEADER + ("createNode transform -n \"t\";\n" + c.attributes));
        ASSERT_TRUE(local.interpretStream(stream));
        quarn::objects::NodeRefPtr node = new quarn::objects::Node;
        setupTransform(*local.nodes[0], *node);
        EXPECT_EQ(node->getName(), "t");
        for (int k = 0; k < 3; ++k) {
            // Steps through x, y and z from the address of x, which relies on the three lying next
            // to each other in Vector.
            EXPECT_NEAR((&node->getTranslation().x)[k], (&c.translation.x)[k], 1e-5f) << c.name;
            EXPECT_NEAR((&node->getScale().x)[k], (&c.scale.x)[k], 1e-5f) << c.name;
        }
        expectRotation(*node, c.rotation, c.name);
    }
}

// Keys given as frame and value pairs.
std::string curve(const std::string& name, const std::string& keys)
{
    std::istringstream in(keys);
    int numbers = 0;
    for (std::string word; in >> word;)
        ++numbers;
    // Two numbers make a key and the range includes its end: "1 5 25 7" has four numbers, so the
    // last index is 4 / 2 - 1 = 1 and the text reads ktv[0:1]. The keys must hold at least one
    // full pair.
    const std::string last = std::to_string(numbers / 2 - 1);
    return "createNode animCurveTL -n \"" + name + "\";\nsetAttr \".ktv[0:" + last + "]\" " + keys + ";\n";
}

TEST_F(MayaSceneTest, CurvesBecomeKeyframers)
{
    readAndConvert("createNode transform -n \"mover\";\nsetAttr \".t\" -type \"double3\" 1 2 3;\n" +
                   curve("mover_tx", "1 5 25 7") + curve("mover_ty", "13 9") +
                   "connectAttr \"mover_tx.o\" \"mover.tx\";\nconnectAttr \"mover_ty.o\" \"mover.ty\";\n"
                   "createNode transform -n \"still\";\n"
                   "createNode animCurveTL -n \"still_tx\";\nsetAttr \".ktv[0]\" 1 4;\n"
                   "connectAttr \"still_tx.o\" \"still.tx\";\n"
                   "createNode transform -n \"turner\";\n"
                   "createNode animCurveTA -n \"turner_ry\";\nsetAttr -s 2 \".ktv[0:1]\" 1 0 49 90;\n"
                   "connectAttr \"turner_ry.o\" \"turner.ry\";\n");
    auto* translation = keyframer<quarn::animate::NodeTranslationKeyframer>(*root->findChild("mover"));
    ASSERT_NE(translation, nullptr);
    const auto& points = translation->getSpline().getControlPoints();
    // Frame 1 lands on the rest key, frame 13's y on the key at time 1.
    ASSERT_EQ(points.size(), 2u);
    // Frame 1 gives (1 - 1) / 24 = 0 and frame 25 gives (25 - 1) / 24 = 1.
    EXPECT_FLOAT_EQ(points[0].time, 0.0f);
    EXPECT_FLOAT_EQ(points[1].time, 1.0f);
    // Where a channel has no key for a point, the value of ".t" stands in. The first point takes x
    // = 5 from its curve and keeps 2 and 3; the second takes 7 and 9 from the curves, and z stays
    // 3 as it has no curve.
    const float expected[2][3] = {{5, 2, 3}, {7, 9, 3}};
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(points[std::size_t(k)].values[i], expected[k][i]) << k << " " << i;
    EXPECT_EQ(translation->getSpline().getLoop(), quarn::math::Spline::LOOP_CONTINUOUS);
    // One key only: nothing to animate.
    EXPECT_TRUE(root->findChild("still")->getControllers().empty());

    auto* rotation = keyframer<quarn::animate::NodeRotationKeyframer>(*root->findChild("turner"));
    ASSERT_NE(rotation, nullptr);
    const auto& turns = rotation->getSpline().getControlPoints();
    ASSERT_EQ(turns.size(), 2u);
    // Frame 49 gives (49 - 1) / 24 = 2.
    EXPECT_FLOAT_EQ(turns[1].time, 2.0f);
    // The angle changes sign here as it does for a rotation without animation, so the last key of
    // 90 degrees is compared with -90.
    const Quaternion q = Quaternion::fromEulerAngles(0, -90 * 0.017453292f, 0);
    // The control point stores the quaternion in the order x, y, z, w. The absolute value again
    // allows for the opposite sign.
    const float dotted = turns[1].values[0] * q.x + turns[1].values[1] * q.y + turns[1].values[2] * q.z +
                         turns[1].values[3] * q.w;
    EXPECT_NEAR(std::fabs(dotted), 1.0f, 1e-5f);
}

TEST_F(MayaSceneTest, CamerasAndTheirFieldOfView)
{
    readAndConvert("createNode transform -n \"cam\";\ncreateNode camera -n \"camShape\" -p \"cam\";\n"
                   "createNode transform -n \"zoom\";\ncreateNode camera -n \"zoomShape\" -p \"zoom\";\n"
                   "setAttr \".ncp\" 0.5;\nsetAttr \".fcp\" 200;\nsetAttr \".cap\" -type \"double2\" 1 0.5;\n"
                   "createNode animCurveTU -n \"zoom_fl\";\nsetAttr -s 2 \".ktv[0:1]\" 1 25.4 25 12.7;\n"
                   "connectAttr \"zoom_fl.o\" \"zoomShape.fl\";\n");
    auto* plain = dynamic_cast<quarn::objects::Camera*>(converted("camShape")->sceneNode.get());
    ASSERT_NE(plain, nullptr);
    // This camera sets no attributes, so its planes, aperture and focal length are the defaults of
    // a camera node.
    EXPECT_FLOAT_EQ(plain->getNearPlane(), 0.01f);
    EXPECT_FLOAT_EQ(plain->getFarPlane(), 1000.0f);
    // The aperture is given in inches and the focal length in millimetres. The angle is 2 *
    // atan(aperture / (2 * focal length)), here 1.417 * 25.4 = 35.99 mm over 2 * 35 = 70, or about
    // 0.95 radians.
    EXPECT_NEAR(plain->getFov(), 2.0 * std::atan(1.417 * 25.4 / 70.0), 1e-6);
    EXPECT_NEAR(plain->getFov(), 0.94984, 1e-5);
    EXPECT_TRUE(plain->getControllers().empty());

    auto* zoom = dynamic_cast<quarn::objects::Camera*>(converted("zoomShape")->sceneNode.get());
    ASSERT_NE(zoom, nullptr);
    EXPECT_FLOAT_EQ(zoom->getNearPlane(), 0.5f);
    EXPECT_FLOAT_EQ(zoom->getFarPlane(), 200.0f);
    ASSERT_EQ(zoom->getControllers().size(), 1u);
    quarn::core::Controller* fov = zoom->getControllers()[0];
    // An aperture of 25.4 mm at focal lengths of 25.4 and 12.7 mm.
    fov->evaluate(0.0, 0.0);
    // At time 0 the ratio is 25.4 / (2 * 25.4) = 0.5. At time 1, which is frame 25, it is 25.4 /
    // (2 * 12.7) = 1, a field of view of 90 degrees.
    EXPECT_NEAR(zoom->getFov(), 2.0 * std::atan(0.5), 1e-5);
    fov->evaluate(1.0, 0.0);
    EXPECT_NEAR(zoom->getFov(), 2.0 * std::atan(1.0), 1e-5);
}

std::string save(quarn::objects::Node* node, bool binary)
{
    std::ostringstream out;
    quarn::serialize::BinarySaveToken binaryToken;
    quarn::serialize::XMLSaveToken xmlToken;
    // Both tokens exist, and the reference picks one. The casts give the two branches a common
    // type, without which the conditional would not compile.
    quarn::serialize::SaveToken& token = binary ? static_cast<quarn::serialize::SaveToken&>(binaryToken)
                                                : static_cast<quarn::serialize::SaveToken&>(xmlToken);
    quarn::serialize::Serializer::saveToStream(out, quarn::reflect::Value(node), token);
    return out.str();
}

// Level caches baked from Maya scenes hold their cameras' zooms.
TEST_F(MayaSceneTest, AnimatedFieldsOfViewAreSavedAndLoadedWithTheirKeys)
{
    readAndConvert(
        "createNode transform -n \"zoom\";\ncreateNode camera -n \"zoomShape\" -p \"zoom\";\n"
        "setAttr \".cap\" -type \"double2\" 1 0.5;\n"
        "createNode animCurveTU -n \"zoom_fl\";\nsetAttr -s 3 \".ktv[0:2]\" 1 25.4 25 12.7 49 50.8;\n"
        "connectAttr \"zoom_fl.o\" \"zoomShape.fl\";\n");
    const auto* original = keyframer<CameraFOVKeyframer>(*root->findChild("zoomShape"));
    ASSERT_NE(original, nullptr);
    // A reference into the keyframer of the original tree, which root keeps alive while both
    // loaded copies are compared with it.
    const auto& keys = original->getSpline().getControlPoints();
    ASSERT_EQ(keys.size(), 3u);
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "xml");
        // Loading is the same call for both formats, with no hint about which one the stream
        // holds.
        std::istringstream in(save(root.get(), binary));
        quarn::objects::NodeRefPtr loaded(
            quarn::serialize::Serializer::loadFromStream(in).getPointer<quarn::objects::Node>());
        ASSERT_TRUE(loaded);
        auto* camera = dynamic_cast<quarn::objects::Camera*>(loaded->findChild("zoomShape"));
        ASSERT_NE(camera, nullptr);
        // Exactly one controller: the keyframer must be neither lost nor attached twice by
        // loading.
        ASSERT_EQ(camera->getControllers().size(), 1u);
        auto* fov = dynamic_cast<CameraFOVKeyframer*>(camera->getControllers()[0]);
        ASSERT_NE(fov, nullptr);
        const auto& points = fov->getSpline().getControlPoints();
        ASSERT_EQ(points.size(), keys.size());
        for (std::size_t k = 0; k < keys.size(); ++k) {
            EXPECT_FLOAT_EQ(points[k].time, keys[k].time) << k;
            EXPECT_FLOAT_EQ(points[k].values[0], keys[k].values[0]) << k;
        }
        // And it still drives the camera it came with.
        fov->evaluate(1.0, 0.0);
        EXPECT_NEAR(camera->getFov(), 2.0 * std::atan(1.0), 1e-5);
    }
}

} // namespace
} // namespace quarn::maya::test
