#pragma once

#include <string>

#include "quarn/math/vector.h"

namespace quarn::objects {
class Camera;
}

namespace quarn::pebblewick {

// Shows a comic-style word (a scene resource) at the position for one and a
// half seconds, turned to the eye and sized to the same share of the screen
// height ("typo.height", twice over) at any range. Its own copy of the
// material's shader gets a "time" uniform that rises for 0.75 s and falls
// back for 0.75 s; the current level's scheduler runs the fade. A word that
// cannot be built (no such word or material, no visual in the word, a flat
// word, no level) is skipped with a warning.
void showTypo(const std::string& wordKey, const std::string& materialKey, const quarn::math::Vector& eye,
              const quarn::math::Vector& position, quarn::objects::Camera& camera);

// The cached "typo.height"; 0 forgets it, so the next pop-up reads the
// setting again.
float typoHeight();
void resetTypoHeight();

} // namespace quarn::pebblewick
