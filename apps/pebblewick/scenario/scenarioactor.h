#pragma once

#include <cstdint>
#include <string>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/math/vector.h"

namespace quarn::graphics {
class Texture;
}
namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick {

class WorldModel;

// A speaker of cutscene lines: the scene node its bubbles point at, found by
// the actor's name, an anchor offset in that node's space and the emotion
// shown with its next bubble.
class ScenarioActor : public quarn::core::RefCounted
{
public:
    enum Emotion : std::int32_t {
        ARROGANT = 0,
        EXCITED = 1,
        FEAR = 2,
        FURIOUS = 3,
        HAPPY = 4,
        NORMAL = 5,
        PAIN = 6,
        QUESTION = 7
    };

    // What an actor needs of the world, whose library sits above this one:
    // it fills these at start-up. Each answers null (false) when the world
    // lacks the thing asked for.
    struct World
    {
        quarn::objects::Node* (*playerNode)(WorldModel* world) = nullptr;
        // Whether the player's item flags hold the rucksack and it is set.
        bool (*playerHasRucksack)(WorldModel* world) = nullptr;
        quarn::objects::Node* (*ghormNode)(WorldModel* world) = nullptr;
        quarn::objects::Node* (*entityNode)(WorldModel* world, const std::string& name) = nullptr;
    };
    static void setWorld(const World& world);

    ScenarioActor(const std::string& name, WorldModel* worldModel, const quarn::math::Vector& offset);

    virtual void finalize() {}

    // The node the bubbles point at; null (with a warning) when there is none.
    quarn::objects::Node* getNode() const;
    // The anchor in world space; the origin when the actor has no node.
    quarn::math::Vector worldPosition() const;
    // The anchor in pixels from the screen centre, y upwards, as the current
    // stage's camera sees it. An anchor behind the camera lies beyond the
    // screen edge opposite to its mirrored projection.
    quarn::math::Vector screenPosition() const;
    // Where a bubble at a location around the anchor goes (see
    // screenPosition); spacing is in fractions of the picture height.
    quarn::math::Vector bubblePosition(int location, float spacing) const;
    // "textures.actors." + name + "_" + emotion word; null when missing.
    quarn::graphics::Texture* emotionTexture() const;
    // The word an emotion uses in texture keys ("normal" for unknown ones).
    static const char* emotionWord(int emotion);

    const std::string& getName() const { return m_name; }
    WorldModel* getWorldModel() const { return m_worldModel; }
    const quarn::math::Vector& getOffset() const { return m_offset; }
    Emotion getEmotion() const { return m_emotion; }
    void setEmotion(Emotion emotion) { m_emotion = emotion; }

private:
    // The node by name without the warning.
    quarn::objects::Node* findNode() const;
    void warnNoNode() const;
    // Normalised window coordinates (0 to 1, y from the top) of the anchor,
    // mirrored when it lies behind the camera; false without a display.
    bool projectAnchor(float& width, float& height, float& sx, float& sy) const;

    std::string m_name;
    WorldModel* m_worldModel;
    quarn::math::Vector m_offset;
    Emotion m_emotion = NORMAL;
};

using ScenarioActorRefPtr = quarn::core::RefPtr<ScenarioActor>;

} // namespace quarn::pebblewick
