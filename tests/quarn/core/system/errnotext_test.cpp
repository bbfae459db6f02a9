/*
 * Pins two sources of error text and the exception that uses them. errnoText() has the engine's
 * wording and formatErrorMessage() the system's: ENOENT is "Bad file or directory name" in one and
 * "No such file or directory" in the other. SystemException joins the caller's text and the error
 * text with a colon.
 */
#include "quarn/core/system/errnotext.h"
#include "quarn/core/system/posix/systemexception.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(ErrnoText, EngineWordingBySymbolicError)
{
    const struct
    {
        int error;
        const char* text;
    } cases[] = {
        {EPERM, "Operation not permitted"},
        {ENOENT, "Bad file or directory name"},
        {EIO, "I/O error"},
        {EAGAIN, "Resource temporarily unavailable"},
        {EACCES, "Process lacks access permission"},
        {EBUSY, "Resource is busy"},
        {EEXIST, "File already exists"},
        {EISDIR, "Can't write to a directory"},
        {EDOM, "Domain error"},
        {ERANGE, "Range error"},
        {ENOTEMPTY, "Directory not empty"},
        {EINVAL, "Unknown error"},
        {0, "Unknown error"},
        {-1, "Unknown error"},
        {41, "Unknown error"}, // the Windows number of "Directory not empty" means nothing here
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, quarn::system::errnoText(c.error)) << "errno " << c.error;
}

TEST(SystemErrorText, KnownAndUnknownNumbers)
{
    EXPECT_EQ("No such file or directory", quarn::posix::formatErrorMessage(ENOENT));
    // An unknown number gives empty text here, where errnoText() answers "Unknown error".
    EXPECT_EQ("", quarn::posix::formatErrorMessage(99999));
}

TEST(SystemException, CallersTextThenTheSystemsText)
{
    // The constructor without an error text takes it from errno, so errno is set directly before.
    errno = EACCES;
    quarn::posix::SystemException fromErrno("Couldn't open", "file", 3, "f");
    EXPECT_EQ("Couldn't open: Permission denied", fromErrno.getMessage());
    quarn::posix::SystemException given("Error loading 'x'", "x: gone", "file", 3, "f");
    EXPECT_EQ("Error loading 'x': x: gone", given.getMessage());
}

} // namespace
