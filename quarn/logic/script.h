#pragma once

#include <string>
#include <vector>

#include "quarn/assets/coderesource.h"
#include "quarn/reflect/value.h"

namespace quarn::logic {

// A script in some language, made from source text. Languages register
// their script class with the file extensions it reads; loading a file
// picks the class by the file's extension.
class Script : public quarn::assets::CodeResource
{
public:
    // The arguments of a call, in order.
    class ParameterList : public std::vector<quarn::reflect::Value>
    {
    public:
        using std::vector<quarn::reflect::Value>::vector;
    };

    // How often run and call reload a script whose parse-exception handler
    // keeps asking for another try, before the parse error is thrown on.
    static constexpr int MAX_PARSE_RETRIES = 8;

    // A new script of the language the extension selects, loaded from the
    // file; it comes with no reference held.
    static Script* loadFromFile(const std::string& fileName);
    // Loads, runs and releases the script.
    static void runScript(const std::string& fileName);

    void run();
    quarn::reflect::Value call(const std::string& functionName, const ParameterList& arguments);
    // The result is dropped; no array or a count of 0 passes no arguments.
    void callFunction(const std::string& functionName, const quarn::reflect::Value* arguments, int count);
    virtual bool isDefined(const std::string& functionName) = 0;

protected:
    virtual void runImpl() = 0;
    // Stores the function's result in result unless that is null.
    virtual void callImpl(const std::string& functionName, const ParameterList* arguments,
                          quarn::reflect::Value* result) = 0;

private:
    template <class Operation> void retryOnParseErrors(Operation operation);
};

using ScriptRefPtr = quarn::core::RefPtr<Script>;

} // namespace quarn::logic
