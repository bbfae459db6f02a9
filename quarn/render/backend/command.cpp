/*
 * Builds and reads back the generic command record that passes and the executor exchange. Each
 * maker fills the operand words for its type and the readers pick the same words again, so the
 * word numbers in the two halves must change together. Operands are tagged with their kind, so
 * reading an empty word as a pointer gives null and as a number gives 0. Pointers are stored as
 * given, with nothing copied or freed here.
 */
#include "quarn/render/backend/command.h"

#include <algorithm>
#include <cmath>

namespace quarn::render::backend {

namespace {

std::uint32_t componentByte(float value)
{
    // NaN counts as 0; the clamp keeps out-of-range colours from wrapping.
    const float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    // Adding 0.5 before the floor rounds to nearest: 0.5 becomes 127.5, then 128.
    return static_cast<std::uint32_t>(std::floor(clamped * 255.0f + 0.5f));
}

} // namespace

std::uint32_t packColor(const quarn::graphics::Color& color)
{
    // Red 1, green 0.5, blue 0 and alpha 1 pack to 0xFF0080FF.
    return componentByte(color.r) | componentByte(color.g) << 8 | componentByte(color.b) << 16 |
           componentByte(color.a) << 24;
}

// Not an exact inverse for every colour: 0.5 packs to 128 and comes back as about 0.502.
quarn::graphics::Color unpackColor(std::uint32_t packed)
{
    auto component = [packed](int shift) { return float((packed >> shift) & 0xFFu) / 255.0f; };
    return quarn::graphics::Color(component(0), component(8), component(16), component(24));
}

Command Command::cull(quarn::objects::Camera* camera, quarn::scene::VisibilityTester* tester,
                      quarn::scene::VisibilitySet* set)
{
    Command c;
    c.type = CULL;
    c.word(1) = Operand::pointer(camera);
    c.word(2) = Operand::pointer(tester);
    c.setVisibilitySet(set);
    return c;
}

Command Command::draw(RenderQueue* queue, quarn::objects::Camera* camera)
{
    Command c;
    c.type = DRAW;
    c.word(1) = Operand::pointer(queue);
    c.word(2) = Operand::pointer(camera);
    return c;
}

Command Command::drawSingle(RenderQueue* queue, const quarn::math::Matrix* projection,
                            const quarn::math::Matrix* modelView, quarn::objects::Visual* visual)
{
    // The matrices are held by address, so both must stay alive and in place until the command has
    // run.
    Command c;
    c.type = DRAW_SINGLE;
    c.word(1) = Operand::pointer(queue);
    c.word(2) = Operand::pointer(projection);
    c.word(3) = Operand::pointer(modelView);
    c.word(4) = Operand::pointer(visual);
    return c;
}

Command Command::clearTarget(std::uint32_t flags, const quarn::graphics::Color& color, float depth,
                             quarn::graphics::RenderTarget* target)
{
    Command c;
    c.type = CLEAR_TARGET;
    c.word(1) = Operand::integer(flags);
    c.word(2) = Operand::bytes(packColor(color));
    c.word(3) = Operand::real(depth);
    c.setRenderTarget(target);
    return c;
}

Command Command::switchTarget(quarn::graphics::RenderTarget* target)
{
    Command c;
    c.type = SWITCH_TARGET;
    c.setRenderTarget(target);
    return c;
}

Command Command::viewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    Command c;
    c.type = VIEWPORT;
    c.word(1) = Operand::integer(x);
    c.word(2) = Operand::integer(y);
    c.word(3) = Operand::integer(width);
    c.word(4) = Operand::integer(height);
    return c;
}

Command Command::callback(RenderCallback* callback)
{
    Command c;
    c.type = CALLBACK;
    c.word(1) = Operand::pointer(callback);
    return c;
}

quarn::objects::Camera* Command::camera() const
{
    // CULL keeps its camera in word 1, DRAW in word 2. Call this only for those two: DRAW_SINGLE
    // has its projection matrix in word 2, and the operand's tag says pointer, not which type.
    return word(type == CULL ? 1 : 2).as<quarn::objects::Camera>();
}

quarn::scene::VisibilityTester* Command::tester() const
{
    return type == CULL ? word(2).as<quarn::scene::VisibilityTester>() : nullptr;
}

RenderQueue* Command::queue() const
{
    // The type check matters because word 1 holds a camera or a callback in other commands, which
    // the tag alone cannot tell from a queue.
    return type == DRAW || type == DRAW_SINGLE ? word(1).as<RenderQueue>() : nullptr;
}

const quarn::math::Matrix* Command::projectionMatrix() const
{
    return word(2).as<const quarn::math::Matrix>();
}

const quarn::math::Matrix* Command::modelViewMatrix() const
{
    return word(3).as<const quarn::math::Matrix>();
}

quarn::objects::Visual* Command::visual() const
{
    return word(4).as<quarn::objects::Visual>();
}

std::uint32_t Command::clearFlags() const
{
    return static_cast<std::uint32_t>(word(1).asInteger());
}

std::uint32_t Command::packedColor() const
{
    return word(2).asBytes();
}

quarn::graphics::Color Command::clearColor() const
{
    return unpackColor(packedColor());
}

float Command::clearDepth() const
{
    return word(3).asFloat();
}

RenderCallback* Command::renderCallback() const
{
    return word(1).as<RenderCallback>();
}

} // namespace quarn::render::backend
