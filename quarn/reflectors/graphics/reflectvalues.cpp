/*
 * Describes colours, rectangles and viewports to the reflection system as plain values: none has a
 * base class or a refPtr() call, unlike the textures and buffers. Each function fills in one
 * Reflector and returns its Type. Colour has the widest description, with operators, components
 * and named constants, while the viewport has a single constructor.
 */
#include "quarn/graphics/color.h"
#include "quarn/graphics/rectangle.h"
#include "quarn/graphics/viewport.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/graphics/graphicsreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::graphicsreflectors {

using quarn::graphics::Color;
using quarn::graphics::Rectangle;
using quarn::graphics::Viewport;

quarn::reflect::Type* reflectColor()
{
    quarn::reflect::Reflector<Color> reflector("quarn::graphics::Color");
    // Stored whole, through its reader and writer, and compared as a value.
    reflector.annotate(new quarn::serialize::SerializationAnnotation(false, true));
    // Two constructors take one argument and are told apart by its type, a float pointer or a
    // Color. The pointer carries no length, so the caller must supply as many floats as the
    // constructor reads. The operators are registered under their C++ spelling and passed by plain
    // address, which works while each has one overload; a second would need a cast.
    reflector.constructor<>()
        .constructor<const float*>({"c"})
        .constructor<float, float, float>({"red", "green", "blue"})
        .constructor<float, float, float, float>({"red", "green", "blue", "alpha"})
        .constructor<const Color&, float>({"c", "alpha"})
        .constructor<const Color&>({"other"})
        .method("clamp", &Color::clamp)
        .method("operator+=", &Color::operator+=)
        .method("operator*", &Color::operator*)
        .method("operator*=", &Color::operator*=)
        .property("r", &Color::r)
        .property("g", &Color::g)
        .property("b", &Color::b)
        .property("a", &Color::a)
        .property("BLACK", &Color::BLACK)
        .property("WHITE", &Color::WHITE)
        .property("RED", &Color::RED)
        .property("GREEN", &Color::GREEN)
        .property("BLUE", &Color::BLUE)
        .property("CYAN", &Color::CYAN)
        .property("MAGENTA", &Color::MAGENTA)
        .property("YELLOW", &Color::YELLOW)
        .property("GRAY", &Color::GRAY);
    return reflector.type();
}

quarn::reflect::Type* reflectRectangle()
{
    // The parameter names carry no meaning, so callers must rely on argument order. The two
    // constructors are told apart by count, two integers or four.
    return quarn::reflect::Reflector<Rectangle>("quarn::graphics::Rectangle")
        .constructor<>()
        .constructor<std::int32_t, std::int32_t>({"parameter1", "parameter2"})
        .constructor<std::int32_t, std::int32_t, std::int32_t, std::int32_t>(
            {"parameter1", "parameter2", "parameter3", "parameter4"})
        .property("left", &Rectangle::left)
        .property("top", &Rectangle::top)
        .property("right", &Rectangle::right)
        .property("bottom", &Rectangle::bottom)
        .property("width", &Rectangle::width)
        .property("height", &Rectangle::height)
        .type();
}

quarn::reflect::Type* reflectViewport()
{
    // The four-value constructor only: no properties, no default
    // constructor for scripts.
    return quarn::reflect::Reflector<Viewport>("quarn::graphics::Viewport")
        .constructor<std::int32_t, std::int32_t, std::int32_t, std::int32_t>({"x", "y", "width", "height"})
        .type();
}

} // namespace quarn::graphicsreflectors
