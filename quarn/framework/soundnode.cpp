/*
 * Places a sound in the scene: on each update the node copies its world position to the sound's
 * output channel, then lets the base node update.
 */
#include "quarn/framework/soundnode.h"

#include <ostream>

namespace quarn::framework {

SoundNode::SoundNode() : SoundNode(new quarn::audio::Sound) {}

SoundNode::SoundNode(quarn::audio::Sound* sound) : m_sound(sound)
{
    hide(true, true);
}

SoundNode::SoundNode(const std::string& fileName, bool buffered)
    : SoundNode(quarn::audio::Sound::loadFromFile(fileName, buffered))
{
}

SoundNode::SoundNode(const SoundNode& other) : Node(other), m_sound(other.m_sound)
{
    hide(true, true);
}

void SoundNode::update(double time, double deltaTime)
{
    quarn::audio::OutputChannel* channel = m_sound->getChannel();
    // A sound may have no channel, and an inaudible one needs no position. As this runs before
    // Node::update(), any movement made there reaches the channel on the next call.
    if (channel && channel->isAudible()) {
        quarn::math::Vector position = matrixAbsolute().translationVector();
        position.w = 1.0f;
        channel->setPosition(position);
    }
    Node::update(time, deltaTime);
}

void SoundNode::dump(std::ostream& out) const
{
    Node::dump(out);
    if (const quarn::audio::SampleStream* stream = m_sound->getSourceStream())
        out << stream->format().describe() << std::endl;
}

} // namespace quarn::framework
