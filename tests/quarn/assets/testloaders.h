#pragma once

#include <istream>
#include <iterator>
#include <string>

#include "quarn/assets/defaultresource.h"
#include "quarn/assets/genericimporter.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/reflect/reflector.h"

// Formats of a few letters, registered for every test of the asset module:
// whatever the tests load goes through these.
namespace quarn::assets::test {

// The object the test importers fill.
class Text : public quarn::core::RefCounted
{
public:
    std::string value;
    std::string format;
};

using TextRefPtr = quarn::core::RefPtr<Text>;

inline std::string readAll(std::istream& stream)
{
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

inline bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Reads "<prefix>..." files; lists its extensions and says whether it tests content.
template <class Derived>
class PrefixImporter : public GenericImporter<Text, quarn::core::Identifier::encodeName("text")>
{
public:
    bool importStream(std::istream& stream, Text& text) override
    {
        std::string content = readAll(stream);
        if (!startsWith(content, Derived::PREFIX))
            return false;
        text.value = content.substr(std::string(Derived::PREFIX).size());
        text.format = Derived::NAME;
        return true;
    }
    const char* formatName() const override { return Derived::NAME; }
};

// Tested by content before loading; claims "txt" and "txa".
class AlphaImporter : public PrefixImporter<AlphaImporter>
{
public:
    static constexpr const char* PREFIX = "A:";
    static constexpr const char* NAME = "TXA";
    bool canLoad(std::istream& stream) override
    {
        // load follows on the same stream, so the test puts back what it read.
        const std::streampos start = stream.tellg();
        char head[2] = {};
        stream.read(head, 2);
        const bool recognised = stream.gcount() == 2 && head[0] == 'A' && head[1] == ':';
        stream.clear();
        stream.seekg(start);
        return recognised;
    }
    const char* extension(unsigned index) const override { return index == 0 ? "txt" : "TXA"; }
};

// Claims "txt" too, with a higher priority, by a list that ends on a repeat.
class BetaImporter : public PrefixImporter<BetaImporter>
{
public:
    static constexpr const char* PREFIX = "B:";
    static constexpr const char* NAME = "TXB";
    const char* extension(unsigned) const override { return "txt"; }
};

// Throws on content it takes for broken.
class BoomImporter : public PrefixImporter<BoomImporter>
{
public:
    static constexpr const char* PREFIX = "BOOM:";
    static constexpr const char* NAME = "BOOM";
    bool importStream(std::istream& stream, Text& text) override
    {
        std::string content = readAll(stream);
        if (startsWith(content, "BOOM!"))
            QUARN_THROW(quarn::io::ContentException, "broken boom file");
        stream.seekg(0);
        return PrefixImporter<BoomImporter>::importStream(stream, text);
    }
    const char* extension(unsigned index) const override { return index == 0 ? "boom" : nullptr; }
};

// A plain loader that does not look at the content: only tried on "raw".
class RawLoader : public ResourceLoader
{
public:
    ResourceRefPtr load(std::istream& stream) override
    {
        TextRefPtr text(new Text);
        text->value = readAll(stream);
        text->format = "RAW";
        DefaultResourceRefPtr resource(new DefaultResource);
        resource->setData(text.get(), static_cast<std::uint32_t>(text->value.size()));
        return ResourceRefPtr(resource.get());
    }
    bool detectsContent() const override { return false; }
    const char* extension(unsigned index) const override { return index == 0 ? "raw" : nullptr; }
    const char* formatName() const override { return "RAW"; }
    quarn::core::Identifier getResourceType() const override { return quarn::core::Identifier("text"); }
};

// Called by the fixtures, after every static registration of the modules ran.
inline void registerTestLoaders()
{
    static const bool registered = [] {
    using quarn::reflect::Reflector;
    Reflector<AlphaImporter>("quarn::assets::test::AlphaImporter").base<Importer>().constructor<>().priority(1);
    Reflector<BetaImporter>("quarn::assets::test::BetaImporter").base<Importer>().constructor<>().priority(2);
    Reflector<BoomImporter>("quarn::assets::test::BoomImporter").base<Importer>().constructor<>();
    Reflector<RawLoader>("quarn::assets::test::RawLoader").base<ResourceLoader>().constructor<>();
    return true;
    }();
    (void)registered;
}

// The text a loaded resource carries, with the format that read it.
inline Text* textOf(const ResourceRefPtr& resource)
{
    return resource ? dynamic_cast<Text*>(resource->data()) : nullptr;
}

} // namespace quarn::assets::test
