#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "quarn/core/cloneptr.h"

namespace quarn::framework {

class OptionHandler;
class OptionMap;

// Reads "--name=value" arguments and hands each value to the handlers that
// declared the option. Handlers are not owned and must outlive the parser's
// calls; the built-in "help" and "loglevel" handler is.
class OptionParser
{
public:
    enum OptionType { OPTION_BOOL = 0, OPTION_STRING = 1, OPTION_INT = 2 };

    struct Option
    {
        std::string name;
        OptionType type = OPTION_BOOL;
        const char* description = nullptr;
        int intValue = 0;
        std::string stringValue;
        // A bool option's value itself; for the others: a default was declared.
        bool hasValue = false;
        std::vector<OptionHandler*> handlers;
    };

    using OptionTable = std::map<std::string, Option>;

    OptionParser();
    OptionParser(const OptionParser& other);
    OptionParser& operator=(const OptionParser& other);
    ~OptionParser();

    // A name declared twice keeps its first declaration.
    OptionParser& addOption(const std::string& name, OptionType type, const char* description = nullptr);
    OptionParser& addBoolOption(const std::string& name, const char* description = nullptr);
    OptionParser& addIntOption(const std::string& name, const char* description = nullptr);
    OptionParser& addStringOption(const std::string& name, const char* description = nullptr);
    OptionParser& addBoolOptionWithDefault(const std::string& name, bool value, const char* description = nullptr);
    OptionParser& addIntOptionWithDefault(const std::string& name, int value, const char* description = nullptr);
    OptionParser& addStringOptionWithDefault(const std::string& name, const std::string& value,
                                             const char* description = nullptr);

    // Lets the handler declare its options, then hands it the values in force
    // of every option known so far. A null handler is ignored.
    OptionParser& addOptionHandler(OptionHandler* handler);
    // Declares "help" and "loglevel" with their handler, once per parser.
    OptionParser& addCommonOptions();

    void printUsage() const;
    // The arguments without the program name.
    void parseArgs(int count, const char* const* arguments, OptionMap& options);

    const OptionTable& getOptions() const;

    struct Impl;

private:
    core::ClonePtr<Impl> m_impl;
};

// The values in force after parsing (a bool option only while it is on) and
// the plain arguments in command-line order.
class OptionMap
{
public:
    OptionMap();

    const OptionParser::Option* find(const std::string& name) const;
    bool contains(const std::string& name) const { return find(name) != nullptr; }

    std::map<std::string, OptionParser::Option>& values() { return *m_values; }
    const std::map<std::string, OptionParser::Option>& values() const { return *m_values; }
    std::list<std::string>& arguments() { return *m_arguments; }
    const std::list<std::string>& arguments() const { return *m_arguments; }

private:
    core::ClonePtr<std::map<std::string, OptionParser::Option>> m_values;
    core::ClonePtr<std::list<std::string>> m_arguments;
};

} // namespace quarn::framework
