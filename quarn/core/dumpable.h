#pragma once

#include <ostream>

namespace quarn::core {

// An object that can write a readable description of itself.
class Dumpable
{
public:
    virtual ~Dumpable() = default;
    virtual void dump(std::ostream& out) const = 0;
};

} // namespace quarn::core
