/*
 * Feeds LightWave scene text and mesh bytes, all built in memory, to two importers and checks the
 * scene that comes out. Text helpers nest envelopes into a motion block and a byte helper makes a
 * one-triangle LWO2 object, so a test spells out little more than the values it cares about. Scene
 * text goes through a fixture method that parses it into a new scene; mesh bytes go straight to a
 * MeshSceneImporter. Input of an unrecognised format is expected to return false, while recognised
 * input that cannot be read is expected to throw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "quarn/animate/keyframer.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/ioexception.h"
#include "quarn/io/lexer.h"
#include "quarn/modules/import/lwsimporter.h"
#include "quarn/modules/import/meshsceneimporter.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/objects/mesh.h"
#include "quarn/scene/scene.h"
#include "tests/quarn/modules/import/importfixture.h"
#include "tests/quarn/modules/import/lwowriter.h"
#include "tests/support/logcapture.h"

namespace quarn::import::test {

using quarn::animate::GenericKeyframer;
using quarn::scene::Scene;
using quarn::scene::SceneRefPtr;

namespace {

// One envelope channel: keys of (value, time).
std::string channel(int index, const std::vector<std::pair<float, float>>& keys)
{
    // The key count is written ahead of the keys and comes from the same vector, so the two agree.
    // channel(0, {{1, 0}}) writes the count 1 and then the line "Key 1 0" followed by seven zeros.
    std::ostringstream out;
    out << "Channel " << index << "\n{ Envelope\n  " << keys.size() << "\n";
    for (const auto& [value, time] : keys)
        out << "  Key " << value << " " << time << " 0 0 0 0 0 0 0\n";
    out << "  Behaviors 1 1\n}\n";
    return out.str();
}

std::string motion(const char* keyword, const std::vector<float>& values, float time = 0.0f)
{
    // Each value becomes a channel of its own with a single key at the shared time, and its
    // position is the channel number. The tests below expect 0 to 2 to act as translation, 3 to 5
    // as rotation and 6 to 8 as scale.
    std::string text = std::string(keyword) + "\nNumChannels " + std::to_string(values.size()) + "\n";
    for (std::size_t c = 0; c < values.size(); ++c)
        text += channel(int(c), {{values[c], time}});
    return text;
}

std::string triangleObject()
{
    IffBytes chunks;
    chunks.chunk("PNTS", IffBytes().f32(0).f32(0).f32(0).f32(1).f32(0).f32(0).f32(0).f32(1).f32(0));
    chunks.chunk("POLS", IffBytes().tag("FACE").u16(3).u16(0).u16(1).u16(2));
    return IffBytes::form("LWO2", chunks);
}

// Controllers of other types are skipped and the node's order is kept, which the tests rely on
// when they index the result. The pointers own nothing, so the caller has to hold the scene while
// using them.
std::vector<GenericKeyframer*> keyframers(const quarn::objects::Node& node)
{
    std::vector<GenericKeyframer*> result;
    for (quarn::core::Controller* controller : node.getControllers())
        if (auto* keyframer = dynamic_cast<GenericKeyframer*>(controller))
            result.push_back(keyframer);
    return result;
}

} // namespace

class LWSImporterTest : public ImportFixture
{
protected:
    SceneRefPtr import(const std::string& text, bool expected = true)
    {
        // A new importer and scene per call keep one text from influencing the next. If
        // importStream throws, the comparison is not reached, so the value of expected has no
        // effect inside EXPECT_THROW. EXPECT_EQ is needed here because ASSERT_EQ cannot be used in
        // a function that returns a value.
        SceneRefPtr scene(new Scene);
        std::istringstream in(text);
        LWSImporter importer;
        EXPECT_EQ(importer.importStream(in, *scene), expected);
        return scene;
    }
};

TEST_F(LWSImporterTest, FirstVersionMotionPlacesTheObjectAtItsFirstKey)
{
    // This version writes 9 channels and 2 keys as plain numbers, each key being a line of nine
    // values and a second line. Only the first key counts: the node rests at (1, 2, 3), and the
    // second key with 4 5 6 leaves no controller behind.
    SceneRefPtr scene = import("LWSC\n1\n\nAddNullObject Pivot\nObjectMotion (unnamed)\n  9\n  2\n"
                               "  1 2 3 0 0 0 1 1 1\n  0 0 0 0 0\n  4 5 6 0 0 0 1 1 1\n  30 0 0 0 0\n"
                               "EndBehavior 1\n");
    ASSERT_EQ(scene->getChildren().size(), 1u);
    quarn::objects::Node& pivot = *scene->getChildren()[0];
    EXPECT_EQ(pivot.getName(), "Pivot");
    EXPECT_EQ(pivot.getVisual(), nullptr);
    EXPECT_FLOAT_EQ(pivot.getTranslation().x, 1.0f);
    EXPECT_FLOAT_EQ(pivot.getTranslation().y, 2.0f);
    EXPECT_FLOAT_EQ(pivot.getTranslation().z, 3.0f);
    EXPECT_TRUE(pivot.getControllers().empty());
}

TEST_F(LWSImporterTest, EnvelopesBecomeTranslationRotationAndScaleKeys)
{
    SceneRefPtr scene = import("LWSC\n3\n\nAddNullObject Pivot\n" +
                               motion("ObjectMotion", {1, 2, 3, 0.5f, 0, 0, 2, 3, 4}));
    const auto found = keyframers(*scene->getChildren()[0]);
    // Nine channels fold into three keyframers. Their order is checked below by property name,
    // because found[0] to found[2] are then read as translation, rotation and scale.
    ASSERT_EQ(found.size(), 3u);
    std::vector<std::string> properties;
    for (GenericKeyframer* keyframer : found) {
        properties.push_back(keyframer->getPropertyName());
        ASSERT_EQ(keyframer->getSpline().getControlPoints().size(), 1u);
        EXPECT_FLOAT_EQ(keyframer->getSpline().getControlPoints()[0].time, 0.0f);
    }
    EXPECT_EQ(properties, (std::vector<std::string>{"translation", "rotation", "scale"}));
    const float* t = found[0]->getSpline().getControlPoints()[0].values;
    EXPECT_EQ((std::vector<float>{t[0], t[1], t[2]}), (std::vector<float>{1, 2, 3}));
    const float* r = found[1]->getSpline().getControlPoints()[0].values;
    // The rotation key is a quaternion, which holds the half angle: channel 3 is 0.5 radians, so
    // the first component is sin(0.25) and the fourth is cos(0.25).
    EXPECT_NEAR(r[0], std::sin(0.25f), 1e-6);
    EXPECT_NEAR(r[3], std::cos(0.25f), 1e-6);
    const float* s = found[2]->getSpline().getControlPoints()[0].values;
    EXPECT_EQ((std::vector<float>{s[0], s[1], s[2]}), (std::vector<float>{2, 3, 4}));
}

TEST_F(LWSImporterTest, KeyTimesAreInFramesAtTheSceneRate)
{
    // The key sits at frame time 2 and the spline holds it multiplied by the rate: 2 * 25 = 50
    // with the setting, and 2 * 30 = 60 when the text gives no rate.
    for (const auto& [rate, expected] : {std::pair<const char*, float>{"", 60.0f}, {"FramesPerSecond 25\n", 50.0f}}) {
        SCOPED_TRACE(rate);
        SceneRefPtr scene =
            import(std::string("LWSC\n3\n") + rate + "AddNullObject Pivot\n" + motion("ObjectMotion", {1, 2, 3}, 2.0f));
        const auto found = keyframers(*scene->getChildren()[0]);
        ASSERT_FALSE(found.empty());
        EXPECT_FLOAT_EQ(found[0]->getSpline().getControlPoints()[0].time, expected);
    }
}

TEST_F(LWSImporterTest, CamerasAndLightsTakeTheirSettings)
{
    SceneRefPtr scene = import("LWSC\n3\nCameraName Early\nLightName Early\nLightType 2\n"
                               "AddLight\nLightName Sun\nLightColor 1 0.5 0.25\nLightIntensity 0.8\nLightType 2\n"
                               "AddLight\nLightType 1\nAmbientColor 1 1 1\n"
                               "AddCamera\nCameraName Eye\n" +
                               motion("CameraMotion", {0, 1, 0, 0.5f, 0, 9, 9, 9, 9}));
    // The settings named Early come before any AddLight or AddCamera, so they have no node to
    // apply to and must not create one. That leaves two lights and one camera.
    ASSERT_EQ(scene->getChildren().size(), 3u);
    auto* sun = dynamic_cast<quarn::objects::Light*>(scene->getChildren()[0].get());
    auto* other = dynamic_cast<quarn::objects::Light*>(scene->getChildren()[1].get());
    auto* eye = dynamic_cast<quarn::objects::Camera*>(scene->getChildren()[2].get());
    ASSERT_TRUE(sun && other && eye);
    EXPECT_EQ(sun->getName(), "Sun");
    EXPECT_EQ(sun->getType(), quarn::objects::Light::SPOT);
    EXPECT_FLOAT_EQ(sun->getDiffuseColor().g, 0.5f);
    EXPECT_EQ(other->getType(), quarn::objects::Light::OMNI);
    EXPECT_EQ(eye->getName(), "Eye");
    const auto found = keyframers(*eye);
    // The camera gets translation and rotation but no scale, although nine channels were written.
    // The value 9 in channel 5 must not turn it either, since that would move r[1] away from
    // sin(0.25).
    ASSERT_EQ(found.size(), 2u);
    // The camera turns about y by its heading.
    const float* r = found[1]->getSpline().getControlPoints()[0].values;
    EXPECT_NEAR(r[1], std::sin(0.25f), 1e-6);
}

TEST_F(LWSImporterTest, ObjectsAreLoadedThroughTheAssetManager)
{
    addFile("Objects/tri.lwo", triangleObject());
    SceneRefPtr scene = import("LWSC\n3\nLoadObjectLayer 1 Objects/tri.lwo\n");
    ASSERT_EQ(scene->getChildren().size(), 1u);
    EXPECT_EQ(scene->getChildren()[0]->getName(), "Objects/tri.lwo");
    auto* mesh = dynamic_cast<quarn::objects::Mesh*>(scene->getChildren()[0]->getVisual());
    ASSERT_NE(mesh, nullptr);
    // Three corners with three floats each.
    EXPECT_EQ(positions(*mesh).size(), 9u);

    // A reference that cannot be opened and one whose content is no object both end the whole
    // scene import with an exception; neither is skipped.
    EXPECT_THROW(import("LWSC\n3\nLoadObject Objects/missing.lwo\n", false), quarn::io::IOException);
    addFile("Objects/not.lwo", "plain text");
    EXPECT_THROW(import("LWSC\n3\nLoadObject Objects/not.lwo\n", false), quarn::io::IOException);
}

TEST_F(LWSImporterTest, OtherFilesAreRefusedAndBrokenOnesThrow)
{
    import("LWSX\n3\n", false);
    import("LWSC\n4\n", false);
    EXPECT_THROW(import("LWSC\n3\nAddNullObject a\nObjectMotion\nNumChannels 1\nChannel 0\nEnvelope\n", false),
                 quarn::io::LexerException);
    // Two channels are announced, but the text stops after the heading of the second. This
    // surfaces as a different exception type from the envelope cut off above.
    EXPECT_THROW(import("LWSC\n3\nAddNullObject a\nObjectMotion\nNumChannels 2\n" + channel(0, {{1, 0}}) +
                            "Channel 1\n",
                        false),
                 quarn::io::FileReadException);
}

class MeshSceneImporterTest : public ImportFixture
{
};

TEST_F(MeshSceneImporterTest, OffersTheExtensionsOfEveryMeshImporterOnceAskedFromTheStart)
{
    MeshSceneImporter importer;
    // Has to be the first call on this importer: index 2 yields nothing until the enumeration has
    // begun at 0, as the loop below does.
    EXPECT_EQ(importer.extension(2), nullptr);
    std::vector<std::string> extensions;
    for (unsigned i = 0; importer.extension(i); ++i)
        extensions.push_back(importer.extension(i));
    auto lwo = std::find(extensions.begin(), extensions.end(), "lwo");
    ASSERT_NE(lwo, extensions.end());
    // Needed before lwo + 1 is dereferenced, since "lwo" could be the last entry.
    ASSERT_NE(lwo + 1, extensions.end());
    EXPECT_EQ(*(lwo + 1), "lw");
    std::vector<std::string> unique = extensions;
    // std::unique only finds equal neighbours, hence the sort. It works on a copy, and getting the
    // end back means that nothing was dropped.
    std::sort(unique.begin(), unique.end());
    EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end());
}

TEST_F(MeshSceneImporterTest, ImportsAMeshFileAsTheScenesVisual)
{
    MeshSceneImporter importer;
    SceneRefPtr scene(new Scene);
    std::istringstream in(triangleObject());
    EXPECT_TRUE(importer.importStream(in, *scene));
    // The mesh hangs on the scene itself here, whereas the scene importer above puts its objects
    // into child nodes.
    auto* mesh = dynamic_cast<quarn::objects::Mesh*>(scene->getVisual());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(positions(*mesh), (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));

    std::istringstream junk("no mesh at all");
    SceneRefPtr other(new Scene);
    EXPECT_FALSE(importer.importStream(junk, *other));
    EXPECT_EQ(other->getVisual(), nullptr);
}

// The object importer's own reason reaches the caller and the log, not
// "Unknown file format".
TEST_F(MeshSceneImporterTest, AMeshFileOfAKnownFormatThatFailsPassesItsReasonOn)
{
    // The block refers to image 1, which the CLIP chunk below defines as missing.png. Surface,
    // block and clip must all be present for the importer to get as far as looking for the
    // texture.
    IffBytes block;
    block.sub("IMAP", IffBytes().str("")).sub("IMAG", IffBytes().vx(1));
    IffBytes missingTexture;
    missingTexture.chunk("TAGS", IffBytes().str("Rock"))
        .chunk("CLIP", IffBytes().u32(1).sub("STIL", IffBytes().str("missing.png")))
        .chunk("SURF", IffBytes().str("Rock").str("").sub("BLOK", block));
    // No TAGS chunk lists Ghost, so the surface has no tag to belong to.
    IffBytes unknownSurface;
    unknownSurface.chunk("SURF", IffBytes().str("Ghost").str(""));
    const struct { const char* name; std::string bytes; const char* reason; } cases[] = {
        {"missing texture", IffBytes::form("LWO2", missingTexture), "missing.png"},
        {"bad chunk", IffBytes::form("LWO2", unknownSurface), "Ghost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshSceneImporter importer;
        SceneRefPtr scene(new Scene);
        std::istringstream in(c.bytes);
        quarn::test::LogCapture log;
        // Caught by hand rather than with EXPECT_THROW, because the message has to be inspected.
        // ADD_FAILURE covers the path on which nothing is thrown.
        try {
            importer.importStream(in, *scene);
            ADD_FAILURE() << "no exception";
        } catch (const quarn::io::IOException& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).find("Unknown file format"), std::string::npos) << error.what();
        }
        EXPECT_TRUE(log.contains("LightWave 3D object")) << log.text();
        EXPECT_TRUE(log.contains(c.reason)) << log.text();
        EXPECT_EQ(scene->getVisual(), nullptr);
    }
}

} // namespace quarn::import::test
