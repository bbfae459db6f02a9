#pragma once

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>

#include "quarn/reflect/binaryform.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuewriter.h"

namespace quarn::reflect {

// Writes a T through its stream insertion; the binary form is its bytes.
template <class T>
class GenericValueWriter : public ValueWriter
{
public:
    std::ostream& write(std::ostream& out, const Value& value) const override
    {
        // A byte is written as its number: as a character it could be one
        // that no text file may hold.
        if constexpr (std::is_same_v<T, unsigned char>)
            return out << static_cast<unsigned>(value.getReference<const T>());
        return out << value.getReference<const T>();
    }

    std::ostream& writeBinary(std::ostream& out, const Value& value) const override
    {
        const T& object = value.getReference<const T>();
        if constexpr (std::is_same_v<T, bool>) {
            out.put(object ? 1 : 0);
        } else if constexpr (std::is_same_v<T, std::string>) {
            detail::writeRaw(out, checkedLength(object.size()));
            out.write(object.data(), static_cast<std::streamsize>(object.size()));
        } else if constexpr (std::is_trivially_copyable_v<T>) {
            detail::writeRaw(out, detail::toStoredForm(object));
        }
        return out;
    }

private:
    static std::uint32_t checkedLength(std::size_t length)
    {
        if (length > std::numeric_limits<std::uint32_t>::max())
            throw quarn::core::Exception("Text too long for its binary form!");
        return static_cast<std::uint32_t>(length);
    }
};

} // namespace quarn::reflect
