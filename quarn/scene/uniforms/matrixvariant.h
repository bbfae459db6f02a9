#pragma once

#include "quarn/math/matrix.h"

namespace quarn::render {
struct RenderJob;
}

namespace quarn::scene::uniforms {

// What a scene matrix uniform makes of its source matrix.
enum MatrixVariant { VARIANT_PLAIN, VARIANT_INVERSE, VARIANT_TRANSPOSE, VARIANT_INVERSE_TRANSPOSE };

// The inverse first, then the transpose, as the variant asks.
quarn::math::Matrix applyVariant(const quarn::math::Matrix& source, MatrixVariant variant);

// The render job's matrices, or the identity where the job has none.
const quarn::math::Matrix& jobModelMatrix(const quarn::render::RenderJob* job);
const quarn::math::Matrix& jobViewMatrix(const quarn::render::RenderJob* job);
const quarn::math::Matrix& jobModelViewMatrix(const quarn::render::RenderJob* job);
const quarn::math::Matrix& jobModelViewProjectionMatrix(const quarn::render::RenderJob* job);
const quarn::math::Matrix& jobProjectionMatrix(const quarn::render::RenderJob* job);

} // namespace quarn::scene::uniforms
