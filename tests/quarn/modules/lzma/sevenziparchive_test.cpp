/*
 * Builds small 7z archives, opens them from memory and compares what comes back with the bytes
 * that went in. The fixture writes files to a scratch directory, has the external 7z program pack
 * them, and hands the result to the archive through a stream buffer; the damage tests below it
 * load prepared files instead. Listing comes first, through buildRecords, and retrieve then takes
 * an index into that list. Since retrieve is given no stream, it depends on the buffer set
 * beforehand, so the tests declare the buffer before the archive and it outlives it.
 */
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

#include "quarn/core/exception.h"
#include "quarn/modules/lzma/sevenziparchive.h"
#include "quarn/modules/lzma/sevenzipdecoder.h"
#include "tests/support/scratchdirectory.h"

namespace fs = std::filesystem;
using quarn::io::Archive;
using quarn::lzma::SevenZipArchive;
using quarn::lzma::SevenZipDecoder;

namespace {

// Counts the bytes the archive reads from its file.
class CountingBuffer : public std::stringbuf
{
public:
    explicit CountingBuffer(const std::string& bytes) : std::stringbuf(bytes, std::ios::in) {}
    // Public so that a test can set it back to zero after opening and measure the extraction
    // alone.
    std::streamsize bytesRead = 0;

protected:
    // Block reads through sgetn, such as those of istream::read, arrive here; reads of single
    // characters do not and stay uncounted. The count grows by what was delivered, not by what was
    // asked: a request for 100 bytes with 40 left adds 40.
    std::streamsize xsgetn(char* s, std::streamsize n) override
    {
        std::streamsize got = std::stringbuf::xsgetn(s, n);
        bytesRead += got;
        return got;
    }
};

// The fixed seed gives the same bytes on every run. Random bytes hardly compress, so the packed
// size stays close to the plain size, which the limit on bytes read further down relies on.
std::string randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

using quarn::test::readFile;

// Takes over the reader and drains it. A null reader is reported and turned into a text that no
// test expects, so the comparison fails too instead of the program crashing.
std::string contents(std::unique_ptr<std::streambuf> buffer)
{
    EXPECT_TRUE(buffer);
    if (!buffer)
        return "<null>";
    std::ostringstream out;
    // Inserting an empty buffer sets the stream's fail bit, but str() still returns "", so an
    // empty entry compares as expected.
    out << buffer.get();
    return out.str();
}

// Files in a temporary directory, packed by the 7z program.
class SevenZipArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = quarn::test::freshScratchDirectory("quarn_7z");
        // The files get a directory of their own so that the archive, written one level up, does
        // not pack itself.
        fs::create_directories(m_dir / "files");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void addFile(const std::string& name, const std::string& bytes)
    {
        // Names are UTF-8 whatever the platform's own encoding, and may hold directories:
        // "dir/c.txt" needs "dir" to be made first.
        fs::path path = m_dir / "files" / fs::u8path(name);
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before pack() runs.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Packs everything under files/ and returns the archive's bytes.
    std::string pack(const std::string& options)
    {
        // Changing into files/ first makes the stored names relative to it. The command "a" adds
        // to an archive that already exists, so a test that packs twice must remove test.7z in
        // between.
        const std::string command = "cd '" + (m_dir / "files").string() + "' && 7z a -t7z " + options +
                                    " ../test.7z . > /dev/null 2>&1";
        // An ASSERT cannot be used in a function that returns a value, so after a failure the read
        // below still runs.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return readFile(m_dir / "test.7z");
    }

    // Opens the archive the way the archive provider does.
    bool open(SevenZipArchive& archive, std::streambuf& buffer)
    {
        archive.clear();
        archive.setStreamBuffer(&buffer);
        // The stream is a short-lived wrapper: destroying it leaves the buffer alone, and the
        // archive goes on reading through the pointer set above.
        std::istream stream(&buffer);
        return archive.buildRecords(stream, archive.getRecords());
    }

    fs::path m_dir;
};

} // namespace

TEST_F(SevenZipArchiveTest, SolidArchiveListsEveryEntryAndReadsEachBackExactly)
{
    const std::string big = randomBytes(70000, 1);
    addFile("big.bin", big);
    addFile("b.txt", "hello");
    addFile("empty.txt", "");
    addFile("dir/c.txt", "inner");
    addFile("\xc3\xbc\xe2\x82\xac.txt", "\xc3\xbcmlaut");
    CountingBuffer buffer(pack("-ms=on -m0=LZMA2"));

    SevenZipArchive archive;
    ASSERT_TRUE(open(archive, buffer));
    // The pointers lead into the archive's own list and hold as long as it is not rebuilt. Equal
    // names would fall together here, so the count below is one of distinct names.
    std::map<std::string, const Archive::Record*> byName;
    for (const Archive::Record& record : archive.getRecords())
        byName[record.name] = &record;
    // Five files and the entry for the directory "dir".
    ASSERT_EQ(byName.size(), 6u);
    EXPECT_TRUE(byName.count("dir"));
    EXPECT_EQ(byName.at("big.bin")->size, 70000u);
    // Sizes count bytes, not characters: two for the first letter and five for "mlaut".
    EXPECT_EQ(byName.at("\xc3\xbc\xe2\x82\xac.txt")->size, 7u);
    // The file was written moments ago, so its Unix time lies above this bound, while a time left
    // at zero fails.
    EXPECT_GT(byName.at("b.txt")->modificationTime, 1600000000u);
    EXPECT_FALSE(byName.at("b.txt")->codec.isValid());

    EXPECT_EQ(contents(archive.retrieve(archive.findRecord("b.txt"))), "hello");
    EXPECT_EQ(contents(archive.retrieve(archive.findRecord("big.bin"))), big);
    EXPECT_EQ(contents(archive.retrieve(archive.findRecord("dir/c.txt"))), "inner");
    // An empty file must give a reader without bytes; a null one would come back as "<null>".
    EXPECT_EQ(contents(archive.retrieve(archive.findRecord("empty.txt"))), "");
    EXPECT_EQ(contents(archive.retrieve(archive.findRecord("\xc3\xbc\xe2\x82\xac.txt"))), "\xc3\xbcmlaut");
}

TEST_F(SevenZipArchiveTest, ConsecutiveEntriesOfASolidBlockAreDecodedOnce)
{
    const std::string first = randomBytes(100000, 1), second = randomBytes(100000, 2),
                      third = randomBytes(100000, 3);
    addFile("1.bin", first);
    addFile("2.bin", second);
    addFile("3.bin", third);
    const std::string bytes = pack("-ms=on");
    CountingBuffer buffer(bytes);
    SevenZipArchive archive;
    ASSERT_TRUE(open(archive, buffer));
    ASSERT_EQ(archive.getRecords().size(), 3u);

    // Leaves the reading done by the listing out of the measurement.
    buffer.bytesRead = 0;
    EXPECT_EQ(contents(archive.retrieve(archive.findRecord("2.bin"))), second);
    EXPECT_EQ(contents(archive.retrieve(archive.findRecord("3.bin"))), third);
    // Decoding the block twice would read its packed bytes twice.
    EXPECT_LT(buffer.bytesRead, std::streamsize(bytes.size() + bytes.size() / 4));

    // Going back starts over and still gives the right bytes.
    EXPECT_EQ(contents(archive.retrieve(archive.findRecord("1.bin"))), first);
}

TEST_F(SevenZipArchiveTest, NonSolidAndStoredArchivesReadBack)
{
    addFile("a.txt", std::string(5000, 'a'));
    addFile("b.txt", "bee");
    for (const char* options : {"-ms=off", "-m0=Copy", "-m0=LZMA -mhc=off"}) {
        // Without this the next round would update the archive of the round before instead of
        // making one with its own options. In the first round there is nothing to remove, which is
        // no error.
        fs::remove(m_dir / "test.7z");
        std::stringbuf buffer(pack(options), std::ios::in);
        SevenZipArchive archive;
        ASSERT_TRUE(open(archive, buffer)) << options;
        EXPECT_EQ(contents(archive.retrieve(archive.findRecord("b.txt"))), "bee") << options;
        EXPECT_EQ(contents(archive.retrieve(archive.findRecord("a.txt"))), std::string(5000, 'a')) << options;
    }
}

TEST_F(SevenZipArchiveTest, ReadersOwnTheirBytesAndCloseRecordDropsTheCache)
{
    addFile("a.txt", "alpha");
    std::stringbuf buffer(pack(""), std::ios::in);
    SevenZipArchive archive;
    ASSERT_TRUE(open(archive, buffer));
    // The reference stays good through the calls below because the list is not built again.
    Archive::Record& record = archive.getRecords().at(0);

    std::unique_ptr<std::streambuf> reader = archive.retrieve(0);
    EXPECT_TRUE(record.retrieved);
    ASSERT_TRUE(record.data);
    // Drops the bytes kept in the record while a reader made from them is still open. That reader
    // must go on working, and a later retrieve must decode the entry again.
    archive.closeRecord(record);
    EXPECT_FALSE(record.retrieved);
    EXPECT_FALSE(record.data);
    EXPECT_EQ(contents(std::move(reader)), "alpha");
    EXPECT_EQ(contents(archive.retrieve(0)), "alpha");
}

TEST_F(SevenZipArchiveTest, ClaimsTheExtension7zForEveryIndex)
{
    SevenZipArchive archive;
    for (int index : {0, 1, 5})
        EXPECT_STREQ(archive.extensions(index), "7z");
}

TEST_F(SevenZipArchiveTest, RefusesWhatIsNotA7zArchive)
{
    addFile("a.txt", "alpha");
    const std::string good = pack("");
    // An empty file, a wrong signature, a start header with nothing behind it, and an archive cut
    // short by 10 bytes. The last one fails because a 7z file keeps its file table at the end.
    for (const std::string& bytes :
         {std::string(), std::string("PK\3\4 not seven zip"), good.substr(0, 32), good.substr(0, good.size() - 10)}) {
        std::stringbuf buffer(bytes, std::ios::in);
        SevenZipArchive archive;
        // Starts with one record so that a refused archive can be seen to leave the caller's list
        // as it was.
        std::vector<Archive::Record> list(1);
        std::istream stream(&buffer);
        EXPECT_FALSE(archive.buildRecords(stream, list)) << bytes.size();
        EXPECT_EQ(list.size(), 1u);
    }
}

TEST_F(SevenZipArchiveTest, CorruptDataFailsExtraction)
{
    const std::string data = randomBytes(20000, 7);
    addFile("a.bin", data);
    addFile("b.bin", "bee");
    // Copy stores the bytes as they are, so the change below hits byte 1000 of the 20000 in a.bin,
    // and XOR with a value other than zero is sure to alter it.
    std::string bytes = pack("-m0=Copy");
    // Stored data starts right after the 32-byte start header, with a.bin.
    bytes[32 + 1000] = static_cast<char>(bytes[32 + 1000] ^ 0x55);
    std::stringbuf buffer(bytes, std::ios::in);
    SevenZipArchive archive;
    // Opening still works, since the damage lies in the data and not in the file table.
    ASSERT_TRUE(open(archive, buffer));
    ASSERT_EQ(archive.getRecords().size(), 2u);
    // The damaged entry on the way does not keep the next one from its reader.
    EXPECT_EQ(contents(archive.retrieve(archive.findRecord("b.bin"))), "bee");
    const int damaged = archive.findRecord("a.bin");
    try {
        archive.retrieve(damaged);
        FAIL() << "corrupt data was accepted";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Error extracting record from 7z archive");
    }
    // A failed extraction must not leave half-checked bytes in the record for a later call to
    // find.
    EXPECT_FALSE(archive.getRecords().at(std::size_t(damaged)).data);
}

TEST_F(SevenZipArchiveTest, EncryptedArchivesAreRefused)
{
    addFile("secret.txt", "secret");
    {
        // With -mhe=on the file table is encrypted as well, so not even the names can be listed
        // and opening fails.
        std::stringbuf buffer(pack("-pSecret -mhe=on"), std::ios::in);
        SevenZipArchive archive;
        EXPECT_FALSE(open(archive, buffer));
    }
    fs::remove(m_dir / "test.7z");
    // Here the names are readable and only the data is encrypted, so the refusal comes at
    // extraction.
    std::stringbuf buffer(pack("-pSecret"), std::ios::in);
    SevenZipArchive archive;
    ASSERT_TRUE(open(archive, buffer));
    EXPECT_THROW(archive.retrieve(archive.findRecord("secret.txt")), quarn::core::Exception);
}

TEST_F(SevenZipArchiveTest, RefusesEntriesThatWouldLeaveTheirDirectory)
{
    // The 7z program will not store such names; libarchive's writer will.
    const fs::path path = m_dir / "hostile.7z";
    struct archive* writer = archive_write_new();
    archive_write_set_format_7zip(writer);
    ASSERT_EQ(archive_write_open_filename(writer, path.c_str()), ARCHIVE_OK);
    for (const char* name : {"../up.txt", "/abs.txt", "a/../../b.txt", "C:/drive.txt", "..\\back.txt", "ok.txt",
                             "dots..name.txt"}) {
        struct archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name);
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // The size has to be known before the header is written, and matches the two bytes of data
        // that follow.
        archive_entry_set_size(entry, 2);
        archive_write_header(writer, entry);
        archive_write_data(writer, "ok", 2);
        archive_entry_free(entry);
    }
    // The file table goes out on closing, so the file is complete only after this call.
    archive_write_close(writer);
    archive_write_free(writer);

    std::stringbuf buffer(readFile(path), std::ios::in);
    SevenZipArchive archive;
    ASSERT_TRUE(open(archive, buffer));
    std::vector<std::string> names;
    for (const Archive::Record& record : archive.getRecords())
        names.push_back(record.name);
    // Refused entries are left out one by one and do not make the archive fail. Two dots inside a
    // longer name are harmless, so the last entry stays.
    EXPECT_EQ(names, (std::vector<std::string>{"ok.txt", "dots..name.txt"}));
    // The index is the place in the list, 1 here, although the entry is the seventh in the file.
    EXPECT_EQ(contents(archive.retrieve(archive.findRecord("dots..name.txt"))), "ok");
}

// Copy-coded blocks of 31 bytes whose file table gives the first entry 43:
// in one the third entry (18 bytes) follows it, in the other a link, whose
// target libarchive reads with its header. libarchive's skip of the first
// entry by its count never returned from the short block; decoded, the first
// entry is found short and nothing after it is reached.
TEST(SevenZipArchiveDamageTest, EntriesPastTheEndOfTheirBlockAreRefusedWithoutHanging)
{
    for (const char* name : {"entries-past-their-block.7z", "link-past-its-block.7z"}) {
        SCOPED_TRACE(name);
        std::stringbuf buffer(readFile(fs::path(QUARN_TEST_DATA_DIR) / "lzma" / name), std::ios::in);
        SevenZipArchive archive;
        archive.setStreamBuffer(&buffer);
        std::istream stream(&buffer);
        ASSERT_TRUE(archive.buildRecords(stream, archive.getRecords()));
        ASSERT_EQ(archive.getRecords().size(), 1u);
        // The listing shows the size from the file table, 43, though the block holds 31 bytes; the
        // shortfall comes to light when the entry is decoded.
        EXPECT_EQ(archive.getRecords()[0].size, 43u);
        EXPECT_THROW(archive.retrieve(0), quarn::core::Exception);

        // Asked for straight away, without a listing first.
        SevenZipDecoder decoder;
        std::vector<char> bytes;
        // Entries count from zero, so 2 is the third one. The decoder reports by result code where
        // the archive throws.
        EXPECT_EQ(decoder.extract(buffer, 2, 18, bytes), SevenZipDecoder::RESULT_FORMAT_ERROR);
    }
}

// 257 MB of zeros packed into 39 KB, then "after.txt". The first entry is
// refused for its size, and the one behind it cannot be reached without
// decoding it: opening must not decode it (seconds for each such entry in a
// small file), so it never reads the packed data.
TEST(SevenZipArchiveDamageTest, AnEntryTooLargeToListIsNotDecodedAtOpen)
{
    const std::string bytes = readFile(fs::path(QUARN_TEST_DATA_DIR) / "lzma" / "oversized-entry-first.7z");
    CountingBuffer buffer(bytes);
    SevenZipArchive archive;
    archive.setStreamBuffer(&buffer);
    std::istream stream(&buffer);
    ASSERT_TRUE(archive.buildRecords(stream, archive.getRecords()));
    // Opening succeeds with an empty list: after.txt is left out along with the entry in front of
    // it.
    EXPECT_TRUE(archive.getRecords().empty());
    // The counter was not reset, so it covers the whole opening. Reading the headers and the
    // packed data once would already reach the size of the file.
    EXPECT_LT(buffer.bytesRead, std::streamsize(bytes.size()));
}

TEST(SevenZipArchiveNameTest, SafeNames)
{
    struct Case
    {
        const char* name;
        bool safe;
    };
    // Two dots count only when they are a whole path component, with either slash as separator:
    // "a..b" and "..a" pass, "a/.." and "a\..\b" do not. A leading slash, a drive letter and an
    // empty name are refused too.
    const Case cases[] = {{"a.txt", true},       {"dir/a.txt", true},  {"a..b", true},  {"..a", true},
                          {"", false},           {"..", false},        {"/a", false},   {"\\a", false},
                          {"c:/a", false},       {"a/../b", false},    {"a/..", false}, {"a\\..\\b", false}};
    for (const Case& c : cases)
        EXPECT_EQ(SevenZipArchive::isSafeName(c.name), c.safe) << c.name;
}
