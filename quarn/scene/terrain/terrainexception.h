#pragma once

#include "quarn/core/exception.h"

namespace quarn::objects {

// A terrain size or resolution out of range.
class TerrainRangeException : public quarn::core::Exception
{
public:
    using quarn::core::Exception::Exception;
};

} // namespace quarn::objects
