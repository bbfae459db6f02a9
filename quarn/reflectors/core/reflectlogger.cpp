/*
 * Makes the logger and its verbosity levels known to the reflection system. reflectLogger() builds
 * the class type; reflectLoggerVerbosity() looks that type up again and attaches the enumeration
 * to it, so the two depend on their call order.
 */
#include "quarn/core/logger.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflectors/core/corereflectors.h"

namespace quarn::corereflectors {

using quarn::core::Logger;

quarn::reflect::Type* reflectLogger()
{
    return quarn::reflect::Reflector<Logger>("quarn::core::Logger")
        .method("instance", &Logger::instance)
        .property("verbosity", &Logger::getVerbosity, &Logger::setVerbosity)
        .type();
}

// Registered after the logger, whose static constants the values become.
quarn::reflect::Type* reflectLoggerVerbosity()
{
    // Wraps the existing Logger type instead of creating a second one. The wrapper is a local, so
    // its address is valid no longer than this function runs.
    quarn::reflect::ReflectorBase logger(quarn::reflect::typeOf<Logger>(), quarn::reflect::TypeRegistry::instance());
    // Names and enumerators are paired by hand, so a level added to Logger must be listed here too
    // before it can be found by name.
    return quarn::reflect::registerEnumeration<Logger::Verbosity>("quarn::core::Logger::Verbosity",
                                                                  {{"LOG_QUIET", Logger::LOG_QUIET},
                                                                   {"LOG_ERROR", Logger::LOG_ERROR},
                                                                   {"LOG_WARNING", Logger::LOG_WARNING},
                                                                   {"LOG_INFO", Logger::LOG_INFO},
                                                                   {"LOG_DEBUG", Logger::LOG_DEBUG},
                                                                   {"LOG_TRACE", Logger::LOG_TRACE}},
                                                                  &logger);
}

} // namespace quarn::corereflectors
