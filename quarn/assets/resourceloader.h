#pragma once

#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "quarn/assets/resource.h"
#include "quarn/core/identifier.h"

namespace quarn::assets {

// Turns an asset's bytes into a new resource. Loaders are never named: every
// registered non-abstract subclass is a candidate, chosen by the file's
// extension first and by the loaders' own content tests second.
class ResourceLoader
{
public:
    ResourceLoader() = default;
    ResourceLoader(const ResourceLoader&) = delete;
    ResourceLoader& operator=(const ResourceLoader&) = delete;
    virtual ~ResourceLoader() = default;

    // The new resource, or null when none could be made.
    virtual ResourceRefPtr load(std::istream& stream) = 0;
    // Whether the content is of this format; may read, the caller rewinds.
    virtual bool canLoad(std::istream& /*stream*/) { return true; }
    // False when canLoad does not really look at the content: such a loader
    // is only tried on the extensions it lists.
    virtual bool detectsContent() const { return true; }
    // The index-th extension, lower case without the dot; the list ends at a
    // null answer or at one equal to the previous answer.
    virtual const char* extension(unsigned index) const = 0;
    virtual const char* formatName() const = 0;
    virtual quarn::core::Identifier getResourceType() const = 0;

    // Whether the extension list holds the extension, whatever its case.
    bool supportsExtension(const std::string& extension) const;

    static ResourceRefPtr loadResourceFromStream(std::istream& stream, const std::string& extension);
    static ResourceRefPtr loadResourceFromAsset(Asset* asset);
    static ResourceRefPtr loadResourceFromFile(const std::string& fileName);
};

using ResourceLoaderList = std::vector<std::unique_ptr<ResourceLoader>>;

// Clears the stream's error state and seeks back to where the search began,
// when it goes out of scope.
class StreamRewinder
{
public:
    StreamRewinder(std::istream& stream, std::streampos position) : m_stream(stream), m_position(position) {}
    StreamRewinder(const StreamRewinder&) = delete;
    StreamRewinder& operator=(const StreamRewinder&) = delete;
    ~StreamRewinder() { rewind(m_stream, m_position); }

    // The read position, or -1 when the stream is already failed or bad.
    static std::streampos remember(std::istream& stream);
    static void rewind(std::istream& stream, std::streampos position);

private:
    std::istream& m_stream;
    std::streampos m_position;
};

} // namespace quarn::assets
