#pragma once

namespace quarn::serialize {

// The common base of load and save tokens.
class SerializationToken
{
public:
    SerializationToken() = default;
    SerializationToken(const SerializationToken&) = delete;
    SerializationToken& operator=(const SerializationToken&) = delete;
    virtual ~SerializationToken() = default;
};

} // namespace quarn::serialize
