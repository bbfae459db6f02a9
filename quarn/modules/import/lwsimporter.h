#pragma once

#include <string>

#include "quarn/scene/sceneimporter.h"

namespace quarn::io {
class Lexer;
}

namespace quarn::objects {
class Camera;
class Light;
class Node;
} // namespace quarn::objects

namespace quarn::import {

// Reads LightWave scenes (format versions below 4): null objects, object
// files, cameras and lights, animated by keyframers made from the motion
// envelopes.
class LWSImporter : public quarn::scene::SceneImporter
{
public:
    const char* extension(unsigned) const override { return "lws"; }
    const char* formatName() const override { return "LightWave 3D scene"; }
    bool importStream(std::istream& stream, quarn::scene::Scene& scene) override;

    // Imports the object file into a new child of the parent named after it.
    quarn::objects::Node* loadLWO(const std::string& fileName, quarn::objects::Node* parent);

private:
    enum MotionTarget { MOTION_OBJECT, MOTION_CAMERA, MOTION_LIGHT };

    void readStatement(quarn::io::Lexer& lexer, const std::string& keyword, int line, quarn::scene::Scene& scene);
    void readMotion(quarn::io::Lexer& lexer, int line, quarn::objects::Node* node, MotionTarget target);
    void readEnvelopes(quarn::io::Lexer& lexer, quarn::objects::Node* node, MotionTarget target);

    int m_version = 0;
    float m_framesPerSecond = 30.0f;
    quarn::objects::Node* m_object = nullptr;
    quarn::objects::Camera* m_camera = nullptr;
    quarn::objects::Light* m_light = nullptr;
};

} // namespace quarn::import
