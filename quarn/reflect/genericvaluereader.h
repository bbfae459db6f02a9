#pragma once

#include <algorithm>
#include <istream>
#include <string>
#include <type_traits>

#include "quarn/reflect/binaryform.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuereader.h"

namespace quarn::reflect {

class GenericValueReaderBase : public ValueReader
{
};

// Reads a T through its stream extraction; an empty target first receives
// a default T, and the object is changed only when the read succeeds.
template <class T>
class GenericValueReader : public GenericValueReaderBase
{
public:
    std::istream& read(std::istream& in, Value& target) const override
    {
        T& object = prepare(target);
        if constexpr (std::is_same_v<T, unsigned char>) {
            // A byte reads as its number, the form it is written in.
            unsigned number = 0;
            if (in >> number && number <= 255u)
                object = static_cast<unsigned char>(number);
            else
                in.setstate(std::ios::failbit);
            return in;
        }
        T read = object;
        if (in >> read)
            object = std::move(read);
        return in;
    }

    std::istream& readBinary(std::istream& in, Value& target) const override
    {
        T& object = prepare(target);
        if constexpr (std::is_same_v<T, bool>) {
            // Starts from false: a byte that never arrives reads as false.
            char byte = 0;
            in.read(&byte, 1);
            object = byte != 0;
        } else if constexpr (std::is_same_v<T, std::string>) {
            std::uint32_t length = 0;
            detail::readRaw(in, length);
            // The length comes from the stream: the text grows only as its
            // bytes arrive, so a false length cannot reserve gigabytes.
            constexpr std::uint32_t PIECE = 64 * 1024;
            std::string text;
            while (in && text.size() < length) {
                std::size_t piece = std::min<std::size_t>(PIECE, length - text.size());
                std::size_t start = text.size();
                text.resize(start + piece);
                in.read(text.data() + start, static_cast<std::streamsize>(piece));
            }
            if (!in)
                throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
            target = Value(std::move(text));
        } else if constexpr (!std::is_same_v<typename detail::StoredForm<T>::Type, T>) {
            auto stored = static_cast<typename detail::StoredForm<T>::Type>(object);
            detail::readRaw(in, stored);
            if (in)
                object = static_cast<T>(stored);
        } else if constexpr (std::is_trivially_copyable_v<T>) {
            detail::readRaw(in, object);
        }
        return in;
    }

private:
    static T& prepare(Value& target)
    {
        if (target.empty())
            target = Value(T());
        return target.getReference<T>();
    }
};

} // namespace quarn::reflect
