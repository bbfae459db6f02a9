/*
 * Cuts one line of text into artist, title and composer by searching for two separators, and words
 * the credit for the composer.
 */
#include "apps/pebblewick/audio/tapecredits.h"

namespace quarn::pebblewick::soundsystem {

namespace {

const std::string TITLE_SEPARATOR = " - ";
const std::string COMPOSER_SEPARATOR = " # ";

} // namespace

TapeCredits TapeCredits::cut(const std::string& text)
{
    TapeCredits credits;
    const std::size_t dash = text.find(TITLE_SEPARATOR);
    // The composer mark is searched for only behind the title mark. In "A - B # C" the dash is
    // found at 1, the search goes on from 4 and finds the hash at 5, so the title is the one
    // character "B" and the composer starts at 8.
    const std::size_t searchFrom = dash == std::string::npos ? 0 : dash + TITLE_SEPARATOR.size();
    const std::size_t hash = text.find(COMPOSER_SEPARATOR, searchFrom);
    // Without a dash the artist runs up to the hash; with neither, npos makes substr take the
    // whole text.
    const std::size_t artistEnd = dash != std::string::npos ? dash : hash;
    credits.artist = text.substr(0, artistEnd);
    if (dash != std::string::npos)
        credits.title = text.substr(searchFrom, hash == std::string::npos ? std::string::npos : hash - searchFrom);
    if (hash != std::string::npos)
        credits.composer = text.substr(hash + COMPOSER_SEPARATOR.size());
    return credits;
}

std::string TapeCredits::creditLine() const
{
    return std::string(composer == PRODUCER ? "Produced by" : "Written by") + ": " + composer;
}

} // namespace quarn::pebblewick::soundsystem
