#pragma once

#include "apps/pebblewick/kernel/component.h"

namespace quarn::pebblewick::kernel {

// Runs the self tests when the command line asks for them (option
// "runtests"), on a small window and the asset folders the tests read.
class TestRunner : public Component
{
public:
    bool initImpl(Kernel&) override { return true; }
    void shutdownImpl(Kernel&) override {}

    void declareOptions(quarn::framework::OptionParser& parser) override;
    // Runs the tests for "runtests" and asks to end with status 1 when any
    // failed.
    void handleOption(const char* name, int type, const void* value, quarn::framework::OptionMap& options) override;

    // The number of failures. The registry is empty afterwards.
    int runTests();
};

// The process exit status of a self-test run.
inline int exitCodeForFailures(int failures) { return failures == 0 ? 0 : 1; }

} // namespace quarn::pebblewick::kernel
