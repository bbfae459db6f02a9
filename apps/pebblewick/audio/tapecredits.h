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

    static TapeCredits cut(const std::string& text);
};

} // namespace quarn::pebblewick::soundsystem
