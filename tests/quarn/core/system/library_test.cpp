/*
 * Loads shared objects through the platform and checks the error text, the symbol lookup and the
 * file extension. The expected error text comes from a dlopen() of the same missing name, so no
 * loader wording is fixed here.
 */
#include "quarn/core/system/library.h"
#include "quarn/core/system/platform.h"
#include "quarn/core/system/posix/systemexception.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using quarn::system::LibraryRefPtr;
using quarn::system::Platform;

TEST(Library, MissingModuleThrowsWithTheLoadersText)
{
    const std::string name = "libquarn-no-such-module.so";
    // The loader's own text for the same failure.
    void* handle = dlopen(name.c_str(), RTLD_NOW);
    ASSERT_EQ(nullptr, handle);
    // dlerror() reports the latest failure and then clears it, so it is read once and copied
    // before loadLibrary() uses the loader again.
    const std::string loaderText = dlerror();
    try {
        Platform::instance().loadLibrary(name);
        FAIL() << "loading a missing module did not throw";
    } catch (const quarn::posix::SystemException& error) {
        EXPECT_EQ("Error loading '" + name + "': " + loaderText, error.getMessage());
        EXPECT_NE(std::string::npos, std::string(error.what()).find(" (thrown from "));
    }
}

TEST(Library, RealLibraryGivesItsSymbols)
{
    // This is the file name of the glibc maths library, so the test needs a glibc system.
    LibraryRefPtr library = Platform::instance().loadLibrary("libm.so.6");
    ASSERT_TRUE(library);
    EXPECT_EQ(1, library->getReferenceCount()); // came back with no reference held
    auto cosine = reinterpret_cast<double (*)(double)>(library->getSymbol("cos"));
    ASSERT_NE(nullptr, cosine);
    EXPECT_DOUBLE_EQ(1.0, cosine(0.0));
    EXPECT_EQ(nullptr, library->getSymbol("quarn_no_such_symbol"));
    // A null name is answered like an unknown symbol.
    EXPECT_EQ(nullptr, library->getSymbol(nullptr));
}

TEST(Library, ExtensionIsTheSharedObjectOne)
{
    EXPECT_EQ("cal3d.so", Platform::instance().getLibraryExtension("cal3d"));
    EXPECT_EQ("mod_x.so", Platform::instance().getLibraryExtension("mod_x"));
}

} // namespace
