#pragma once

#include "quarn/serialize/defaultserializer.h"

namespace quarn::graphics {
class Display;
}

namespace quarn::graphics::serializers {

// A texture as the name of the file it was loaded from; a texture made in
// memory is saved empty.
class TextureSerializer : public quarn::serialize::DefaultSerializer
{
public:
    explicit TextureSerializer(Display& display) : m_display(&display) {}

    quarn::reflect::Value createInstance(const quarn::reflect::Type& type) override;
    void loadChunk(std::istream& in, quarn::reflect::Value& value, quarn::serialize::LoadToken& token,
                   const quarn::serialize::Chunk& chunk) override;
    Serializer* clone() const override { return new TextureSerializer(*this); }
    void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, quarn::serialize::SaveToken& token,
                       quarn::serialize::Chunk& valueChunk) override;
    std::string typeName(const quarn::reflect::Value& value) override;

private:
    Display* m_display;
};

// A texture state's properties, then one chunk "textureunit" per unit with
// its settings and a link to its texture.
class TextureStateSerializer : public quarn::serialize::DefaultSerializer
{
public:
    explicit TextureStateSerializer(Display& display) : m_display(&display) {}

    void resolveLink(const char* propertyName, const quarn::reflect::Value& object,
                     const quarn::reflect::Value& target, const quarn::reflect::Value& key) override;
    quarn::reflect::Value createInstance(const quarn::reflect::Type& type) override;
    void loadChunk(std::istream& in, quarn::reflect::Value& value, quarn::serialize::LoadToken& token,
                   const quarn::serialize::Chunk& chunk) override;
    Serializer* clone() const override { return new TextureStateSerializer(*this); }
    void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, quarn::serialize::SaveToken& token,
                       quarn::serialize::Chunk& valueChunk) override;
    std::string typeName(const quarn::reflect::Value& value) override;

private:
    Display* m_display;
};

} // namespace quarn::graphics::serializers
