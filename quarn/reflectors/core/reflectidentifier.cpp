#include <cstdint>
#include <string>

#include "quarn/core/identifier.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/core/corereflectors.h"

namespace quarn::corereflectors {

quarn::reflect::Type* reflectIdentifier()
{
    using quarn::core::Identifier;
    return quarn::reflect::Reflector<Identifier>("quarn::core::Identifier")
        .constructor<>()
        .constructor<const Identifier&>({"other"})
        .constructor<std::uint64_t>({"code"})
        .constructor<const std::string&>({"s"})
        .constructor<const char*>({"s"})
        .method("decode", &Identifier::decode)
        .method("isValid", &Identifier::isValid)
        .property("code", &Identifier::code)
        .type();
}

} // namespace quarn::corereflectors
