/*
 * Parses command-line arguments against a table of declared options and hands the values to
 * handlers. Declarations and handlers come first: addOptionHandler attaches a handler only to
 * options known by then and hands it their defaults at once. parseArgs then copies the defaults
 * into the caller's OptionMap, and each argument changes an entry there and is passed on. The
 * declarations themselves stay unchanged by parsing, so each run starts from the same defaults.
 */
#include "quarn/framework/optionparser.h"

#include <cstdlib>
#include <iostream>
#include <memory>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/framework/commonoptionhandler.h"
#include "quarn/framework/optionhandler.h"
#include "quarn/io/textutil.h"

namespace quarn::framework {

// The copied options still point at the same handlers, so those must outlive the copy as well.
struct OptionParser::Impl
{
    Impl() = default;
    // A copy takes the declarations; the common handler stays with its parser.
    Impl(const Impl& other) : options(other.options) {}

    void handValue(const Option& option, OptionHandler& handler, OptionMap& map) const;
    void handToAll(const Option& option, OptionMap& map) const;
    void parseArgs(int count, const char* const* arguments, OptionMap& map);
    void parseOption(const std::string& text, OptionMap& map);

    OptionTable options;
    std::unique_ptr<CommonOptionHandler> commonHandler;
};

namespace {

// "name=value", "name value": the value is the rest with every "=" and blank
// taken out, wherever they stand.
void splitOption(const std::string& text, std::string& name, std::string& value)
{
    // Cuts at the first separator only: "title=a b=c" gives the name "title" and the value "abc".
    std::size_t separator = text.find_first_of("= ");
    if (separator == std::string::npos) {
        name = text;
        value.clear();
        return;
    }
    name = text.substr(0, separator);
    value.clear();
    for (std::size_t i = separator; i < text.size(); ++i)
        if (text[i] != '=' && text[i] != ' ')
            value += text[i];
}


} // namespace

void OptionParser::Impl::handValue(const Option& option, OptionHandler& handler, OptionMap& map) const
{
    switch (option.type) {
    case OPTION_BOOL: {
        // For a bool, hasValue is the value itself. The handler gets the address of this local,
        // which ends with the call.
        bool on = option.hasValue;
        handler.handleOption(option.name.c_str(), option.type, &on, map);
        break;
    }
    case OPTION_STRING: {
        // The handler receives a pointer to the char pointer, not the text itself, and must
        // dereference once more.
        const char* text = option.stringValue.c_str();
        handler.handleOption(option.name.c_str(), option.type, &text, map);
        break;
    }
    case OPTION_INT:
        handler.handleOption(option.name.c_str(), option.type, &option.intValue, map);
        break;
    }
}

void OptionParser::Impl::handToAll(const Option& option, OptionMap& map) const
{
    // Handlers may be added while the value is handed; the list is copied.
    const std::vector<OptionHandler*> handlers = option.handlers;
    for (OptionHandler* handler : handlers)
        handValue(option, *handler, map);
}

void OptionParser::Impl::parseArgs(int count, const char* const* arguments, OptionMap& map)
{
    // Defaults enter the map before the arguments, and emplace leaves entries the caller's map
    // already has. A bool with default false is not entered, as its hasValue is false.
    for (const auto& [name, option] : options)
        if (option.hasValue)
            map.values().emplace(name, option);
    for (int i = 0; i < count; ++i) {
        const char* argument = arguments[i];
        if (!argument || !*argument)
            continue;
        std::string text(argument);
        // One or two leading dashes mean the same, and a lone "-" is a plain argument. Since "-5"
        // counts as an option, negative numbers cannot stand as plain arguments. A value must
        // share its argument with the name: in "--name" followed by "x", the "x" becomes a plain
        // argument.
        if (text.size() >= 2 && text[0] == '-')
            parseOption(text.substr(text[1] == '-' && text.size() > 2 ? 2 : 1), map);
        else
            map.arguments().push_back(text);
    }
}

void OptionParser::Impl::parseOption(const std::string& text, OptionMap& map)
{
    std::string name;
    std::string value;
    splitOption(text, name, value);
    auto declared = options.find(name);
    // An unknown option costs a warning only, and parsing goes on with the next argument.
    if (declared == options.end()) {
        QUARN_LOG(LOG_WARNING) << "Ignoring unknown option '" << name << "'!" << std::endl;
        return;
    }
    const Option& option = declared->second;
    if (option.type == OPTION_BOOL) {
        // The bare name switches a bool on, so "--help" equals "--help=yes".
        if (value.empty() || value == "1" || value == "true" || value == "yes") {
            Option& entry = map.values().emplace(name, option).first->second;
            entry.hasValue = true;
            handToAll(entry, map);
        } else if (value == "0" || value == "false" || value == "no") {
            // Handlers must hear about the false value, though the map keeps no entry for it. A
            // copy carries it, so the declaration keeps its default.
            Option off = option;
            off.hasValue = false;
            handToAll(off, map);
            // Also removes an entry that came from a default or an earlier argument.
            map.values().erase(name);
        } else {
            // Arguments before this one have already reached their handlers when this is thrown.
            throw core::Exception("Invalid bool value string '" + value + "'!", QUARN_FILE, __LINE__,
                                  "quarn::framework::OptionParser::Impl::parseArgs");
        }
        return;
    }
    // An existing entry, from a default or an earlier argument, is reused, so the last value given
    // wins.
    Option& entry = map.values().emplace(name, option).first->second;
    // Without a value the entry keeps what it has: "--count" after "--count=5" hands out 5 again.
    if (!value.empty()) {
        if (option.type == OPTION_STRING)
            entry.stringValue = value;
        else if (value != "default")
            entry.intValue = quarn::io::parseInt(value, 0);
        else if (option.hasValue)
            entry.intValue = option.intValue;
    }
    handToAll(entry, map);
}

OptionParser::OptionParser() : m_impl(new Impl) {}

// Defaulted here and not in the header, because copying and destroying the pointer need the
// complete Impl.
OptionParser::OptionParser(const OptionParser& other) = default;

OptionParser& OptionParser::operator=(const OptionParser& other) = default;

OptionParser::~OptionParser() = default;

OptionParser& OptionParser::addOption(const std::string& name, OptionType type, const char* description)
{
    Option option;
    option.name = name;
    option.type = type;
    // Only the pointer is kept, so the text must live as long as the parser and its copies.
    option.description = description;
    // emplace does nothing for a known name, so its type, description, default and handlers
    // survive.
    m_impl->options.emplace(name, std::move(option));
    return *this;
}

OptionParser& OptionParser::addBoolOption(const std::string& name, const char* description)
{
    return addOption(name, OPTION_BOOL, description);
}

OptionParser& OptionParser::addIntOption(const std::string& name, const char* description)
{
    return addOption(name, OPTION_INT, description);
}

OptionParser& OptionParser::addStringOption(const std::string& name, const char* description)
{
    return addOption(name, OPTION_STRING, description);
}

OptionParser& OptionParser::addBoolOptionWithDefault(const std::string& name, bool value, const char* description)
{
    // Checked first, because the lines below would otherwise overwrite the default of the earlier
    // declaration.
    if (m_impl->options.count(name))
        return *this;
    addOption(name, OPTION_BOOL, description);
    m_impl->options[name].hasValue = value;
    return *this;
}

OptionParser& OptionParser::addIntOptionWithDefault(const std::string& name, int value, const char* description)
{
    if (m_impl->options.count(name))
        return *this;
    addOption(name, OPTION_INT, description);
    m_impl->options[name].intValue = value;
    // Marks the default as declared even when it is 0; parseArgs and addOptionHandler go by this
    // flag.
    m_impl->options[name].hasValue = true;
    return *this;
}

OptionParser& OptionParser::addStringOptionWithDefault(const std::string& name, const std::string& value,
                                                       const char* description)
{
    if (m_impl->options.count(name))
        return *this;
    addOption(name, OPTION_STRING, description);
    m_impl->options[name].stringValue = value;
    m_impl->options[name].hasValue = true;
    return *this;
}

OptionParser& OptionParser::addOptionHandler(OptionHandler* handler)
{
    if (!handler)
        return *this;
    // A scratch map for the calls below: whatever the handler stores in it is dropped on return.
    OptionMap map;
    // Must precede the loop, so that the handler is also attached to its own options.
    handler->declareOptions(*this);
    for (auto& [name, option] : m_impl->options) {
        // The handler joins all options known now, including those others declared, and so has to
        // tell them apart by name. Adding it twice makes it hear each value twice.
        option.handlers.push_back(handler);
        if (option.hasValue)
            m_impl->handValue(option, *handler, map);
    }
    return *this;
}

OptionParser& OptionParser::addCommonOptions()
{
    if (m_impl->commonHandler)
        return *this;
    addOption("help", OPTION_BOOL, "Print this usage and quit");
    addOption("loglevel", OPTION_STRING,
              "Log level (trace, debug, info, warning, error or quiet), or the name of a file to log into");
    m_impl->commonHandler = std::make_unique<CommonOptionHandler>(*this);
    return addOptionHandler(m_impl->commonHandler.get());
}

void OptionParser::printUsage() const
{
    std::cout << "Usage:" << std::endl;
    // The table is a std::map, so the options print sorted by name, not in the order declared.
    for (const auto& [name, option] : m_impl->options) {
        std::cout << "  --" << name;
        if (option.type == OPTION_STRING)
            std::cout << "=<string>";
        else if (option.type == OPTION_INT)
            std::cout << "=<value>";
        if (option.description)
            std::cout << " " << option.description;
        std::cout << std::endl;
    }
    std::cout << std::endl;
}

void OptionParser::parseArgs(int count, const char* const* arguments, OptionMap& options)
{
    m_impl->parseArgs(count, arguments, options);
}

const OptionParser::OptionTable& OptionParser::getOptions() const
{
    return m_impl->options;
}

OptionMap::OptionMap()
    : m_values(new std::map<std::string, OptionParser::Option>), m_arguments(new std::list<std::string>)
{
}

const OptionParser::Option* OptionMap::find(const std::string& name) const
{
    auto found = m_values->find(name);
    // The pointer leads into the map and dies with its entry. A bool switched off gives null, just
    // like one never mentioned.
    return found == m_values->end() ? nullptr : &found->second;
}

} // namespace quarn::framework
