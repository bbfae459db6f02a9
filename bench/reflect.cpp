// Reflected calls, property access and value conversion, against a direct
// call and against RTTR doing the same work in the same run.

#include <benchmark/benchmark.h>

#include <rttr/registration>
#include <rttr/type>

#include "bench/ratioreporter.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"

namespace {

// The one class that the direct, Quarn and RTTR rows all work on, registered with both libraries
// under the same member names.
class Body
{
public:
    // Kept out of line, so that the direct rows pay for a real call too. The radius is multiplied
    // in place: the rows pass 1.0, which leaves it at 1.0 however many passes run, while a factor
    // of 2 would reach infinity after 128 calls.
    [[gnu::noinline]] float scale(float factor)
    {
        m_radius *= factor;
        return m_radius;
    }
    [[gnu::noinline]] float getRadius() const { return m_radius; }
    [[gnu::noinline]] void setRadius(float radius) { m_radius = radius; }

private:
    float m_radius = 1.0f;
};

void reflectQuarn()
{
    quarn::reflect::Reflector<Body>("quarn::bench::Body")
        .constructor<>()
        .property("radius", &Body::getRadius, &Body::setRadius)
        .method("scale", &Body::scale);
}

// RTTR runs this block during static initialization, so the type is known before main starts.
RTTR_REGISTRATION
{
    rttr::registration::class_<Body>("Body")
        .constructor<>()
        .property("radius", &Body::getRadius, &Body::setRadius)
        .method("scale", &Body::scale);
}

// The comma operator calls reflectQuarn and then yields true. As the initializer of a namespace
// variable it runs before main, ahead of the lookups by name in the benchmarks.
const bool registered = (reflectQuarn(), true);

using quarn::reflect::Value;

void DirectCall(benchmark::State& state)
{
    Body body;
    float factor = 1.0f;
    for (auto _ : state) {
        // Makes the compiler assume that the factor may have changed, so it cannot treat it as the
        // constant 1.0.
        benchmark::DoNotOptimize(factor);
        benchmark::DoNotOptimize(body.scale(factor));
    }
}
BENCHMARK(DirectCall);

// The lookup by name and the boxing of the argument happen once before the loop; a pass is the
// invocation and the reading of its result.
void QuarnMethodCall(benchmark::State& state)
{
    Body body;
    // Holds a pointer, so the calls act on this body. That is why the lookup below goes through
    // referencedType() to get from the pointer's type to Body.
    Value object(&body);
    quarn::reflect::Method* scale = object.type()->referencedType()->getMethod(object, "scale");
    Value arguments[] = {Value(1.0f)};
    // One result object is reused by all passes, while the RTTR row receives a new variant in
    // each.
    Value result;
    for (auto _ : state) {
        scale->invoke(result, object, arguments, 1);
        benchmark::DoNotOptimize(result.getValue<float>());
    }
}
BENCHMARK(QuarnMethodCall);

void RttrMethodCall(benchmark::State& state)
{
    Body body;
    rttr::method scale = rttr::type::get<Body>().get_method("scale");
    rttr::variant factor = 1.0f;
    for (auto _ : state) {
        rttr::variant result = scale.invoke(body, factor);
        benchmark::DoNotOptimize(result.get_value<float>());
    }
}
BENCHMARK(RttrMethodCall);

// One pass is a read and a write together, whereas the reflected rows time each of them alone.
// Writing back the value just read keeps the radius at 1.0.
void DirectGetSet(benchmark::State& state)
{
    Body body;
    for (auto _ : state) {
        float radius = body.getRadius();
        body.setRadius(radius);
        benchmark::DoNotOptimize(radius);
    }
}
BENCHMARK(DirectGetSet);

void QuarnPropertyGet(benchmark::State& state)
{
    Body body;
    Value object(&body);
    quarn::reflect::Property* radius = quarn::reflect::typeOf<Body>()->getProperty(object, "radius");
    for (auto _ : state) {
        // The getter hands back a new Value, so making and dropping it is part of each pass, as
        // with the variant in the RTTR row.
        Value value = radius->getValue(object);
        benchmark::DoNotOptimize(value.getValue<float>());
    }
}
BENCHMARK(QuarnPropertyGet);

void RttrPropertyGet(benchmark::State& state)
{
    Body body;
    rttr::property radius = rttr::type::get<Body>().get_property("radius");
    for (auto _ : state) {
        rttr::variant value = radius.get_value(body);
        benchmark::DoNotOptimize(value.get_value<float>());
    }
}
BENCHMARK(RttrPropertyGet);

void QuarnPropertySet(benchmark::State& state)
{
    Body body;
    Value object(&body);
    quarn::reflect::Property* radius = quarn::reflect::typeOf<Body>()->getProperty(object, "radius");
    Value two(2.0f);
    for (auto _ : state) {
        radius->setValue(object, two);
        // Nothing in the loop reads the radius back; the barrier makes the compiler treat the
        // write as observed.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(QuarnPropertySet);

void RttrPropertySet(benchmark::State& state)
{
    Body body;
    rttr::property radius = rttr::type::get<Body>().get_property("radius");
    rttr::variant two = 2.0f;
    for (auto _ : state) {
        radius.set_value(body, two);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RttrPropertySet);

void DirectConversion(benchmark::State& state)
{
    int number = 5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(number);
        benchmark::DoNotOptimize(static_cast<double>(number));
    }
}
BENCHMARK(DirectConversion);

// int to float: one registered caster.
void QuarnConversionIntToFloat(benchmark::State& state)
{
    // The Value keeps its int: asking for a float yields a converted result and leaves the source
    // alone, so each pass converts again.
    Value number(5);
    for (auto _ : state)
        benchmark::DoNotOptimize(number.getValue<float>());
}
BENCHMARK(QuarnConversionIntToFloat);

// int to double: the cached chain int, float, double.
void QuarnConversionIntToDouble(benchmark::State& state)
{
    Value number(5);
    for (auto _ : state)
        benchmark::DoNotOptimize(number.getValue<double>());
}
BENCHMARK(QuarnConversionIntToDouble);

void RttrConversionIntToFloat(benchmark::State& state)
{
    rttr::variant number = 5;
    for (auto _ : state)
        benchmark::DoNotOptimize(number.convert<float>());
}
BENCHMARK(RttrConversionIntToFloat);

void RttrConversionIntToDouble(benchmark::State& state)
{
    rttr::variant number = 5;
    for (auto _ : state)
        benchmark::DoNotOptimize(number.convert<double>());
}
BENCHMARK(RttrConversionIntToDouble);

// A value made and dropped: the cost every reflected result pays.
void QuarnValueBox(benchmark::State& state)
{
    float radius = 1.0f;
    for (auto _ : state) {
        Value value(radius);
        // Asking for the address gives the compiler a use of the Value, so that making it cannot
        // be dropped as dead work.
        benchmark::DoNotOptimize(value.getAddress());
    }
}
BENCHMARK(QuarnValueBox);

void RttrVariantBox(benchmark::State& state)
{
    float radius = 1.0f;
    for (auto _ : state) {
        rttr::variant value(radius);
        benchmark::DoNotOptimize(value.get_type());
    }
}
BENCHMARK(RttrVariantBox);

} // namespace

// In each pair Quarn comes first, so the ratio is Quarn's CPU time over RTTR's: 30 ns against 120
// ns prints 0.25x. The names must match the registered functions exactly, because a pair with an
// unmeasured side is left out of the table without a message. The direct rows are in no pair and
// appear in the usual table alone.
int main(int argc, char** argv)
{
    return quarnbench::runWithRatios(argc, argv,
                                     {{"QuarnMethodCall", "RttrMethodCall"},
                                      {"QuarnPropertyGet", "RttrPropertyGet"},
                                      {"QuarnPropertySet", "RttrPropertySet"},
                                      {"QuarnConversionIntToFloat", "RttrConversionIntToFloat"},
                                      {"QuarnConversionIntToDouble", "RttrConversionIntToDouble"},
                                      {"QuarnValueBox", "RttrVariantBox"}});
}
