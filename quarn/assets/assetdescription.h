#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace quarn::assets {

// What an asset is: name, path, size, time and tags. Descriptions belong to
// the provider that made them; assets only point at them.
class AssetDescription
{
public:
    using TagSet = std::set<std::string>;

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getPath() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }

    const TagSet& getTags() const { return m_tags; }
    void addTag(const std::string& tag) { m_tags.insert(tag); }
    void removeTag(const std::string& tag) { m_tags.erase(tag); }
    void clearTags() { m_tags.clear(); }

    std::uint32_t getFilesize() const { return m_filesize; }
    void setFilesize(std::uint32_t size) { m_filesize = size; }
    std::uint32_t getRevision() const { return m_revision; }
    void setRevision(std::uint32_t revision) { m_revision = revision; }
    // Whole seconds since 1970-01-01 UTC; 0 when no time is known.
    std::int64_t getModificationTime() const { return m_modificationTime; }
    void setModificationTime(std::int64_t time) { m_modificationTime = time; }
    std::uint64_t getResourceIdentifier() const { return m_resourceIdentifier; }
    void setResourceIdentifier(std::uint64_t identifier) { m_resourceIdentifier = identifier; }

    // The time in local calendar time as asctime writes it, without the line
    // end; empty when no time is known.
    std::string getTimeText() const;

private:
    std::string m_name;
    std::string m_path;
    TagSet m_tags;
    std::uint32_t m_filesize = 0;
    std::uint32_t m_revision = 0;
    std::int64_t m_modificationTime = 0;
    std::uint64_t m_resourceIdentifier = 0;
};

} // namespace quarn::assets
