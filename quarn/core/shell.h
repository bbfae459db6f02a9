#pragma once

#include <string>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::reflect {
class Value;
}

namespace quarn::core {

// Interface of command interpreters; the console's shell implements it and
// scripts reach it through reflection.
class Shell : public RefCounted
{
public:
    virtual void interpret(const std::string& command, quarn::reflect::Value* result) = 0;
};

using ShellRefPtr = RefPtr<Shell>;

} // namespace quarn::core
