/*
 * Runs the file and directory classes against a real directory tree, and the text loader, the io
 * exceptions and MemoryBuffer against in-memory data. The fixture gives each file system test its
 * own root, and its helpers turn relative names into paths below it. The tests fix the side
 * effects callers depend on: which operations create missing directories, which overwrite, which
 * throw and which leave their output untouched. Links must be removed without touching what they
 * point to.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/directory.h"
#include "quarn/io/file.h"
#include "quarn/io/fileattributes.h"
#include "quarn/io/filepath.h"
#include "quarn/io/memorybuffer.h"
#include "quarn/io/parseexception.h"
#include "tests/support/scratchdirectory.h"

namespace {

namespace fs = std::filesystem;
using namespace quarn::io;

// A fresh directory tree per test, removed afterwards.
class FileSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = quarn::test::freshScratchDirectory("quarn_io");
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string path(const std::string& relative) const { return FilePath::join(m_root.string(), relative); }

    // Tests name subdirectories they have not created and rely on writeFile to make them.
    void write(const std::string& relative, const std::string& content) const
    {
        quarn::test::writeFile(path(relative), content);
    }

    std::string read(const std::string& relative) const { return quarn::test::readFile(path(relative)); }

    // Sorted because the order of a directory listing is not specified; only the last path
    // component is kept.
    static std::vector<std::string> names(const std::vector<FileInfo>& list)
    {
        std::vector<std::string> result;
        for (const FileInfo& info : list)
            result.push_back(FilePath::getFilename(info.path));
        std::sort(result.begin(), result.end());
        return result;
    }

    fs::path m_root;
};

TEST_F(FileSystemTest, ListingWithPatterns)
{
    write("a.png", "1");
    write("b.PNG", "2");
    write("c.txt", "3");
    write("sub/d.png", "4");

    std::vector<FileInfo> all;
    // The listing is one level deep: "sub" appears, the file inside it does not.
    Directory(m_root.string()).listEntries(all);
    EXPECT_EQ((std::vector<std::string>{"a.png", "b.PNG", "c.txt", "sub"}), names(all));
    // A listed entry carries its path, but its attributes count as stale until refresh reads them.
    EXPECT_TRUE(all[0].stale);
    EXPECT_EQ(FilePath::normalize(m_root.string()), FilePath::getParent(all[0].path));

    // Entries already in the list are filtered too.
    std::vector<FileInfo> png{FileInfo(path("old.png")), FileInfo("elsewhere/x.png"), FileInfo(path("y.txt"))};
    // The directory is part of the pattern, so "elsewhere/x.png" is dropped, while "old.png" stays
    // although no such file exists. "b.PNG" is missing because the match is case-sensitive.
    listMatching(path("*.png"), png);
    EXPECT_EQ((std::vector<std::string>{"a.png", "old.png"}), names(png));

    std::vector<FileInfo> single;
    listMatching(path("?.txt"), single);
    EXPECT_EQ((std::vector<std::string>{"c.txt"}), names(single));

    // A directory that does not exist leaves the list as it was and does not throw.
    std::vector<FileInfo> missing{FileInfo("x")};
    Directory(path("nowhere")).listEntries(missing);
    EXPECT_EQ(1u, missing.size());

    FileInfo info = *std::find_if(all.begin(), all.end(), [](const FileInfo& entry) {
        return FilePath::getFilename(entry.path) == "sub";
    });
    info.refresh();
    EXPECT_TRUE(info.exists);
    EXPECT_TRUE(info.isDirectory);
    EXPECT_FALSE(info.stale);
    EXPECT_GT(info.modificationTime, 1600000000u);
}

TEST_F(FileSystemTest, AttributesAndFindingEntries)
{
    write("Data/Level.MA", "12345");
    EXPECT_TRUE(exists(path("Data")));
    EXPECT_TRUE(FilePath::pathExists(path("Data\\Level.MA")));
    EXPECT_FALSE(exists(path("data")));
    EXPECT_EQ(5u, getFilesize(path("Data/Level.MA")));
    // A directory reports size 0, unlike a path that does not exist, which throws.
    EXPECT_EQ(0u, getFilesize(path("Data")));
    // A failing attribute read names its own function and this code's file.
    const std::string none = path("none");
    const struct
    {
        std::function<void()> read;
        const char* function;
    } reads[] = {
        {[&] { isDirectory(none); }, "quarn::io::isDirectory"},
        {[&] { getFilesize(none); }, "quarn::io::getFilesize"},
        {[&] { getModificationTime(none); }, "quarn::io::getModificationTime"},
    };
    for (const auto& read : reads) {
        try {
            read.read();
            // Records a failure without leaving the test, so the remaining functions are still
            // checked.
            ADD_FAILURE() << read.function << ": no exception";
        } catch (const quarn::core::Exception& e) {
            // The front frame has to name the function that was called, so each function must
            // report its own position and not that of a shared helper.
            const auto& frame = e.getStackTrace()->getFrames().front();
            EXPECT_EQ(read.function, frame.description);
            EXPECT_EQ("quarn/io/fileattributes", frame.file);
        }
    }

    Directory data(path("Data"));
    FileInfo found;
    // The last argument asks for an exact match of case. Without it "level.ma" finds the file, and
    // the returned path has the spelling on disk, not the one searched for. The result pointer may
    // be null when only the answer matters.
    EXPECT_TRUE(data.findEntry("Level.MA", &found, true));
    EXPECT_FALSE(data.findEntry("level.ma", &found, true));
    ASSERT_TRUE(data.findEntry("level.ma", &found, false));
    EXPECT_EQ(path("Data/Level.MA"), found.path);
    EXPECT_FALSE(data.findEntry("other.ma", nullptr, false));
    EXPECT_FALSE(Directory(path("none")).findEntry("x", nullptr, false));
}

TEST_F(FileSystemTest, CreateRenameRemove)
{
    write("existing.txt", "old content");
    // Creating a file that already exists empties it.
    File::createFile(path("existing.txt"));
    EXPECT_EQ(0u, getFilesize(path("existing.txt")));

    // Missing parent directories are created as well. The next call fails because its parent would
    // be a regular file.
    File(path("deep/er/new.txt")).create();
    EXPECT_TRUE(exists(path("deep/er/new.txt")));
    EXPECT_THROW(File(path("existing.txt/child")).create(), IOException);

    // The new name is taken relative to the file's own directory, not to the working directory.
    File(path("deep/er/new.txt")).rename("renamed.txt");
    EXPECT_TRUE(exists(path("deep/er/renamed.txt")));
    EXPECT_FALSE(exists(path("deep/er/new.txt")));
    EXPECT_THROW(File(path("deep/missing.txt")).rename("x.txt"), quarn::core::Exception);

    File::removeFile(path("deep/er/renamed.txt"));
    EXPECT_FALSE(exists(path("deep/er/renamed.txt")));
    EXPECT_THROW(File::removeFile(path("deep/er/renamed.txt")), quarn::core::Exception);

    Directory::createDirectory(path("made"));
    EXPECT_TRUE(isDirectory(path("made")));
    // An existing directory is an error here, while an existing file was simply emptied.
    EXPECT_THROW(Directory::createDirectory(path("made")), quarn::core::Exception);
}

TEST_F(FileSystemTest, RecursiveRemovalKeepsDirectoriesAndNeverFollowsLinks)
{
    write("tree/a.txt", "a");
    write("tree/sub/b.txt", "b");
    write("outside/precious.txt", "keep me");
    fs::create_directory_symlink(path("outside"), path("tree/link"));
    fs::create_symlink(path("outside/precious.txt"), path("tree/filelink"));

    // Deletes files and links throughout the tree but leaves the directories standing, now empty.
    Directory(path("tree")).remove();

    EXPECT_TRUE(isDirectory(path("tree/sub")));
    EXPECT_FALSE(exists(path("tree/a.txt")));
    EXPECT_FALSE(exists(path("tree/sub/b.txt")));
    // is_symlink examines the link itself, so false means that the link is gone and not merely
    // that its target is.
    EXPECT_FALSE(fs::is_symlink(path("tree/link")));
    EXPECT_FALSE(fs::is_symlink(path("tree/filelink")));
    EXPECT_EQ("keep me", read("outside/precious.txt"));
}

TEST_F(FileSystemTest, CopyFilesAndTrees)
{
    // Multiplying by 7 runs through all 256 byte values, NUL and line breaks included, so a copy
    // that treats the data as text would differ.
    std::string large(40000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7);
    write("src/big.bin", large);
    write("src/sub/small.txt", "small");

    File big(path("src/big.bin"));
    // The destination comes first. Its missing parent directories are created.
    FileSystemEntry::copy(path("copy/of/big.bin"), big);
    EXPECT_EQ(large, read("copy/of/big.bin"));

    Directory tree(path("src"));
    // The contents of "src" land directly in "mirror", not in "mirror/src".
    FileSystemEntry::copy(path("mirror"), tree);
    EXPECT_EQ(large, read("mirror/big.bin"));
    EXPECT_EQ("small", read("mirror/sub/small.txt"));

    File missing(path("src/none.bin"));
    EXPECT_THROW(FileSystemEntry::copy(path("copy/none.bin"), missing), FileNotFoundException);
    EXPECT_THROW(FileSystemEntry::copy(path("src"), big), FileNotWritableException);
    // A device that refuses every write stands in for a full disk.
    if (fs::exists("/dev/full")) {
        // The device can be opened, so the error must come from the write itself and not from
        // opening the target.
        EXPECT_THROW(FileSystemEntry::copy("/dev/full", big), FileWriteException);
    }
}

TEST(FileSystemText, LoadTextFileToString)
{
    // Each line is given a newline, including the empty one after a final "\n", so "a\n" becomes
    // "a\n\n". Carriage returns before a newline and NUL characters are dropped.
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb", "a\nb\n"},
        {"a\n", "a\n\n"},
        {std::string("x\0y\n", 4), "xy\n\n"},
    };
    for (const auto& [content, expected] : cases) {
        std::istringstream stream(content);
        std::string text = "keep:";
        loadTextFileToString(stream, text);
        EXPECT_EQ("keep:" + expected, text);
    }
    // Reading from an empty stream sets both eofbit and failbit. That counts as no more text and
    // adds nothing, whereas failbit alone, as below, is a read error.
    std::istringstream atEnd("");
    atEnd.get();
    std::string untouched;
    loadTextFileToString(atEnd, untouched);
    EXPECT_EQ("", untouched);

    std::istringstream failed("abc");
    failed.setstate(std::ios::failbit);
    EXPECT_THROW(loadTextFileToString(failed, untouched), FileReadException);
}

TEST(FileSystemText, ExceptionMessages)
{
    EXPECT_EQ("File not found ('a.png')", FileNotFoundException("a.png", QUARN_SOURCE_POSITION).getMessage());
    EXPECT_EQ("File not writable (in 'a.png')", FileNotWritableException("a.png", QUARN_SOURCE_POSITION).getMessage());
    EXPECT_EQ("File not found", FileNotFoundException("", QUARN_SOURCE_POSITION).getMessage());

    ParseException parse("bad", QUARN_SOURCE_POSITION);
    parse.setLineNumber(3);
    EXPECT_EQ("bad", parse.getMessage());
    parse.setFileName("x.lws");
    EXPECT_EQ("bad (in 'x.lws', line 3)", parse.getMessage());
    parse.setLineNumber(0);
    EXPECT_EQ("bad (in 'x.lws')", parse.getMessage());

    ParseException located("Unexpected", "first\nsecond line\nthird", 10, QUARN_SOURCE_POSITION);
    EXPECT_EQ(2, located.getLineNumber());
    EXPECT_EQ("Unexpected (second line)", located.getMessage());
    // The default handler throws the exception it is given.
    EXPECT_THROW(ParseExceptionHandler::instance().handle(located), ParseException);

    ContentException content("Broken", 12, QUARN_SOURCE_POSITION);
    EXPECT_EQ("Broken", content.getMessage());
    // The offset, like a line number, appears in the message only once a file name is set.
    content.setFileName("f.bin");
    EXPECT_EQ("Broken (in 'f.bin', at offset 12)", content.getMessage());
    FileReadException readError(QUARN_SOURCE_POSITION);
    readError.setFileName("f.bin");
    EXPECT_EQ("Error reading from file (in 'f.bin')", readError.getMessage());
    // what() adds the place of the throw, which getMessage leaves out.
    EXPECT_NE(std::string::npos, std::string(readError.what()).find(" (thrown from "));
}

TEST(MemoryBuffer, ReadsSeeksAndPutsBackInPlace)
{
    char block[] = "abcdef";
    // The buffer works directly on the caller's array, which must outlive it. The end excludes the
    // terminating NUL.
    MemoryBuffer buffer(block, block + 6);
    std::istream stream(&buffer);
    EXPECT_EQ('a', stream.get());
    stream.seekg(-2, std::ios::end);
    EXPECT_EQ('e', stream.get());
    stream.seekg(1, std::ios::beg);
    stream.seekg(2, std::ios::cur);
    EXPECT_EQ('d', stream.get());

    // Putting back a character other than the one read overwrites the 'd' in the caller's array.
    stream.putback('X');
    EXPECT_EQ('X', block[3]);
    EXPECT_EQ('X', stream.get());

    // Valid positions are 0 to 6, with 6 being the end. A rejected seek returns -1 and leaves the
    // position at 4, as the next check shows.
    EXPECT_EQ(std::streampos(-1), buffer.pubseekpos(7));
    EXPECT_EQ(std::streampos(4), buffer.pubseekoff(0, std::ios::cur));
    EXPECT_EQ(std::streampos(6), buffer.pubseekpos(6));

    char other[] = "xyz";
    // Swaps in another array and starts at its beginning, so the old position 6 must not carry
    // over.
    buffer.pubsetbuf(other, 3);
    stream.clear();
    std::string rest;
    stream >> rest;
    EXPECT_EQ("xyz", rest);
}

} // namespace
