#pragma once

#include <map>
#include <string>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/reflect/value.h"

namespace quarn::logic {

// Named reflected values that scripts can pass around as one counted object.
class ValueMap : public quarn::core::RefCounted
{
public:
    using Map = std::map<std::string, quarn::reflect::Value>;

    Map& values() { return m_values; }
    const Map& values() const { return m_values; }

private:
    Map m_values;
};

using ValueMapRefPtr = quarn::core::RefPtr<ValueMap>;

} // namespace quarn::logic
