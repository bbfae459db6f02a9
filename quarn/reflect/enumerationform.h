/*
 * Writes and reads enumeration values as text or as 32-bit integers. Names come from the
 * annotation, which both classes point to without owning, so it must outlive them. The reader's
 * two forms first go through prepare(), which makes sure that the target holds a value to write
 * into.
 */
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "quarn/reflect/binaryform.h"
#include "quarn/reflect/genericenumerationannotation.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuereader.h"
#include "quarn/reflect/valuewriter.h"

namespace quarn::reflect {

// Text: the value's name, the names of its flags, or its number. Binary: a 32-bit integer.
template <class E>
class EnumerationWriter : public ValueWriter
{
public:
    explicit EnumerationWriter(const GenericEnumerationAnnotation<E>* annotation) : m_annotation(annotation) {}

    std::ostream& write(std::ostream& out, const Value& value) const override
    {
        return out << m_annotation->textOf(static_cast<int>(value.getReference<const E>()));
    }
    std::ostream& writeBinary(std::ostream& out, const Value& value) const override
    {
        detail::writeRaw(out, static_cast<std::int32_t>(value.getReference<const E>()));
        return out;
    }

private:
    const GenericEnumerationAnnotation<E>* m_annotation;
};

// Text: a number, or else the name of a value; anything else leaves the target as it was.
template <class E>
class EnumerationReader : public ValueReader
{
public:
    explicit EnumerationReader(const GenericEnumerationAnnotation<E>* annotation) : m_annotation(annotation) {}

    std::istream& read(std::istream& in, Value& target) const override
    {
        E& object = prepare(target);
        int number = 0;
        if (in >> number) {
            object = static_cast<E>(number);
            return in;
        }
        // The failed number left the stream in a failed state, in which the word could not be read
        // either. At the end of input the word fails too, so the caller still sees the failure.
        in.clear();
        std::string word;
        if (in >> word) {
            Value named = m_annotation->getValueByName(word);
            // An unknown name leaves the stream good and the object unchanged, which for a target
            // that came in empty means E().
            if (!named.empty())
                object = named.getValue<E>();
        }
        return in;
    }
    std::istream& readBinary(std::istream& in, Value& target) const override
    {
        E& object = prepare(target);
        // Starts from the present value, so the object keeps it if readRaw() stores nothing.
        std::int32_t number = static_cast<std::int32_t>(object);
        detail::readRaw(in, number);
        object = static_cast<E>(number);
        return in;
    }

private:
    // Returns a reference into the target, so assigning to it changes the target in place. An
    // empty target first gets E(), the enumeration's zero value; any other must already hold an E.
    static E& prepare(Value& target)
    {
        if (target.empty())
            target = Value(E());
        return target.getReference<E>();
    }

    const GenericEnumerationAnnotation<E>* m_annotation;
};

} // namespace quarn::reflect
