/*
 * Finds, decodes and closes the records of one archive, reading them through a file that stays
 * open. openArchive must succeed first; until then lookups find nothing and opening an asset
 * throws. Descriptions come from the base class table and carry the record's path, by which
 * openAsset and closeAsset find the record again. The open counts run parallel to the record list
 * and decide when decoded data is dropped.
 */
#include "quarn/assets/providers/archiveprovider.h"

#include <exception>

#include "quarn/assets/assetquery.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/stringutils.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/filepath.h"

namespace quarn::assets::providers {

namespace {

// The whole record name, or its trailing components.
bool endsWithComponent(const std::string& full, const std::string& request, bool exactCase)
{
    if (full.size() == request.size())
        return exactCase ? full == request : quarn::core::toLower(full) == quarn::core::toLower(request);
    // The length test must come first, since the unsigned subtraction would wrap for a longer
    // request. The character before the tail must be a slash: "b.txt" matches "dir/b.txt" but not
    // "dir/ab.txt".
    if (full.size() < request.size() || full[full.size() - request.size() - 1] != '/')
        return false;
    std::string tail = full.substr(full.size() - request.size());
    return exactCase ? tail == request : quarn::core::toLower(tail) == quarn::core::toLower(request);
}

// Seeks to the end and back to the start, so the reader begins at the first byte. A failed seek to
// the end counts as length 0.
std::uint64_t lengthOf(std::streambuf& buffer)
{
    std::streamoff end = buffer.pubseekoff(0, std::ios::end, std::ios::in);
    buffer.pubseekpos(0, std::ios::in);
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

} // namespace

ArchiveProvider::~ArchiveProvider() = default;

// The archive must not be null. It is owned from the first line on, so each throw below frees it.
// The previous archive is given up before the new file is tried, so a failure leaves the provider
// without one.
void ArchiveProvider::openArchive(quarn::io::Archive* archive, const std::string& path)
{
    std::unique_ptr<quarn::io::Archive> taken(archive);
    m_archive.reset();
    m_openCounts.clear();
    if (m_file.is_open())
        m_file.close();
    m_file.clear();
    m_file.open(quarn::io::FilePath::toNative(path), std::ios::in | std::ios::binary);
    if (m_file.fail())
        QUARN_THROW(quarn::io::FileNotFoundException, path);
    taken->clear();
    taken->setStreamBuffer(m_file.rdbuf());
    bool built = false;
    try {
        built = taken->buildRecords(m_file, taken->getRecords());
    } catch (...) {
        m_file.close();
        throw;
    }
    if (!built) {
        m_file.close();
        QUARN_THROW(quarn::core::Exception, "Archive not supported: " + path);
    }
    // Building the records may leave end-of-file or failure flags on the stream, which would make
    // later reads through it fail.
    m_file.clear();
    // Stored only after the records were built, so a non-null m_archive means that its record list
    // is complete.
    m_archive = std::move(taken);
    m_openCounts.assign(m_archive->getRecords().size(), 0);
}

// A plain file name matches a record in any directory, and a longer request matches trailing path
// components. Each record is tried in exact case, then without regard to case, and the first match
// in archive order is returned.
AssetRefPtr ArchiveProvider::findAsset(const std::string& name, bool /*exactCase*/)
{
    if (!m_archive)
        return nullptr;
    for (const quarn::io::Archive::Record& record : m_archive->getRecords()) {
        const std::string file = quarn::io::FilePath::getFilename(record.name);
        bool found = false;
        if (file == name || endsWithComponent(record.name, name, true)) {
            found = true;
        } else if (quarn::core::toLower(file) == quarn::core::toLower(name) ||
                   endsWithComponent(record.name, name, false)) {
            QUARN_LOG(LOG_WARNING) << "Incorrect case of filename '" << name << "'!" << std::endl;
            found = true;
        }
        if (found)
            return AssetRefPtr(new Asset(this, getDescription(record.name)));
    }
    return nullptr;
}

std::streambuf* ArchiveProvider::openAsset(Asset& asset, std::ios::openmode /*mode*/)
{
    const std::string& path = asset.getDescription().getPath();
    int index = m_archive ? m_archive->findRecord(path) : -1;
    if (index < 0)
        QUARN_THROW(quarn::io::FileNotFoundException, path);
    std::unique_ptr<std::streambuf> buffer = m_archive->retrieve(index);
    if (!buffer) {
        quarn::io::FileReadException error(QUARN_SOURCE_POSITION);
        error.setFileName(path);
        throw error;
    }
    // The record's size is what the description promised its readers.
    const quarn::io::Archive::Record& record = m_archive->getRecords()[static_cast<std::size_t>(index)];
    // Checked before the count goes up: a mismatch frees the buffer and leaves the count as it
    // was.
    if (lengthOf(*buffer) != record.size) {
        quarn::io::ContentException error("Record '" + record.name + "' does not hold its stated size",
                                          QUARN_SOURCE_POSITION);
        error.setFileName(path);
        throw error;
    }
    ++m_openCounts[static_cast<std::size_t>(index)];
    // Ownership of the buffer leaves here; closeAsset deletes it.
    return buffer.release();
}

void ArchiveProvider::closeAsset(Asset& asset)
{
    std::streambuf* buffer = asset.getStream();
    // Without a stream there is nothing to delete, and the count stays untouched.
    if (!buffer)
        return;
    // The buffer goes before the record's data, which it may still refer to.
    delete buffer;
    int index = m_archive ? m_archive->findRecord(asset.getDescription().getPath()) : -1;
    if (index < 0)
        return;
    int& count = m_openCounts[static_cast<std::size_t>(index)];
    // After two opens the first close takes the count from 2 to 1 and keeps the data; the second
    // reaches 0 and drops it. The test for a positive count matters when openArchive has reset the
    // counts while an asset was still open.
    if (count > 0 && --count == 0) {
        quarn::io::Archive::Record& record = m_archive->getRecords()[static_cast<std::size_t>(index)];
        m_archive->closeRecord(record);
        record.data.reset();
    }
}

// Makes descriptions for records not asked for before, so the result covers the archive and not
// just earlier requests. The list receives pointers that the base class table owns.
void ArchiveProvider::query(const AssetQuery& query, AssetDescriptionList& list)
{
    if (!m_archive)
        return;
    for (const quarn::io::Archive::Record& record : m_archive->getRecords()) {
        const std::string file = quarn::io::FilePath::getFilename(record.name);
        // Hidden files, and the directory entries some archives list.
        if (file.empty() || file[0] == '.')
            continue;
        // Caught per record, so one that fails is logged and the rest are still listed.
        try {
            AssetDescription* description = getDescription(record.name);
            if (query.match(*description))
                list.push_back(description);
        } catch (const std::exception& e) {
            QUARN_LOG(LOG_WARNING) << e.what() << std::endl;
        }
    }
}

// The base class calls this while making a description, after setting the path that the lookup
// here needs. Without a matching record the description stays unchanged.
void ArchiveProvider::updateDescription(AssetDescription& description)
{
    int index = m_archive ? m_archive->findRecord(description.getPath()) : -1;
    if (index < 0)
        return;
    const quarn::io::Archive::Record& record = m_archive->getRecords()[static_cast<std::size_t>(index)];
    description.setFilesize(record.size);
    description.setModificationTime(static_cast<std::int64_t>(record.modificationTime));
}

} // namespace quarn::assets::providers
