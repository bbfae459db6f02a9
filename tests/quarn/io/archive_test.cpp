/*
 * Exercises the two archive kinds, QuarnArchive and ZIPArchive, plus the checksum and codec they
 * rely on. OpenArchive wires a stream over in-memory bytes to an archive and lists its records,
 * after which tests find a record by name and retrieve a buffer to read. QuarnArchive bytes come
 * from the fixture builder, ZIP bytes from the external zip tool. Three outcomes are kept apart:
 * bytes that are not this kind of archive make buildRecords return false, input that ends before
 * the signature can be read throws FileReadException, and inconsistent contents throw
 * ContentException, either while listing or on retrieval.
 */
#include "quarn/io/archive.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "quarn/io/binaryioexception.h"
#include "quarn/io/crc32.h"
#include "quarn/io/quarnarchive.h"
#include "quarn/io/verbatimcodec.h"
#include "quarn/io/ziparchive.h"
#include "tests/quarn/io/archivefixture.h"
#include "tests/support/logcapture.h"
#include "tests/support/scratchdirectory.h"

namespace {

namespace fs = std::filesystem;
using namespace quarn::io;
using quarn::io::test::patchLE;
using quarn::io::test::QuarnArchiveFile;

// Reads from the buffer's current position to its end, so a partly read buffer yields only the
// remainder. An empty buffer gives an empty string.
std::string readAll(std::streambuf* buffer)
{
    std::istream in(buffer);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

// An archive opened over bytes in memory, as the archive provider opens a file.
template <class Kind>
struct OpenArchive
{
    // The stream buffer is attached before the records are built, since later retrievals read
    // through it. An exception from buildRecords leaves the constructor, which is what the
    // EXPECT_THROW checks on a temporary rely on.
    explicit OpenArchive(const std::string& bytes) : stream(bytes)
    {
        archive.setStreamBuffer(stream.rdbuf());
        std::istream in(stream.rdbuf());
        valid = archive.buildRecords(in, archive.getRecords());
    }

    // A null buffer becomes "<null>", so a failed retrieval shows up as a readable mismatch
    // instead of a null dereference.
    std::string contents(const std::string& name)
    {
        auto buffer = archive.retrieve(archive.findRecord(name));
        return buffer ? readAll(buffer.get()) : "<null>";
    }

    // Declared before the archive so that it is destroyed after it; the archive holds a pointer to
    // this stream's buffer.
    std::stringstream stream;
    Kind archive;
    bool valid = false;
};

TEST(Crc32, KnownValues)
{
    EXPECT_EQ(0x00000000u, crc32("", 0));
    EXPECT_EQ(0xCBF43926u, crc32("123456789", 9));
    VerbatimCodec codec;
    std::vector<char> out;
    // encode returns the checksum of its input and fills the output vector, here with the same
    // nine bytes.
    EXPECT_EQ(0xCBF43926u, codec.encode(out, std::vector<char>{'1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    EXPECT_EQ(9u, out.size());
    EXPECT_EQ("verbatim", codec.getIdentifier().decode());
    EXPECT_EQ(3, codec.getParameter());
}

TEST(QuarnArchive, ReadsBackContentsAndChecksums)
{
    QuarnArchiveFile file;
    file.entries = {{"textures/a.png", "PNG bytes"}, {"empty", ""}, {"scripts/stages.lua", "return {}\n"}};
    OpenArchive<QuarnArchive> open(file.build());
    ASSERT_TRUE(open.valid);
    const auto& records = open.archive.getRecords();
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ("textures/a.png", records[0].name);
    // The data follows the 32-byte entry header and the 14 characters of the name. With the
    // default 12-byte prefix and 8-byte magic the entry starts at 20, so the offset is 66.
    EXPECT_EQ(file.entryPositions[0] + 32 + 14, records[0].offset);
    EXPECT_EQ(9u, records[0].size);
    EXPECT_EQ(crc32("PNG bytes", 9), records[0].checksum);
    EXPECT_EQ("verbatim", records[0].codec.decode());
    EXPECT_EQ(0u, records[0].modificationTime);

    EXPECT_EQ("PNG bytes", open.contents("textures/a.png"));
    EXPECT_EQ("", open.contents("empty"));
    EXPECT_EQ("return {}\n", open.contents("scripts/stages.lua"));
    // Lookup is case-sensitive and reports a missing name as -1.
    EXPECT_EQ(-1, open.archive.findRecord("Textures/A.png"));
    EXPECT_EQ(nullptr, open.archive.extensions(0));

    // With no entries the trailer directly follows the magic. That is a valid archive with an
    // empty list, not an error.
    QuarnArchiveFile none;
    OpenArchive<QuarnArchive> empty(none.build());
    EXPECT_TRUE(empty.valid);
    EXPECT_TRUE(empty.archive.getRecords().empty());
}

TEST(QuarnArchive, ReadersOfOneRecordHaveTheirOwnPositions)
{
    QuarnArchiveFile file;
    file.entries = {{"shared", "0123456789"}};
    OpenArchive<QuarnArchive> open(file.build());
    auto first = open.archive.retrieve(0);
    std::istream firstIn(first.get());
    char head[4] = {};
    firstIn.read(head, 4);
    EXPECT_TRUE(open.archive.getRecords()[0].retrieved);

    // The first reader stands at position 4. The second must still start at 0, and reading it to
    // the end must not move the first, which continues with "456789".
    auto second = open.archive.retrieve(0);
    EXPECT_EQ("0123456789", readAll(second.get()));
    EXPECT_EQ("456789", readAll(first.get()));

    // Closing only clears the retrieved flag; the record stays listed and can be retrieved again.
    open.archive.closeRecord(open.archive.getRecords()[0]);
    EXPECT_FALSE(open.archive.getRecords()[0].retrieved);
    // The cached block outlives the record's removal for the readers holding it.
    auto third = open.archive.retrieve(0);
    open.archive.removeRecord(open.archive.getRecords()[0]);
    EXPECT_TRUE(open.archive.getRecords().empty());
    EXPECT_EQ("0123456789", readAll(third.get()));
}

TEST(QuarnArchive, ForeignFilesAreNotArchives)
{
    QuarnArchiveFile file;
    file.entries = {{"a", "b"}};
    std::string bytes = file.build();
    // Offset 3 lies inside the prefix, so eight bytes can be read there but they are not the
    // magic. That is why the result is false and not an exception.
    patchLE(bytes, bytes.size() - 8, 3, 8); // trailer pointing elsewhere
    EXPECT_FALSE(OpenArchive<QuarnArchive>(bytes).valid);
}

// An archive cut short before its magic is broken, not foreign: the read
// that runs out says so.
TEST(QuarnArchive, ShortReadsOfTheTrailerOrMagicAreReadErrors)
{
    QuarnArchiveFile file;
    file.entries = {{"a", "b"}};
    std::string pastTheEnd = file.build();
    // The trailer now points at the end of the file, so the trailer itself reads fine and the read
    // of the magic finds no bytes.
    patchLE(pastTheEnd, pastTheEnd.size() - 8, pastTheEnd.size(), 8);
    for (const std::string& bytes : {std::string("short"), std::string(), pastTheEnd})
        EXPECT_THROW(OpenArchive<QuarnArchive>{bytes}, FileReadException) << bytes.size();
}

TEST(QuarnArchive, CorruptEntriesAreContentErrors)
{
    QuarnArchiveFile file;
    file.entries = {{"first", "abcdef"}, {"second", "ghij"}};
    const std::string good = file.build();
    // The entries start at 20 and 63: the first takes 32 header bytes, 5 for its name and 6 for
    // its data. The trailer is at 105 and the file ends at 113.
    const std::size_t first = file.entryPositions[0];
    const std::size_t second = file.entryPositions[1];

    // One four-byte little-endian overwrite at an absolute position. Within an entry, next is at
    // +0, the decoded size at +16, the stored size at +20 and the name length at +28.
    struct Corruption
    {
        const char* what;
        std::size_t at;
        std::uint64_t value;
    };
    // The sizes near the 32-bit limit catch sums that wrap. For the first entry 20 + 32 + 5 +
    // 0xFFFFFFF0 is 41 in 32 bits, which would seem to fit before next at 63. A name length of 10
    // is the small case: 20 + 32 + 10 + 6 is 68, just past 63.
    const Corruption corruptions[] = {
        {"next pointing back at the entry (a loop)", first, first},
        {"next pointing back at the magic", second, first - 8},
        {"next beyond the trailer", second, good.size()},
        {"stored size larger than the entry", first + 20, 1000},
        {"stored size larger than next", first + 20, 0xFFFFFFF0u},
        {"name running into the data", first + 28, 10},
        {"huge name length", first + 28, 0xFFFFFFFFu},
    };
    for (const Corruption& corruption : corruptions) {
        std::string bytes = good;
        patchLE(bytes, corruption.at, corruption.value, 4);
        EXPECT_THROW(OpenArchive<QuarnArchive>{bytes}, ContentException) << corruption.what;
    }

    // Truncated: the trailer copied to just after the first entry's header.
    std::string truncated = good.substr(0, first + 20);
    // The trailer still gives the true position of the magic, so that check passes and the failure
    // comes from the entry, which has only 20 of its 32 header bytes.
    quarn::io::test::putLE(truncated, file.prefix.size(), 8);
    EXPECT_THROW(OpenArchive<QuarnArchive>{truncated}, ContentException);

    // A flipped data byte is caught by the checksum when the record is read.
    std::string flipped = good;
    // This turns the 'c' of "abcdef" into 'C'. No length changes, so the listing succeeds, and the
    // second entry must stay readable.
    flipped[first + 32 + 5 + 2] ^= 0x20;
    OpenArchive<QuarnArchive> open(flipped);
    ASSERT_TRUE(open.valid);
    EXPECT_THROW(open.archive.retrieve(0), ContentException);
    EXPECT_EQ("ghij", open.contents("second"));

    // A decoded size that disagrees with the stored bytes.
    std::string resized = good;
    // Listing accepts the mismatch of 4000000000 decoded against 6 stored bytes; retrieval has to
    // reject it.
    patchLE(resized, first + 16, 4000000000u, 4);
    OpenArchive<QuarnArchive> sized(resized);
    ASSERT_TRUE(sized.valid);
    EXPECT_THROW(sized.archive.retrieve(0), ContentException);
}

TEST(QuarnArchive, UnknownCodecsAndStoring)
{
    QuarnArchiveFile file;
    file.entries = {{"packed", "xyz", "lzma"}};
    OpenArchive<QuarnArchive> open(file.build());
    ASSERT_TRUE(open.valid);
    // The codec is looked up on retrieval, so an archive with an unknown one can still be listed.
    // The try block is there to compare the message as well as the type.
    try {
        open.archive.retrieve(0);
        FAIL() << "unknown codec accepted";
    } catch (const quarn::core::Exception& error) {
        EXPECT_EQ("Unknown codec 'lzma'!", error.getMessage());
    }
    // A failed retrieval must not leave cached data in the record.
    EXPECT_FALSE(open.archive.getRecords()[0].data);

    std::stringstream source("ignored:payload");
    // Skips the eight characters of "ignored:". Storing starts at the stream's current position,
    // so just the 7 bytes of "payload" count.
    source.seekg(8);
    QuarnArchive archive;
    std::vector<Archive::Record> list;
    quarn::test::LogCapture log;
    archive.storeImpl(source, "dir/name", nullptr, list);
    EXPECT_EQ(1u, log.count("stored 'dir/name' to archive using verbatim codec (ratio: 100%)\n")) << log.text();
    EXPECT_EQ(0u, log.count("\n\n")) << "no empty line after it";
    ASSERT_EQ(1u, list.size());
    // The 32-byte header plus the 8 characters of "dir/name".
    EXPECT_EQ(32u + 8u, list[0].offset);
    EXPECT_EQ(7u, list[0].size);
    EXPECT_EQ(7u, list[0].storedSize);
    EXPECT_EQ(crc32("payload", 7), list[0].checksum);
    EXPECT_EQ("verbatim", list[0].codec.decode());
}

// ZIP fixtures are made by the zip tool in a fresh directory.
class ZIPArchiveTest : public ::testing::Test
{
protected:
    // The directories come first because ofstream does not create them. Each temporary stream
    // closes at the end of its statement, so the contents are on disk before zip runs.
    void SetUp() override
    {
        m_root = quarn::test::freshScratchDirectory("quarn_zip");
        fs::create_directories(m_root / "in/dir");
        std::ofstream(m_root / "in/hello.txt") << "Hello, archive!";
        std::ofstream(m_root / "in/dir/data.bin", std::ios::binary) << std::string(3000, 'z');
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The options are pasted into a shell command, so they carry the output path and may contain a
    // pipe. Running inside "in" keeps the stored names relative, and out.zip lies outside that
    // directory so a recursive run does not pick it up. A failing command is recorded as a test
    // failure, but execution continues.
    std::string makeZip(const std::string& options)
    {
        std::string command = "cd '" + (m_root / "in").string() + "' && zip -q -X " + options;
        EXPECT_EQ(0, std::system(command.c_str())) << command;
        std::ifstream in(m_root / "out.zip", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::string output() const { return (m_root / "out.zip").string(); }

    fs::path m_root;
};

TEST_F(ZIPArchiveTest, StoredEntriesReadBack)
{
    OpenArchive<ZIPArchive> open(makeZip("-0 -r '" + output() + "' hello.txt dir"));
    ASSERT_TRUE(open.valid);
    EXPECT_EQ("Hello, archive!", open.contents("hello.txt"));
    EXPECT_EQ(std::string(3000, 'z'), open.contents("dir/data.bin"));
    // Looked up by name, so the test does not depend on the order in which zip stores the entries.
    int index = open.archive.findRecord("hello.txt");
    EXPECT_EQ(crc32("Hello, archive!", 15), open.archive.getRecords()[static_cast<std::size_t>(index)].checksum);
    // Wrapped in std::string to compare the text and not the pointers. Extensions are numbered
    // from 0, and a null pointer marks the end of the list.
    EXPECT_EQ(std::string("zip"), open.archive.extensions(0));
    EXPECT_EQ(std::string("bos"), open.archive.extensions(4));
    EXPECT_EQ(nullptr, open.archive.extensions(5));
}

TEST_F(ZIPArchiveTest, DeflatedEntriesNameTheirCodec)
{
    // 3000 equal bytes shrink well, so zip deflates this entry and does not fall back to storing
    // it.
    OpenArchive<ZIPArchive> open(makeZip("-9 '" + output() + "' dir/data.bin"));
    ASSERT_TRUE(open.valid);
    ASSERT_EQ(1u, open.archive.getRecords().size());
    EXPECT_EQ("zlib", open.archive.getRecords()[0].codec.decode());
    try {
        open.archive.retrieve(0);
        FAIL() << "deflated entry decoded";
    } catch (const quarn::core::Exception& error) {
        EXPECT_EQ("Unknown codec 'zlib'!", error.getMessage());
    }
}

TEST_F(ZIPArchiveTest, DataDescriptorEntriesAreReadThroughTheCentralDirectory)
{
    // Writing to a pipe, zip cannot seek back and puts sizes and CRCs in data descriptors.
    std::string bytes = makeZip("-0 -fz- -r - hello.txt dir | cat > '" + output() + "'");
    // The exit status of a pipeline is that of cat, so a zip that fails may only be noticed here.
    ASSERT_GE(bytes.size(), 8u);
    // Byte 6 is the low byte of the first local header's flags, where bit 3 announces a data
    // descriptor.
    ASSERT_TRUE(bytes[6] & 8) << "fixture has no data descriptor";
    OpenArchive<ZIPArchive> open(bytes);
    ASSERT_TRUE(open.valid);
    EXPECT_EQ("Hello, archive!", open.contents("hello.txt"));
    EXPECT_EQ(std::string(3000, 'z'), open.contents("dir/data.bin"));

    // Without a central directory such an archive is refused, not emptied.
    std::size_t directory = bytes.find("PK\x01\x02");
    // The signature marks the first central directory header; cutting there keeps the entries and
    // drops the directory.
    ASSERT_NE(std::string::npos, directory);
    EXPECT_THROW(OpenArchive<ZIPArchive>{bytes.substr(0, directory)}, ContentException);
}

TEST_F(ZIPArchiveTest, CorruptArchivesAreRefused)
{
    const std::string good = makeZip("-0 '" + output() + "' hello.txt");
    EXPECT_FALSE(OpenArchive<ZIPArchive>("not a zip").valid);
    // Too short for a signature: broken, not foreign.
    for (const char* bytes : {"", "PK\x03"})
        EXPECT_THROW(OpenArchive<ZIPArchive>{bytes}, FileReadException) << bytes;

    std::string oversized = good;
    patchLE(oversized, 18, 0x7FFFFFFF, 4); // compressed size past the end of the file
    EXPECT_THROW(OpenArchive<ZIPArchive>{oversized}, ContentException);

    // The cuts fall inside the 30-byte local header, just after the header and the nine-character
    // name, and after the complete entry but before the central directory.
    for (std::size_t length : {std::size_t(20), std::size_t(40), good.find("PK\x01\x02")})
        EXPECT_THROW(OpenArchive<ZIPArchive>{good.substr(0, length)}, ContentException) << length;

    std::string badCrc = good;
    // Only the checksum in the local header changes, not its copy in the central directory.
    // Listing still succeeds and the mismatch surfaces on retrieval.
    patchLE(badCrc, 14, 0x12345678, 4);
    OpenArchive<ZIPArchive> open(badCrc);
    ASSERT_TRUE(open.valid);
    EXPECT_THROW(open.archive.retrieve(0), ContentException);
}

} // namespace
