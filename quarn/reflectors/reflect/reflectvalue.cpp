#include "quarn/reflect/reflector.h"
#include "quarn/reflect/value.h"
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

} // namespace

Type* reflectValue()
{
    return Reflector<Value>("quarn::reflect::Value")
        .constructor<>()
        .method("empty", &Value::empty)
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
