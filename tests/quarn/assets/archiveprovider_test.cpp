/*
 * Exercises the provider that serves the records of an archive as assets: finding them by name,
 * sharing their data, refusing bad archives and reading a real 7z file. The fixture assembles a
 * small ZIP file in memory, writes it as pack.zip and opens it in m_archive before each test.
 * Tests that go through the manager register m_archive themselves, and the others call the
 * provider directly. Opening another archive replaces the current one, which is how the 7z file
 * and the short archive come into the same provider.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "quarn/assets/assetquery.h"
#include "quarn/assets/providers/archiveprovider.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/crc32.h"
#include "quarn/io/memorybuffer.h"
#include "quarn/io/ziparchive.h"
#include "quarn/modules/lzma/sevenziparchive.h"
#include "tests/quarn/assets/managerfixture.h"

namespace quarn::assets::test {

namespace {

using providers::ArchiveProvider;
using providers::ArchiveProviderRefPtr;

// Appends the low 16 bits with the low byte first, the order ZIP uses, and drops higher bits:
// 0x4B50 is written as the bytes 50 4B.
void put16(std::string& out, std::uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// The low half goes first, so the whole number is little-endian: 0x04034B50 comes out as 50 4B 03
// 04.
void put32(std::string& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A ZIP file of stored entries: local headers and the end record.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string zip;
    for (const auto& [name, content] : entries) {
        put32(zip, 0x04034B50);
        put16(zip, 10);
        put16(zip, 0);
        put16(zip, 0);
        put32(zip, 0);
        // The checksum covers the raw content, which for a stored entry is also exactly what lies
        // in the file.
        put32(zip, quarn::io::crc32(content.data(), content.size()));
        // Compressed and uncompressed size are equal because stored data is not packed.
        put32(zip, static_cast<std::uint32_t>(content.size()));
        put32(zip, static_cast<std::uint32_t>(content.size()));
        put16(zip, static_cast<std::uint32_t>(name.size()));
        // The extra field has length zero, so the content must follow the name directly.
        put16(zip, 0);
        zip += name + content;
    }
    put32(zip, 0x06054B50);
    // The rest of the end record is zero, so it announces no entries and no central directory.
    // Reading this file therefore depends on walking the local headers.
    zip += std::string(18, '\0');
    return zip;
}

// One record whose data falls short of its stated size.
class ShortArchive : public quarn::io::Archive
{
public:
    // Never looks at the stream, so the contents of the file it is opened with do not matter.
    bool buildRecords(std::istream&, std::vector<Record>& list) override
    {
        Record record;
        record.name = "short.bin";
        record.size = 10;
        list.push_back(record);
        return true;
    }
    void storeImpl(std::istream&, const std::string&, quarn::io::Codec*, std::vector<Record>&) override {}
    std::unique_ptr<std::streambuf> retrieveImpl(std::istream&, Record&) override
    {
        // Hands out 3 bytes although buildRecords stated 10, leaving the data 7 bytes short.
        return std::make_unique<quarn::io::MemoryBuffer>(m_bytes, m_bytes + 3);
    }

private:
    char m_bytes[3] = {'a', 'b', 'c'};
};

class ArchiveProviderTest : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        // The mixed case of data/Logo.TGA serves the case checks and the dot of .hidden the
        // listing check. The order matters too: a test picks readme.txt by its index 1.
        write("pack.zip", storedZip({{"data/Logo.TGA", "logo"}, {"readme.txt", "read me"}, {"data/.hidden", "h"}}));
        m_archive->openArchive(new quarn::io::ZIPArchive, path("pack.zip"));
    }

    // Reads from the stream's current position to its end, so the asset must be open and not yet
    // read.
    static std::string contents(Asset& asset)
    {
        std::istream in(asset.getStream());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ArchiveProviderRefPtr m_archive{new ArchiveProvider};
};

} // namespace

TEST_F(ArchiveProviderTest, FindsRecordsByFileNameOrPathInAnyCase)
{
    struct Case
    {
        const char* request;
        bool warned;
    };
    // All four requests must lead to the same record, by bare file name or by full path. Only a
    // difference in letter case may add the warning.
    for (const Case& found : {Case{"Logo.TGA", false}, Case{"data/Logo.TGA", false}, Case{"logo.tga", true},
                              Case{"data/logo.tga", true}}) {
        clearLog();
        AssetRefPtr asset = m_archive->findAsset(found.request, true);
        ASSERT_TRUE(asset) << found.request;
        EXPECT_EQ("data/Logo.TGA", asset->getDescription().getPath());
        EXPECT_EQ(4u, asset->getDescription().getFilesize());
        EXPECT_EQ(found.warned, logged(std::string("Incorrect case of filename '") + found.request + "'!"))
            << found.request;
    }
    // This is the tail of Logo.TGA but does not begin at a path separator, so a plain suffix
    // comparison would wrongly accept it.
    EXPECT_FALSE(m_archive->findAsset("ogo.tga", true));
    EXPECT_FALSE(m_archive->findAsset("missing.txt", true));

    MatchAllAssetQuery all;
    AssetDescriptionList listed;
    m_archive->query(all, listed);
    // Of the three records, data/.hidden is left out.
    EXPECT_EQ(2u, listed.size()) << "hidden files are not listed";
    EXPECT_EQ("ArchiveProvider", m_archive->name());
}

TEST_F(ArchiveProviderTest, AssetsOfOneRecordShareItsDataUntilTheLastCloses)
{
    manager().registerProvider(m_archive);
    AssetRefPtr first = manager().openAsset("readme.txt");
    AssetRefPtr second = manager().openAsset("readme.txt");
    ASSERT_TRUE(first && second);
    EXPECT_EQ("read me", contents(*first));
    EXPECT_EQ("read me", contents(*second));
    // Refers to the record inside the archive rather than to a copy, so the checks below see when
    // its data is released.
    const auto& record = m_archive->getArchive()->getRecords()[1];
    ASSERT_TRUE(record.data);
    first->close();
    EXPECT_TRUE(record.data) << "still read by the second asset";
    second->close();
    EXPECT_FALSE(record.data);
    // Closed assets open again.
    first->open(std::ios::in | std::ios::binary);
    EXPECT_EQ("read me", contents(*first));
}

TEST_F(ArchiveProviderTest, RefusesMissingUnknownAndShortArchives)
{
    // A file that does not exist and a file that is no archive fail differently: the first with
    // FileNotFoundException, the second with a message naming the path.
    EXPECT_THROW(m_archive->openArchive(new quarn::io::ZIPArchive, path("none.zip")),
                 quarn::io::FileNotFoundException);
    write("plain.zip", "not an archive");
    try {
        m_archive->openArchive(new quarn::io::ZIPArchive, path("plain.zip"));
        FAIL() << "opened";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ("Archive not supported: " + path("plain.zip"), e.getMessage());
    }
    EXPECT_FALSE(m_archive->findAsset("readme.txt", true)) << "the old archive is gone";

    // Data that does not hold the size the description promised is refused.
    m_archive->openArchive(new ShortArchive, path("plain.zip"));
    AssetRefPtr asset = m_archive->findAsset("short.bin", true);
    ASSERT_TRUE(asset);
    EXPECT_EQ(10u, asset->getDescription().getFilesize());
    // The lookup and the stated size still work, since both come from the record. The shortfall
    // appears only when opening fetches the data.
    EXPECT_THROW(m_archive->openAsset(*asset, std::ios::in), quarn::io::ContentException);
}

} // namespace quarn::assets::test

namespace quarn::assets::test {

// A solid 7z archive made by the 7z tool, read through the provider.
TEST_F(ArchiveProviderTest, ReadsSolidSevenZipArchives)
{
    // The shell command fails when there is no 7z on the path, and the test is then skipped
    // instead of failing.
    if (std::system("command -v 7z >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no 7z tool";
    write("src/one.txt", "first file");
    write("src/sub/two.txt", std::string(5000, 'b'));
    write("src/three.bin", "third");
    // Changing into src first makes 7z record names such as sub/two.txt without the scratch
    // directory in front. The option -ms=on asks for a solid archive, where files share one packed
    // stream and reaching one can mean unpacking others before it.
    const std::string command = "cd '" + path("src") + "' && 7z a -bd -ms=on '" + path("pack.7z") +
                                "' one.txt sub/two.txt three.bin >/dev/null";
    ASSERT_EQ(0, std::system(command.c_str()));

    m_archive->openArchive(new quarn::lzma::SevenZipArchive, path("pack.7z"));
    manager().registerProvider(m_archive);
    // two.txt appears twice because it must be found both by its file name and by its path in the
    // archive.
    const std::pair<const char*, std::string> expected[] = {
        {"one.txt", "first file"}, {"two.txt", std::string(5000, 'b')}, {"sub/two.txt", std::string(5000, 'b')},
        {"three.bin", "third"}};
    for (const auto& [name, content] : expected) {
        AssetRefPtr asset = manager().openAsset(name);
        ASSERT_TRUE(asset) << name;
        EXPECT_EQ(content.size(), asset->getDescription().getFilesize()) << name;
        EXPECT_EQ(content, contents(*asset)) << name;
    }
}

} // namespace quarn::assets::test
