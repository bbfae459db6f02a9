/*
 * Declares an exception made from the missing element, with or without the position to report it
 * from.
 */
#pragma once

#include "quarn/core/exception.h"

namespace quarn::reflect {

class Value;

class ContainerElementNotFoundException : public quarn::core::Exception
{
public:
    explicit ContainerElementNotFoundException(const Value& element);
    ContainerElementNotFoundException(const Value& element, const char* file, int line, const char* function);
};

} // namespace quarn::reflect
