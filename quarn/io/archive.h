#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "quarn/core/identifier.h"
#include "quarn/io/codec.h"

namespace quarn::io {

// One file holding many named records, each stored through a codec. Decoded
// records are cached; every retrieval gets a reader of its own over the cache.
class Archive
{
public:
    struct Record
    {
        std::string name;
        std::uint32_t offset = 0;
        quarn::core::Identifier codec;
        std::uint64_t modificationTime = 0;
        std::uint32_t size = 0;
        std::uint32_t storedSize = 0;
        std::uint32_t checksum = 0;
        // The decoded bytes, made on first retrieval and shared by its readers.
        std::shared_ptr<const std::vector<char>> data;
        bool retrieved = false;
    };

    Archive() = default;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    virtual ~Archive();

    // The file extensions this kind claims, one per index; null after the last.
    virtual const char* extensions(int index) const;
    // Reads the archive's directory into list; false when the stream is not an archive of this kind.
    virtual bool buildRecords(std::istream& stream, std::vector<Record>& list) = 0;
    virtual void removeRecord(const Record& record);
    virtual void storeImpl(std::istream& stream, const std::string& name, Codec* codec, std::vector<Record>& list) = 0;
    virtual std::unique_ptr<std::streambuf> retrieveImpl(std::istream& stream, Record& record);
    virtual void closeRecord(Record& record);

    void clear();
    int findRecord(const std::string& name) const;
    // A reader of the record's decoded bytes, or null when they cannot be read.
    std::unique_ptr<std::streambuf> retrieve(int index);

    void setStreamBuffer(std::streambuf* buffer) { m_streamBuffer = buffer; }
    std::streambuf* getStreamBuffer() const { return m_streamBuffer; }
    std::vector<Record>& getRecords() { return m_records; }
    const std::vector<Record>& getRecords() const { return m_records; }

private:
    std::vector<Record> m_records;
    std::streambuf* m_streamBuffer = nullptr;
};

} // namespace quarn::io
