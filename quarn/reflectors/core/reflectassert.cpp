#include "quarn/core/assert.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/core/corereflectors.h"

namespace quarn::corereflectors {

quarn::reflect::Type* reflectAssert()
{
    using quarn::core::Assert;
    return quarn::reflect::Reflector<Assert>("quarn::core::Assert")
        .method("setDefaultHandlers", &Assert::setDefaultHandlers)
        .method("setAssertExceptionHandlers", &Assert::setAssertExceptionHandlers)
        .type();
}

} // namespace quarn::corereflectors
