#pragma once

#include "quarn/math/vector.h"

namespace quarn::objects {

// Grows the sphere (center, radius) to hold the other one as well.
void mergeBoundingSpheres(quarn::math::Vector& center, float& radius, const quarn::math::Vector& otherCenter,
                          float otherRadius);

// Grows the box to hold the other box, in x, y and z.
void mergeBoundingBoxes(quarn::math::Vector& minimum, quarn::math::Vector& maximum,
                        const quarn::math::Vector& otherMinimum, const quarn::math::Vector& otherMaximum);

// The empty box has all six coordinates 0.
bool isEmptyBox(const quarn::math::Vector& minimum, const quarn::math::Vector& maximum);

} // namespace quarn::objects
