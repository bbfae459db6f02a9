/*
 * Registers the timer's controls and its two readings, which differ in form: getTime is a method
 * to call, while state is a property without a setter.
 */
#include "quarn/core/timer.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/core/corereflectors.h"

namespace quarn::corereflectors {

quarn::reflect::Type* reflectTimer()
{
    using quarn::core::Timer;
    return quarn::reflect::Reflector<Timer>("quarn::core::Timer")
        .base<quarn::core::RefCounted>()
        .method("start", &Timer::start)
        .method("stop", &Timer::stop)
        .method("pause", &Timer::pause)
        .method("getTime", &Timer::getTime)
        .property("state", &Timer::state)
        .type();
}

} // namespace quarn::corereflectors
