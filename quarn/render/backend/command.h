#pragma once

#include <array>
#include <cstdint>

#include "quarn/graphics/color.h"

namespace quarn::graphics {
class RenderTarget;
}
namespace quarn::math {
class Matrix;
}
namespace quarn::objects {
class Camera;
class Visual;
} // namespace quarn::objects
namespace quarn::scene {
class VisibilitySet;
class VisibilityTester;
} // namespace quarn::scene

namespace quarn::render {
class RenderQueue;
}

namespace quarn::render::backend {

class RenderCallback;

enum CommandType : std::uint32_t {
    CULL = 0,
    DRAW = 1,
    DRAW_SINGLE = 2,
    CLEAR_TARGET = 3,
    SWITCH_TARGET = 4,
    VIEWPORT = 5,
    CALLBACK = 6
};

// One operand word: a pointer, an integer, a float or four packed bytes,
// tagged with what it holds. Words are 64 bits wide so that pointers fit.
class Operand
{
public:
    enum Kind : std::uint8_t { KIND_EMPTY, KIND_POINTER, KIND_INTEGER, KIND_FLOAT, KIND_BYTES };

    Operand() = default;
    static Operand pointer(const void* value)
    {
        Operand o;
        o.m_kind = value ? KIND_POINTER : KIND_EMPTY;
        o.m_pointer = const_cast<void*>(value);
        return o;
    }
    static Operand integer(std::int64_t value)
    {
        Operand o;
        o.m_kind = KIND_INTEGER;
        o.m_integer = value;
        return o;
    }
    static Operand real(float value)
    {
        Operand o;
        o.m_kind = KIND_FLOAT;
        o.m_float = value;
        return o;
    }
    static Operand bytes(std::uint32_t value)
    {
        Operand o;
        o.m_kind = KIND_BYTES;
        o.m_integer = value;
        return o;
    }

    Kind kind() const { return m_kind; }
    // The pointer as the type it was stored as; null unless a pointer.
    template <class T> T* as() const { return m_kind == KIND_POINTER ? static_cast<T*>(m_pointer) : nullptr; }
    std::int64_t asInteger() const { return m_kind == KIND_INTEGER || m_kind == KIND_BYTES ? m_integer : 0; }
    float asFloat() const { return m_kind == KIND_FLOAT ? m_float : 0.0f; }
    std::uint32_t asBytes() const { return static_cast<std::uint32_t>(asInteger()); }

private:
    Kind m_kind = KIND_EMPTY;
    union {
        void* m_pointer = nullptr;
        std::int64_t m_integer;
        float m_float;
    };
};

// A back-end command: its type and six operand words. Words 1 to 4 depend
// on the type; word 5 is the visibility set the command works on and word 6
// the render target. Pointers are not owned by the command; the command list
// deletes the objects its commands own (CULL: the tester and the visibility
// set; DRAW and DRAW_SINGLE: the queue).
struct Command
{
    static constexpr std::size_t VISIBILITY_SET = 4;
    static constexpr std::size_t RENDER_TARGET = 5;

    CommandType type = SWITCH_TARGET;
    std::array<Operand, 6> words{};

    // Word n, counted from 1 as in the command tables.
    const Operand& word(std::size_t n) const { return words[n - 1]; }
    Operand& word(std::size_t n) { return words[n - 1]; }

    quarn::scene::VisibilitySet* visibilitySet() const
    {
        return words[VISIBILITY_SET].as<quarn::scene::VisibilitySet>();
    }
    void setVisibilitySet(quarn::scene::VisibilitySet* set) { words[VISIBILITY_SET] = Operand::pointer(set); }
    quarn::graphics::RenderTarget* renderTarget() const
    {
        return words[RENDER_TARGET].as<quarn::graphics::RenderTarget>();
    }
    void setRenderTarget(quarn::graphics::RenderTarget* target) { words[RENDER_TARGET] = Operand::pointer(target); }

    // ---- typed makers and readers ----
    static Command cull(quarn::objects::Camera* camera, quarn::scene::VisibilityTester* tester,
                        quarn::scene::VisibilitySet* set);
    static Command draw(RenderQueue* queue, quarn::objects::Camera* camera);
    static Command drawSingle(RenderQueue* queue, const quarn::math::Matrix* projection,
                              const quarn::math::Matrix* modelView, quarn::objects::Visual* visual);
    // Colour components are clamped to [0, 1] and packed red first.
    static Command clearTarget(std::uint32_t flags, const quarn::graphics::Color& color, float depth,
                               quarn::graphics::RenderTarget* target);
    static Command switchTarget(quarn::graphics::RenderTarget* target);
    // A width of 0 or less means the whole target.
    static Command viewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    static Command callback(RenderCallback* callback);

    quarn::objects::Camera* camera() const;
    quarn::scene::VisibilityTester* tester() const;
    RenderQueue* queue() const;
    const quarn::math::Matrix* projectionMatrix() const;
    const quarn::math::Matrix* modelViewMatrix() const;
    quarn::objects::Visual* visual() const;
    std::uint32_t clearFlags() const;
    std::uint32_t packedColor() const;
    quarn::graphics::Color clearColor() const;
    float clearDepth() const;
    RenderCallback* renderCallback() const;
};

// Packs a colour into a word, one byte a component, red in the lowest byte;
// components are clamped to [0, 1] and rounded to the nearest byte.
std::uint32_t packColor(const quarn::graphics::Color& color);
quarn::graphics::Color unpackColor(std::uint32_t packed);

// Code that a pass runs between commands.
class RenderCallback
{
public:
    virtual ~RenderCallback() = default;
    virtual void run(const Command& command) = 0;
};

} // namespace quarn::render::backend
