#pragma once

#include <string>

namespace quarn::pebblewick::soundsystem {

// A tape's credits cut from its title-table text, artist " - " title " # "
// composer, at the first " - " and the first " # " after it. A text that
// lacks a separator leaves the parts behind it empty.
struct TapeCredits
{
    std::string artist;
    std::string title;
    std::string composer;

    // The one composer of the tapes who produced rather than wrote.
    static constexpr const char* PRODUCER = "J. Vanderhook";

    static TapeCredits cut(const std::string& text);
    // "Written by: " and the composer, "Produced by: " for the producer.
    std::string creditLine() const;
};

} // namespace quarn::pebblewick::soundsystem
