#pragma once

#include <iosfwd>
#include <string>

namespace quarn::graphics {

// Red, green, blue and alpha, nominally from 0 to 1.
struct Color
{
    constexpr Color() = default;
    constexpr explicit Color(const float* c) : r(c[0]), g(c[1]), b(c[2]), a(c[3]) {}
    constexpr Color(float red, float green, float blue) : r(red), g(green), b(blue), a(1.0f) {}
    constexpr Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color(const Color& c, float alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    constexpr Color(const Color&) = default;
    constexpr Color& operator=(const Color&) = default;

    // Each of the four components into 0 to 1.
    void clamp();
    // Red, green and blue; alpha is left alone by all three.
    Color& operator+=(const Color& other);
    Color operator*(float factor) const;
    Color& operator*=(float factor);

    bool operator==(const Color& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
    bool operator!=(const Color& other) const { return !(*this == other); }

    // "r, g, b, a"
    std::string toString() const;

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // Constant-initialised, so registrations that run from static
    // initializers of other modules may read them.
    static const Color BLACK;
    static const Color WHITE;
    static const Color RED;
    static const Color GREEN;
    static const Color BLUE;
    static const Color CYAN;
    static const Color MAGENTA;
    static const Color YELLOW;
    static const Color GRAY;
};

std::ostream& operator<<(std::ostream& out, const Color& color);
// Reads the form operator<< writes: four numbers separated by commas.
std::istream& operator>>(std::istream& in, Color& color);

} // namespace quarn::graphics
