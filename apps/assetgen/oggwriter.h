#pragma once

#include <string>
#include <vector>

namespace quarn::assetgen {

// Writes mono samples in [-1, 1] as an Ogg Vorbis file.
void writeOggVorbis(const std::string& path, const std::vector<float>& samples, int rate);

// A short sound: a tone of the given pitch with a little noise, fading out.
std::vector<float> synthesize(double seconds, double frequency, double noise, unsigned seed, int rate);

} // namespace quarn::assetgen
