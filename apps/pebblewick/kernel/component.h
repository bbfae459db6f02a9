#pragma once

#include "quarn/framework/optionhandler.h"

namespace quarn::pebblewick {
class Kernel;
}

namespace quarn::pebblewick::kernel {

// One part of the running game, started by the kernel in list order and
// stopped in reverse order. It may declare command-line options.
class Component : public quarn::framework::OptionHandler
{
public:
    enum State { COMPONENT_CREATED = 0, COMPONENT_FAILED = 1, COMPONENT_STARTED = 2, COMPONENT_STOPPED = 3 };

    void handleOption(const char* name, int type, const void* value, quarn::framework::OptionMap& options) override;
    // Closes the current kernel instead of ending the process; the kernel
    // keeps the code for the program's exit status.
    void requestExit(int code) override;

    // False, or an exception, when the component could not start.
    virtual bool initImpl(Kernel& kernel) = 0;
    virtual void shutdownImpl(Kernel& kernel) = 0;

    int getState() const { return m_state; }
    void setState(int state) { m_state = state; }

private:
    int m_state = COMPONENT_CREATED;
};

} // namespace quarn::pebblewick::kernel
