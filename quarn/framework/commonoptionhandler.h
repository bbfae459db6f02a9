#pragma once

#include "quarn/framework/optionhandler.h"

namespace quarn::framework {

// Serves the options every program has: "help" prints the usage and exits,
// "loglevel" sets the log verbosity or names a file that takes the log.
class CommonOptionHandler : public OptionHandler
{
public:
    explicit CommonOptionHandler(OptionParser& parser) : m_parser(&parser) {}

    void handleOption(const char* name, int type, const void* value, OptionMap& options) override;

private:
    OptionParser* m_parser;
};

} // namespace quarn::framework
