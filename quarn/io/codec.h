/*
 * Defines the interface through which archives transform record bytes, with an identifier fixed at
 * construction and one adjustable integer parameter.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "quarn/core/identifier.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::io {

// Turns stored bytes into decoded bytes and back; both directions answer a checksum.
class Codec : public quarn::core::RefCounted
{
public:
    explicit Codec(quarn::core::Identifier identifier) : m_identifier(identifier) {}

    virtual std::uint32_t encode(std::vector<char>& output, const std::vector<char>& input) = 0;
    // Archive::retrieveImpl compares the returned checksum with the one in the record, and the
    // size of output with the record's decoded size.
    virtual std::uint32_t decode(std::vector<char>& output, const std::vector<char>& input) = 0;
    virtual void setParameter(int parameter) { m_parameter = parameter; }

    int getParameter() const { return m_parameter; }
    quarn::core::Identifier getIdentifier() const { return m_identifier; }

private:
    int m_parameter = 3;
    quarn::core::Identifier m_identifier;
};

using CodecRefPtr = quarn::core::RefPtr<Codec>;

} // namespace quarn::io
