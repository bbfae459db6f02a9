/*
 * Supplies the default behaviour of a handler: it declares no options, ignores plain arguments and
 * ends the process on request.
 */
#include "quarn/framework/optionhandler.h"

#include <cstdlib>

namespace quarn::framework {

OptionHandler::~OptionHandler() = default;

void OptionHandler::declareOptions(OptionParser&) {}

void OptionHandler::handleArgument(const char*, OptionMap&) {}

void OptionHandler::requestExit(int code)
{
    std::exit(code);
}

} // namespace quarn::framework
