#pragma once

#include <string>

#include "apps/pebblewick/model/item.h"

namespace quarn::pebblewick {

// A music tape: picked up, it plays its song on the level's radio and
// announces it in the radio's bubble. It starts no cutscene.
class Tape : public Item
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER = entitytypes::TAPE;
    // How long the radio's bubble names the song.
    static constexpr float BUBBLE_SECONDS = 1.5f;

    Tape();
    // The item's copy and the track, with the tape's handlers.
    Tape(const Tape& other);

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new Tape(*this); }

    const std::string& getTrack() const { return m_track; }
    void setTrack(const std::string& track) { m_track = track; }

private:
    void installHandlers();

    std::string m_track;
};

using TapeRefPtr = quarn::core::RefPtr<Tape>;

} // namespace quarn::pebblewick
