/*
 * Registers Spline and its Loop enumeration as two types. The second function reopens the spline's
 * Type through a ReflectorBase, so it has to run after the first.
 */
#include "quarn/math/spline.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflectors/math/mathreflectors.h"

namespace quarn::mathreflectors {

using quarn::math::Spline;

quarn::reflect::Type* reflectSpline()
{
    return quarn::reflect::Reflector<Spline>("quarn::math::Spline")
        .constructor<>()
        .constructor<const Spline&>({"other"})
        .constructor<int>({"dimension"})
        .property("loop", &Spline::getLoop, &Spline::setLoop)
        .type();
}

// Registered after the spline, whose static constants the values become.
quarn::reflect::Type* reflectSplineLoop()
{
    // Wraps the Type that reflectSpline filled in, so that registerEnumeration can put the three
    // LOOP_ names on the spline as well as on the enumeration.
    quarn::reflect::ReflectorBase spline(quarn::reflect::typeOf<Spline>(), quarn::reflect::TypeRegistry::instance());
    return quarn::reflect::registerEnumeration<Spline::Loop>("quarn::math::Spline::Loop",
                                                             {{"LOOP_CONSTANT", Spline::LOOP_CONSTANT},
                                                              {"LOOP_REPEAT", Spline::LOOP_REPEAT},
                                                              {"LOOP_CONTINUOUS", Spline::LOOP_CONTINUOUS}},
                                                             &spline);
}

} // namespace quarn::mathreflectors
