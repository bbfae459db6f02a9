#pragma once

namespace quarn::core {

// Anything that advances with time. Both arguments are seconds.
class Updateable
{
public:
    virtual ~Updateable() = default;
    virtual void update(double time, double deltaTime) = 0;
};

} // namespace quarn::core
