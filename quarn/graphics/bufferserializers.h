#pragma once

#include "quarn/serialize/defaultserializer.h"

namespace quarn::graphics {
class Display;
}

namespace quarn::graphics::serializers {

// A vertex buffer as a chunk "vertices" with its count, its format's text
// form and all vertices in one block.
class VertexBufferSerializer : public quarn::serialize::DefaultSerializer
{
public:
    explicit VertexBufferSerializer(Display& display) : m_display(&display) {}

    quarn::reflect::Value createInstance(const quarn::reflect::Type& type) override;
    void loadChunk(std::istream& in, quarn::reflect::Value& value, quarn::serialize::LoadToken& token,
                   const quarn::serialize::Chunk& chunk) override;
    Serializer* clone() const override { return new VertexBufferSerializer(*this); }
    void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, quarn::serialize::SaveToken& token,
                       quarn::serialize::Chunk& valueChunk) override;
    std::string typeName(const quarn::reflect::Value& value) override;

private:
    // Handed unchanged to the display's buffer creation.
    std::int32_t m_usage = 5;
    Display* m_display;
};

// An index buffer as its primitive type and a chunk "indices" with count,
// stride and all indices in one block.
class IndexBufferSerializer : public quarn::serialize::DefaultSerializer
{
public:
    explicit IndexBufferSerializer(Display& display) : m_display(&display) {}

    quarn::reflect::Value createInstance(const quarn::reflect::Type& type) override;
    void loadChunk(std::istream& in, quarn::reflect::Value& value, quarn::serialize::LoadToken& token,
                   const quarn::serialize::Chunk& chunk) override;
    Serializer* clone() const override { return new IndexBufferSerializer(*this); }
    void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, quarn::serialize::SaveToken& token,
                       quarn::serialize::Chunk& valueChunk) override;
    std::string typeName(const quarn::reflect::Value& value) override;

private:
    std::int32_t m_usage = 5;
    Display* m_display;
};

} // namespace quarn::graphics::serializers
