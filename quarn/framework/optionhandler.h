#pragma once

namespace quarn::framework {

class OptionParser;
class OptionMap;

// A part of a program that declares command-line options on a parser and is
// handed their values. The value points at a bool, a const char* or an int,
// after the option's type, and is valid only during the call.
class OptionHandler
{
public:
    virtual ~OptionHandler();

    virtual void declareOptions(OptionParser& parser);
    virtual void handleOption(const char* name, int type, const void* value, OptionMap& options) = 0;
    virtual void handleArgument(const char* text, OptionMap& options);
    // Ends the process by default; handlers that live inside a running
    // program close it their own way instead.
    virtual void requestExit(int code);
};

} // namespace quarn::framework
