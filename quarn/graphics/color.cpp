/*
 * Defines the named colours, the arithmetic on colours and their text form. Arithmetic does not
 * limit its results, so callers that need the range 0 to 1 call clamp afterwards.
 */
#include "quarn/graphics/color.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <sstream>

namespace quarn::graphics {

constinit const Color Color::BLACK(0.0f, 0.0f, 0.0f, 1.0f);
constinit const Color Color::WHITE(1.0f, 1.0f, 1.0f, 1.0f);
constinit const Color Color::RED(1.0f, 0.0f, 0.0f, 1.0f);
constinit const Color Color::GREEN(0.0f, 1.0f, 0.0f, 1.0f);
constinit const Color Color::BLUE(0.0f, 0.0f, 1.0f, 1.0f);
constinit const Color Color::CYAN(0.0f, 1.0f, 1.0f, 1.0f);
constinit const Color Color::MAGENTA(1.0f, 0.0f, 1.0f, 1.0f);
constinit const Color Color::YELLOW(1.0f, 1.0f, 0.0f, 1.0f);
constinit const Color Color::GRAY(0.5f, 0.5f, 0.5f, 1.0f);

void Color::clamp()
{
    r = std::clamp(r, 0.0f, 1.0f);
    g = std::clamp(g, 0.0f, 1.0f);
    b = std::clamp(b, 0.0f, 1.0f);
    a = std::clamp(a, 0.0f, 1.0f);
}

Color& Color::operator+=(const Color& other)
{
    // Sums may leave the nominal range: 0.8 + 0.5 stays 1.3 until clamp is called.
    r += other.r;
    g += other.g;
    b += other.b;
    return *this;
}

Color Color::operator*(float factor) const
{
    return Color(r * factor, g * factor, b * factor, a);
}

Color& Color::operator*=(float factor)
{
    r *= factor;
    g *= factor;
    b *= factor;
    return *this;
}

std::string Color::toString() const
{
    // A fresh stream keeps the caller's formatting out, and its default precision gives six
    // significant digits, so one third becomes 0.333333.
    std::ostringstream text;
    text << *this;
    return text.str();
}

std::ostream& operator<<(std::ostream& out, const Color& color)
{
    return out << color.r << ", " << color.g << ", " << color.b << ", " << color.a;
}

std::istream& operator>>(std::istream& in, Color& color)
{
    // Values are gathered here first, so a failed read leaves the caller's colour unchanged.
    float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            in >> std::ws;
            // Spaces before a comma are accepted, but the comma is required, and so is alpha: "1,
            // 0, 0" fails.
            if (in.peek() != ',') {
                in.setstate(std::ios::failbit);
                return in;
            }
            in.get();
        }
        if (!(in >> values[i]))
            return in;
    }
    color = Color(values);
    return in;
}

} // namespace quarn::graphics
