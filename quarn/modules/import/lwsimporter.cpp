/*
 * Builds a scene from the token stream of a LightWave scene file. importStream checks the
 * signature and version, then passes the keyword that opens each statement to readStatement. The
 * last object, camera and light made are remembered, and later name, colour and motion statements
 * act on them, so the order of statements carries meaning. Motions go through readMotion, which
 * takes one fixed position from version 1 files and leaves the others to readEnvelopes. Arguments
 * are consumed even when there is no node to apply them to, which keeps the token stream in step.
 */
#include "quarn/modules/import/lwsimporter.h"

#include <cctype>
#include <cstring>

#include "quarn/animate/keyframer.h"
#include "quarn/core/logger.h"
#include "quarn/io/ioexception.h"
#include "quarn/io/lexer.h"
#include "quarn/math/quaternion.h"
#include "quarn/modules/import/lwoimporter.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/objects/mesh.h"
#include "quarn/scene/scene.h"

namespace quarn::import {

using quarn::io::Lexer;
using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 have where char is signed.
std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Takes every token left on the line.
void skipLine(Lexer& lexer, int line)
{
    while (lexer.peekToken().type != Lexer::TOKEN_END && lexer.peekToken().line == line)
        lexer.eatToken();
}

// The texts of the tokens left on the line, joined.
std::string restOfLine(Lexer& lexer, int line)
{
    // A keyword with nothing behind it yields an empty string instead of taking tokens from the
    // next line.
    if (lexer.peekToken().type == Lexer::TOKEN_END || lexer.peekToken().line != line)
        return std::string();
    return lexer.restOfLine();
}

void expectToken(Lexer& lexer, char kind)
{
    // The token is consumed even if it is the wrong one; the exception then reports that token's
    // line.
    const Lexer::Token token = lexer.eatToken();
    if (token.type == kind)
        return;
    Lexer::Token expected;
    expected.type = kind;
    throw quarn::io::LexerException("Read token " + Lexer::describe(token) + ", but expected " +
                                        Lexer::describe(expected) + "!",
                                    lexer.getName(), token.line, QUARN_SOURCE_POSITION);
}

quarn::animate::GenericKeyframer* attachKeyframer(quarn::objects::Node& node, const char* property)
{
    // The local reference ends on return, so the raw pointer handed back relies on the node
    // holding on to its controller.
    quarn::core::RefPtr<quarn::animate::GenericKeyframer> keyframer(new quarn::animate::GenericKeyframer(property));
    node.addController(keyframer.get());
    return keyframer.get();
}

const Vector AXIS_X(1.0f, 0.0f, 0.0f);
const Vector AXIS_Y(0.0f, 1.0f, 0.0f);
const Vector AXIS_Z(0.0f, 0.0f, 1.0f);

} // namespace

bool LWSImporter::importStream(std::istream& stream, quarn::scene::Scene& scene)
{
    // The signature is read as raw bytes and the stream put back, because the lexer expects "LWSC"
    // again as its first name. The start is remembered, as the stream need not begin at position
    // 0.
    const std::streampos start = stream.tellg();
    char magic[4] = {};
    stream.read(magic, 4);
    if (stream.gcount() != 4 || std::memcmp(magic, "LWSC", 4) != 0)
        return false;
    stream.clear();
    stream.seekg(start);

    // Resets what an earlier import left, so that no statement reaches a node of another scene. 30
    // frames per second holds until the file says otherwise.
    m_framesPerSecond = 30.0f;
    m_object = nullptr;
    m_camera = nullptr;
    m_light = nullptr;
    Lexer lexer;
    lexer.tokenize(stream);
    lexer.expectName();
    m_version = lexer.readInteger();
    // Newer versions are refused before anything is added to the scene.
    if (m_version >= 4)
        return false;

    // The line of the first token goes along with the keyword, so that a statement knows where its
    // own arguments stop. For a keyword behind an opening brace it is the line of the brace.
    while (lexer.peekToken().type != Lexer::TOKEN_END) {
        const Lexer::Token first = lexer.peekToken();
        std::string keyword;
        if (first.type == Lexer::TOKEN_NAME) {
            keyword = lexer.eatToken().text;
        } else if (first.type == '{') {
            lexer.eatToken();
            keyword = lexer.expectName();
        } else {
            // Also clears up what statements leave behind: if a number remains on a line after its
            // arguments were read, the loop comes by here and drops the rest of that line.
            skipLine(lexer, first.line);
            continue;
        }
        readStatement(lexer, lower(keyword), first.line, scene);
    }
    return true;
}

// The keyword must already be in lower case, as it is compared with lower-case words only.
void LWSImporter::readStatement(Lexer& lexer, const std::string& keyword, int line, quarn::scene::Scene& scene)
{
    if (keyword == "addnullobject") {
        m_object = quarn::objects::Node::createChild(restOfLine(lexer, line), &scene, nullptr);
    } else if (keyword == "loadobject") {
        m_object = loadLWO(restOfLine(lexer, line), &scene);
    } else if (keyword == "loadobjectlayer") {
        // The layer number is taken off first so that it does not become part of the file name. It
        // is not used to choose a layer.
        lexer.readInteger();
        m_object = loadLWO(restOfLine(lexer, line), &scene);
    } else if (keyword == "objectmotion") {
        readMotion(lexer, line, m_object, MOTION_OBJECT);
    } else if (keyword == "addcamera") {
        quarn::core::RefPtr<quarn::objects::Camera> camera(new quarn::objects::Camera);
        scene.addChild(camera.get());
        m_camera = camera.get();
    } else if (keyword == "cameraname") {
        // Read before the test for a camera, so the name is consumed either way. The light
        // statements below do the same.
        const std::string name = restOfLine(lexer, line);
        if (m_camera)
            m_camera->setName(name);
    } else if (keyword == "cameramotion") {
        readMotion(lexer, line, m_camera, MOTION_CAMERA);
    } else if (keyword == "addlight") {
        quarn::core::RefPtr<quarn::objects::Light> light(new quarn::objects::Light);
        scene.addChild(light.get());
        m_light = light.get();
    } else if (keyword == "lightname") {
        const std::string name = restOfLine(lexer, line);
        if (m_light)
            m_light->setName(name);
    } else if (keyword == "lightmotion") {
        readMotion(lexer, line, m_light, MOTION_LIGHT);
    } else if (keyword == "lightcolor") {
        // Three separate statements fix the reading order. C++ does not fix the order in which
        // function arguments are evaluated, so reading inside the Color call could swap the
        // channels.
        const float r = float(lexer.readNumber());
        const float g = float(lexer.readNumber());
        const float b = float(lexer.readNumber());
        if (m_light)
            m_light->setDiffuseColor(quarn::graphics::Color(r, g, b, 1.0f));
    } else if (keyword == "lightintensity" || keyword == "ambientintensity") {
        lexer.readNumber();
    } else if (keyword == "lighttype") {
        const int type = lexer.readInteger();
        // Type 2 is a spot light; any other number, such as 0 or 1, gives an omni light.
        if (m_light)
            m_light->setType(type == 2 ? quarn::objects::Light::SPOT : quarn::objects::Light::OMNI);
    } else if (keyword == "ambientcolor") {
        for (int i = 0; i < 3; ++i)
            lexer.readNumber();
    } else if (keyword == "framespersecond") {
        // Key times are scaled while a motion is being read, so the rate applies only to motions
        // that come after this line.
        m_framesPerSecond = float(lexer.readNumber());
    } else {
        skipLine(lexer, line);
    }
}

quarn::objects::Node* LWSImporter::loadLWO(const std::string& fileName, quarn::objects::Node* parent)
{
    QUARN_LOG(LOG_INFO) << "Importing '" << fileName << "'..." << std::endl;
    quarn::core::RefPtr<quarn::objects::Mesh> mesh(new quarn::objects::Mesh);
    // The importer lives for this one file; the mesh keeps what is needed from it. A false result
    // is turned into an exception, which ends the import of the whole scene.
    LWOImporter importer;
    if (!importer.importFileWith(fileName, mesh.get()))
        throw quarn::io::IOException("Could not import file!", fileName, QUARN_SOURCE_POSITION);
    return quarn::objects::Node::createChild(fileName, parent, mesh.get());
}

void LWSImporter::readMotion(Lexer& lexer, int line, quarn::objects::Node* node, MotionTarget target)
{
    if (m_version != 1) {
        readEnvelopes(lexer, node, target);
        return;
    }
    // The first generation's keys hold no envelope worth animating: the
    // object stands where its first key puts it.
    skipLine(lexer, line);
    // The first of the two counts is not needed, but it stands before the number of keys.
    lexer.readInteger();
    const int keys = lexer.readInteger();
    if (keys <= 0)
        return;
    // Taken before the numbers are read, since afterwards the next token may already be on another
    // line.
    const int keyLine = lexer.peekToken().line;
    const float x = float(lexer.readNumber());
    const float y = float(lexer.readNumber());
    const float z = float(lexer.readNumber());
    if (node)
        node->setTranslationXYZ(x, y, z);
    // Drops the rest of the first key and then the line after it. Further keys start with numbers,
    // not names, so the loop in importStream passes over them line by line.
    skipLine(lexer, keyLine);
    skipLine(lexer, lexer.peekToken().line);
}

void LWSImporter::readEnvelopes(Lexer& lexer, quarn::objects::Node* node, MotionTarget target)
{
    // Names in this block are required but not compared, so any word does; the layout alone
    // decides what a number means.
    lexer.expectName();
    const int channels = lexer.readInteger();
    quarn::animate::GenericKeyframer* translation = nullptr;
    quarn::animate::GenericKeyframer* rotation = nullptr;
    quarn::animate::GenericKeyframer* scale = nullptr;
    // Without a node the keyframers stay null and the block is still read to its end, or its
    // tokens would be taken for statements. Only objects get a scale track.
    if (node) {
        translation = attachKeyframer(*node, "translation");
        rotation = attachKeyframer(*node, "rotation");
        if (target == MOTION_OBJECT)
            scale = attachKeyframer(*node, "scale");
    }
    // Every channel is read whole before the next, so a key of the last
    // channel of a vector takes the other components from the last keys of
    // the earlier channels.
    float position[3] = {0.0f, 0.0f, 0.0f};
    float scaling[3] = {1.0f, 1.0f, 1.0f};
    Quaternion r;
    for (int c = 0; c < channels; ++c) {
        lexer.expectName();
        lexer.readInteger();
        expectToken(lexer, '{');
        lexer.expectName();
        const int keys = lexer.readInteger();
        for (int k = 0; k < keys; ++k) {
            lexer.expectName();
            const float v = float(lexer.readNumber());
            // Turns the key's time into frames: 2.0 at 30 frames per second becomes 60.
            const float time = float(lexer.readNumber()) * m_framesPerSecond;
            // These seven numbers are not used, but they have to be consumed so that the next key
            // starts at its name.
            for (int i = 0; i < 7; ++i)
                lexer.readNumber();
            // Channels 0 to 2 are x, y and z, and a key is added only on z. If x ended at 1 and y
            // at 2, z keys of 5 and 7 give (1, 2, 5) and (1, 2, 7).
            if (c <= 2) {
                position[c] = v;
                if (c == 2 && translation)
                    translation->addKeyframe(position, time);
                continue;
            }
            // A camera's rotation is complete with channel 4, and its later channels are read
            // without effect. Objects and lights add their rotation keys on channel 5.
            if (target == MOTION_CAMERA) {
                if (c == 3) {
                    r = Quaternion(AXIS_Y, v);
                } else if (c == 4) {
                    r *= Quaternion(AXIS_X, v);
                    if (rotation)
                        rotation->addRotationKeyframe(r, time, r.angle());
                }
                continue;
            }
            if (c == 3) {
                r = Quaternion(AXIS_X, v);
            } else if (c == 4) {
                r *= Quaternion(AXIS_Y, v);
            } else if (c == 5) {
                r *= Quaternion(AXIS_Z, v);
                if (rotation)
                    rotation->addRotationKeyframe(r, time, r.angle());
            } else if (target == MOTION_OBJECT && c <= 8) {
                // Channels 6, 7 and 8 map to components 0, 1 and 2. The upper limit in the
                // condition keeps further channels from writing past the array.
                scaling[c - 6] = v;
                if (c == 8 && scale)
                    scale->addKeyframe(scaling, time);
            }
        }
        // Each channel closes with a name and two numbers, read only to reach the brace.
        lexer.expectName();
        lexer.readNumber();
        lexer.readNumber();
        expectToken(lexer, '}');
    }
}

} // namespace quarn::import
