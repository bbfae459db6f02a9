#pragma once

namespace quarn::threads {

// The body of a thread.
class Runnable
{
public:
    virtual ~Runnable() = default;
    virtual void run() = 0;
};

} // namespace quarn::threads
