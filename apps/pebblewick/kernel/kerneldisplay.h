#pragma once

namespace quarn::pebblewick::kernel {

// The display as the frame loop sees it: the loop runs while it is open, and
// its per-frame update presents the frame and pumps the window's events. The
// graphics component hands the kernel its display; without one the loop
// does not run.
class KernelDisplay
{
public:
    virtual ~KernelDisplay() = default;
    virtual bool isOpen() const = 0;
    virtual void update() = 0;
    virtual void close() = 0;
};

} // namespace quarn::pebblewick::kernel
