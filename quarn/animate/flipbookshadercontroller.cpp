/*
 * Plays image sequences on a shader by advancing a private clock with each evaluation, picking the
 * frame that the clock falls into and putting its image in texture unit 0. The last image shown is
 * remembered, so the texture is touched only when the frame changes. Attaching to another object
 * clears both clock and memory.
 */
#include "quarn/animate/flipbookshadercontroller.h"

#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"

namespace quarn::animate {

FlipBookShaderController::FlipBookShaderController(FlipBookAnimation* animation)
{
    // evaluate dereferences the listed animations unchecked, so a null must not enter the list.
    if (animation)
        addAnimation(animation);
}

void FlipBookShaderController::controllableChanged(quarn::core::Controllable*)
{
    m_time = 0;
    // Without this, a newly attached shader would not get the current image while it equals the
    // one last shown.
    m_lastImage = nullptr;
}

void FlipBookShaderController::evaluate(double, double deltaTime)
{
    m_time += deltaTime;
    quarn::graphics::Shader* shader = getControlled();
    if (!shader)
        return;
    quarn::graphics::TextureState* state = shader->getOrCreateTextureState();
    state->markChanged();
    // The copying branch below writes into the texture of unit 0, so one has to exist first.
    if (!state->textureUnit(0).getTexture())
        state->setTexture(0, quarn::graphics::TextureRefPtr(new quarn::graphics::Texture));
    for (std::size_t i = 0; i < m_animations.size(); ++i) {
        FlipBookAnimation* animation = animationAt(i);
        if (animation->getWeight() <= 0)
            continue;
        const auto& frames = animation->getFrames();
        // next becomes the first frame later than the clock. With frames at 0, 0.5 and 1, a clock
        // of 0.6 gives next = 2 and shows frame 1; a clock of 1 gives 3, the end.
        std::size_t next = 0;
        while (next < frames.size() && frames[next].time <= m_time)
            ++next;
        // Before the first frame and from the last frame's time on nothing
        // changes: the last frame only marks the end.
        if (next == frames.size() || next == 0)
            continue;
        quarn::graphics::PixelBuffer* image = frames[next - 1].image.get();
        if (!image || image == m_lastImage)
            continue;
        if (image->isRegisteredWithDisplay()) {
            state->setTexture(0, quarn::graphics::TextureRefPtr(new quarn::graphics::Texture(image)));
        } else {
            state->textureUnit(0).getTexture()->copyFrom(*image, quarn::graphics::PixelBuffer::FLAG_NO_MIPMAPS);
        }
        m_lastImage = image;
        return;
    }
}

} // namespace quarn::animate
