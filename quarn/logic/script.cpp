/*
 * Turns a script file into a running script. The text after the last dot of the name selects a
 * registered Script class through the type registry, an instance of that class loads the file, and
 * run and call both go through one retry loop. After a parse error that loop asks a handler
 * whether to load the source again and repeat the operation. loadFromFile hands over a bare
 * pointer, so its caller has to put it in a ScriptRefPtr, as runScript does.
 */
#include "quarn/logic/script.h"

#include <algorithm>
#include <cctype>
#include <locale>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/io/ioexception.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/io/parseexception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::logic {

namespace {

[[noreturn]] void throwNoLanguage(const std::string& fileName, int line)
{
    throw quarn::core::Exception("Couldn't detect script language for file '" + fileName + "'!",
                                 "quarn/logic/script", line, "quarn::logic::Script::loadFromFile");
}

// Gives the text after the last dot in lower case: "level.Main.PY" becomes "py". A name with no
// dot, or with nothing after it, gives an empty string, which loadFromFile answers with an
// exception.
std::string extensionOf(const std::string& fileName)
{
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    std::string extension = fileName.substr(dot + 1);
    const std::locale locale;
    for (char& c : extension)
        c = std::tolower(c, locale);
    return extension;
}

// The comparison is exact and the extension arrives in lower case without its dot, so an
// annotation has to list it in that form to match.
bool readsExtension(const quarn::reflect::Type* type, const std::string& extension)
{
    const quarn::serialize::SerializationAnnotation* annotation =
        quarn::serialize::SerializationAnnotation::find(type);
    if (!annotation)
        return false;
    const std::vector<std::string>& extensions = annotation->extensions();
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// If several classes read the extension, the first in the registry's order wins. Abstract classes
// are passed over because the result is going to be instantiated.
quarn::reflect::Type* languageFor(const std::string& extension)
{
    quarn::reflect::TypeRegistry& registry = quarn::reflect::TypeRegistry::instance();
    for (quarn::reflect::Type* type : registry.getDerivedTypes(quarn::reflect::typeOf<Script>()))
        if (!type->isAbstract() && readsExtension(type, extension))
            return type;
    return nullptr;
}

} // namespace

Script* Script::loadFromFile(const std::string& fileName)
{
    const std::string extension = extensionOf(fileName);
    if (extension.empty())
        throwNoLanguage(fileName, __LINE__);
    // Loading the modules registers their languages.
    quarn::io::ModuleRegistry::instanceMutable();
    quarn::reflect::Type* language = languageFor(extension);
    if (!language)
        throwNoLanguage(fileName, __LINE__);
    try {
        // The value holds the new script by pointer; ours is the first reference.
        ScriptRefPtr script(language->instantiate().getPointer<Script>());
        if (!script)
            throwNoLanguage(fileName, __LINE__);
        script->loadFile(fileName);
        return script.handOver();
    } catch (quarn::io::IOException& e) {
        // The bare throw below passes on this same exception object, so the file name and location
        // set here reach the caller and its dynamic type is kept.
        e.setFileName(fileName);
        e.setThrowLocation("quarn::logic::Script::loadFromFile", "quarn/logic/script", __LINE__);
        throw;
    }
}

void Script::runScript(const std::string& fileName)
{
    ScriptRefPtr script(loadFromFile(fileName));
    script->run();
}

void Script::run()
{
    retryOnParseErrors([this] { runImpl(); });
}

quarn::reflect::Value Script::call(const std::string& functionName, const ParameterList& arguments)
{
    quarn::reflect::Value result;
    // Every attempt writes to the same result, so a retry replaces what an earlier one may have
    // stored.
    retryOnParseErrors([&] { callImpl(functionName, &arguments, &result); });
    return result;
}

void Script::callFunction(const std::string& functionName, const quarn::reflect::Value* arguments, int count)
{
    ParameterList list;
    if (arguments && count > 0)
        list.assign(arguments, arguments + count);
    call(functionName, list);
}

// Ends when the operation succeeds, throws something other than a parse error, or is given up.
// With MAX_PARSE_RETRIES at 8 the operation runs at most 9 times: failures at retries 0 to 7 may
// each lead to a reload, and the one at 8 is thrown on without asking the handler.
template <class Operation> void Script::retryOnParseErrors(Operation operation)
{
    for (int retries = 0;; ++retries) {
        try {
            operation();
            return;
        } catch (quarn::io::ParseException& e) {
            // Only an empty name is filled in, so an error that already names a file keeps that
            // name.
            if (e.getFileName().empty() && getSourceAsset())
                e.setFileName(getSourcePath());
            // A handler that always asks again must not hold the caller for ever.
            if (retries >= MAX_PARSE_RETRIES) {
                QUARN_LOG(LOG_WARNING) << "Giving up on the script after " << retries
                                       << " reloads: " << e.what() << std::endl;
                throw;
            }
            quarn::io::ParseExceptionHandler* handler = getParseExceptionHandler();
            bool retry = false;
            try {
                retry = (handler ? *handler : quarn::io::ParseExceptionHandler::instance()).handle(e);
            } catch (...) {
                // A handler that throws counts as a refusal, so the caller gets the parse error
                // and not the handler's own exception.
                retry = false;
            }
            if (!retry)
                throw;
            // A failed reload still uses up one retry, so a source that can no longer be read
            // cannot keep the loop going.
            try {
                loadFile(getSourcePath());
            } catch (...) {
                // The script runs again as it was.
            }
        }
    }
}

} // namespace quarn::logic
