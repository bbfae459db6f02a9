#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "quarn/graphics/display.h"
#include "quarn/graphics/viewport.h"

// Display state that drawing changes and must give back on every way out,
// exceptions included.
namespace quarn::render {

// Pushes the matrices of the given kinds (at most two) and pops them in
// reverse order when the scope ends.
class MatrixScope
{
public:
    MatrixScope(quarn::graphics::Display& display, std::initializer_list<std::uint32_t> kinds) : m_display(display)
    {
        for (std::uint32_t kind : kinds) {
            if (m_count == m_kinds.size())
                break;
            m_display.pushMatrix(kind);
            m_kinds[m_count++] = kind;
        }
    }
    MatrixScope(const MatrixScope&) = delete;
    MatrixScope& operator=(const MatrixScope&) = delete;
    ~MatrixScope()
    {
        while (m_count > 0)
            m_display.popMatrix(m_kinds[--m_count]);
    }

private:
    quarn::graphics::Display& m_display;
    std::array<std::uint32_t, 2> m_kinds{};
    std::size_t m_count = 0;
};

// Begins the scene; ends it when the scope ends.
class SceneScope
{
public:
    explicit SceneScope(quarn::graphics::Display& display) : m_display(display) { m_display.beginScene(); }
    SceneScope(const SceneScope&) = delete;
    SceneScope& operator=(const SceneScope&) = delete;
    ~SceneScope() { m_display.endScene(); }

private:
    quarn::graphics::Display& m_display;
};

// Puts the display's current viewport back when the scope ends.
class ViewportScope
{
public:
    explicit ViewportScope(quarn::graphics::Display& display) : m_display(display), m_saved(display.getViewport()) {}
    ViewportScope(const ViewportScope&) = delete;
    ViewportScope& operator=(const ViewportScope&) = delete;
    ~ViewportScope() { m_display.setViewport(m_saved); }

private:
    quarn::graphics::Display& m_display;
    quarn::graphics::Viewport m_saved;
};

} // namespace quarn::render
