/*
 * Describes three visuals with few settings, the arrow, the border box and the view grid, to the
 * reflection system.
 */
#include "quarn/math/vector.h"
#include "quarn/objects/arrow.h"
#include "quarn/objects/borderbox.h"
#include "quarn/objects/viewgrid.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/objects/primitivesreflectors.h"

namespace quarn::objectsreflectors {

using quarn::objects::Arrow;
using quarn::objects::BorderBox;
using quarn::objects::ViewGrid;

quarn::reflect::Type* reflectArrow()
{
    return quarn::reflect::Reflector<Arrow>("quarn::objects::Arrow")
        .base<quarn::objects::Visual>()
        .constructor<>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectBorderBox()
{
    using V = const quarn::math::Vector&;
    // All three vectors share one type, so a mix-up in their order would still compile; the name
    // list gives it as center, min, max.
    return quarn::reflect::Reflector<BorderBox>("quarn::objects::BorderBox")
        .base<quarn::objects::Visual>()
        .constructor<>()
        .constructor<V, V, V>({"center", "min", "max"})
        .method("setDimensions", &BorderBox::setDimensions)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectViewGrid()
{
    // Grid rather than Visual is the base, so only the step size has to be added here.
    return quarn::reflect::Reflector<ViewGrid>("quarn::objects::ViewGrid")
        .base<quarn::objects::Grid>()
        .constructor<>()
        .property("stepSize", &ViewGrid::getStepSize, &ViewGrid::setStepSize)
        .refPtr()
        .type();
}

} // namespace quarn::objectsreflectors
