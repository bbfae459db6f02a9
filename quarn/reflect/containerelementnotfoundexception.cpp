/*
 * Turns the element that was not found into a message holding its text and its type's text. Both
 * constructors share describe() and differ only in passing on a source position; the text is built
 * at once, so the exception keeps no reference to the element.
 */
#include "quarn/reflect/containerelementnotfoundexception.h"

#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

namespace {
std::string describe(const Value& element)
{
    return "Element not found: " + element.toString() + " (" + element.type()->toString() + ")";
}
} // namespace

ContainerElementNotFoundException::ContainerElementNotFoundException(const Value& element)
    : Exception(describe(element))
{
}

ContainerElementNotFoundException::ContainerElementNotFoundException(const Value& element, const char* file,
                                                                     int line, const char* function)
    : Exception(describe(element), file, line, function)
{
}

} // namespace quarn::reflect
