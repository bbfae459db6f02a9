/*
 * Turns type identities into readable text: toString streams through operator<<, which takes the
 * type's name from demangle.
 */
#include "quarn/reflect/typeinfoptr.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>

namespace quarn::reflect {

std::string demangle(const std::type_info& info)
{
    int status = 0;
    // __cxa_demangle allocates the name with malloc, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                                 std::free);
    if (status != 0 || !name)
        return info.name();
    return name.get();
}

std::string TypeInfoPtr::toString() const
{
    std::ostringstream out;
    out << *this;
    return out.str();
}

std::ostream& operator<<(std::ostream& out, const TypeInfoPtr& identity)
{
    // The address tells apart two type_info objects with one name. For const int& the flags read
    // RCA, since of() marks references abstract.
    out << (identity.get() ? demangle(*identity.get()) : std::string("(none)")) << " ("
        << static_cast<const void*>(identity.get()) << "), flags=";
    if (identity.isReference())
        out << "R";
    if (identity.isPointer())
        out << "P";
    if (identity.isSmartPointer())
        out << "S";
    if (identity.isConst())
        out << "C";
    if (identity.isAbstract())
        out << "A";
    return out << ", size=" << identity.size();
}

} // namespace quarn::reflect
