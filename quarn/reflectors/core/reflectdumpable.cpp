#include "quarn/core/dumpable.h"
#include "quarn/core/exception.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/valuewriter.h"
#include "quarn/reflectors/core/corereflectors.h"

namespace quarn::corereflectors {

namespace {

// The text of a dumpable value is what its dump operation writes.
class DumpableWriter : public quarn::reflect::ValueWriter
{
public:
    std::ostream& write(std::ostream& out, const quarn::reflect::Value& value) const override
    {
        value.getReference<const quarn::core::Dumpable>().dump(out);
        return out;
    }
    std::ostream& writeBinary(std::ostream&, const quarn::reflect::Value&) const override
    {
        QUARN_THROW(quarn::core::Exception, "A dumpable value has no binary form");
    }
};

} // namespace

quarn::reflect::Type* reflectDumpable()
{
    quarn::reflect::Type* type = quarn::reflect::Reflector<quarn::core::Dumpable>("quarn::core::Dumpable").type();
    type->setWriter(new DumpableWriter);
    return type;
}

} // namespace quarn::corereflectors
