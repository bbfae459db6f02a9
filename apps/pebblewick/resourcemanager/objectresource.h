#pragma once

#include "quarn/assets/defaultresource.h"

namespace quarn::pebblewick {

// Any object a script registers as a resource; loaded from the start, since
// there is no asset to load it from.
class ObjectResource : public quarn::assets::DefaultResource
{
public:
    explicit ObjectResource(quarn::core::RefCounted* object);

    // A material gets its shader built when it needs one.
    void prepare() override;
};

} // namespace quarn::pebblewick
