#include "quarn/reflect/constructor.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuewriter.h"
#include "quarn/reflectors/reflect/reflectreflectors.h"

namespace quarn::reflectreflectors {

using namespace quarn::reflect;

namespace {

bool isSame(const Value& a, const Value& b)
{
    return Value::isSame(a, b);
}

void* getAddress(const Value& value)
{
    return value.getAddress();
}

Value cloneValue(const Value& value)
{
    return value.cloneValue();
}

// A value held inside a value writes what it holds.
class HeldValueWriter : public ValueWriter
{
public:
    std::ostream& write(std::ostream& out, const Value& value) const override
    {
        return out << value.getReference<const Value>().toString();
    }
    std::ostream& writeBinary(std::ostream& out, const Value& value) const override
    {
        const Value& held = value.getReference<const Value>();
        return held.getWriter()->writeBinary(out, held);
    }
};

} // namespace

Type* reflectValue()
{
    // Values order by their own operator<, which the reflector picks up.
    Reflector<Value> reflector("quarn::reflect::Value");
    reflector.type()->setWriter(new HeldValueWriter);
    reflector.constructor<>();
    // Takes any value at all, as the last choice when nothing else fits.
    const char* const names[] = {"value"};
    Constructor* copy = reflector.addConstructor(new TypeInstantiatorT<Value, const Value&>, names, 1);
    copy->parameters()[0].setFallbackScore(2);
    return reflector.method("empty", &Value::empty)
        .method("toString", &Value::toString)
        .method("fromString", &Value::fromString)
        .method("equals", &Value::equals)
        .method("isSame", &isSame)
        .method("getAddress", &getAddress)
        .method("cloneValue", &cloneValue)
        .property("type", &Value::type)
        .property("dynamicType", &Value::dynamicType)
        .type();
}

} // namespace quarn::reflectreflectors
