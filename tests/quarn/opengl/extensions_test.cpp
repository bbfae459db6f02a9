/*
 * Covers the rules that turn a driver's self-description into decisions: which version it has,
 * which extensions count as present and whether an entry point's requirement is met. Most tests
 * install a fake driver through a scope object, then change its strings between calls, so the
 * answers must follow the driver's current state. The last test replaces the symbol library
 * instead and watches how the global function pointers are filled.
 */
#include "quarn/opengl/extensions.h"

#include <gtest/gtest.h>

#include "quarn/core/system/library.h"
#include "tests/quarn/opengl/fakeopengldriver.h"

namespace quarn::opengl {
namespace {

using test::FakeOpenGLDriver;

TEST(ParseVersion, ReadsMajorAndMinorDigits)
{
    struct Case
    {
        const char* text;
        int version;
    };
    // A version is major times 100 plus minor times 10, so "2.1 Mesa 7.0" gives 210 and
    // "4.2.12345" gives 420, with the rest ignored. Text lacking a digit on either side of the dot
    // falls back to 120, and so do "0.0" and the two-digit major of "10.1".
    const Case cases[] = {
        {"2.1 Mesa 7.0", 210}, {"3.1", 310}, {"4.2.12345 Compatibility", 420},
        {"1.1.0", 110},        {"", 120},    {"4", 120},
        {"x.1", 120},          {"4.x", 120}, {"0.0", 120},
        {"10.1", 120},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseVersion(c.text), c.version) << c.text;
}

TEST(ParseVersion, NullReadsTheDriverVersion)
{
    FakeOpenGLDriver driver;
    ScopedOpenGLDriver scope(driver);
    // The fake has no version string yet, so its null answer leads to the same fallback of 120 as
    // unreadable text.
    EXPECT_EQ(parseVersion(nullptr), 120);
    driver.strings[GL_VERSION] = "3.3 Compatibility";
    EXPECT_EQ(parseVersion(nullptr), 330);
}

TEST(ShadingLanguageVersion, FollowsTheOpenGLVersion)
{
    FakeOpenGLDriver driver;
    ScopedOpenGLDriver scope(driver);
    driver.set("V", "R", "2.1", "GL_ARB_shading_language_100");
    driver.strings[GL_SHADING_LANGUAGE_VERSION] = "1.20";
    EXPECT_EQ(getShadingLanguageVersion(nullptr), 120);
    // Text passed in takes the place of the driver's own string, so 1.20 is not consulted here.
    EXPECT_EQ(getShadingLanguageVersion("4.50"), 450);
    // Unreadable text, like a missing driver string further down, gives 100 as long as the shading
    // language extension is present.
    EXPECT_EQ(getShadingLanguageVersion("bad"), 100);
    driver.strings.erase(GL_SHADING_LANGUAGE_VERSION);
    EXPECT_EQ(getShadingLanguageVersion(nullptr), 100);

    // An OpenGL version of 1.5 caps the answer at 100 even though the text asks for 4.50; the
    // extension is still listed.
    driver.strings[GL_VERSION] = "1.5";
    EXPECT_EQ(getShadingLanguageVersion("4.50"), 100);
    // With neither OpenGL 2 nor the shading language extension there is no shading language,
    // reported as 0.
    driver.strings[GL_EXTENSIONS] = "GL_ARB_multitexture";
    EXPECT_EQ(getShadingLanguageVersion(nullptr), 0);
}

TEST(ExtensionSupport, MatchesWholeNamesInTheExtensionString)
{
    FakeOpenGLDriver driver;
    ScopedOpenGLDriver scope(driver);
    // The tab before the last name checks that names may be separated by white space other than a
    // blank.
    driver.set("V", "R", "2.1", "GL_ARB_multitexture GL_EXT_texture3D\tGL_ARB_fragment_program_shadow");
    EXPECT_TRUE(isExtensionSupported("GL_ARB_multitexture"));
    EXPECT_TRUE(isExtensionSupported("ARB_multitexture")); // the prefix is not needed
    EXPECT_TRUE(isExtensionSupported("GL_EXT_texture3D"));
    EXPECT_TRUE(isExtensionSupported("ARB_fragment_program_shadow"));
    // "ARB_fragment_program" occurs only inside a longer name.
    EXPECT_FALSE(isExtensionSupported("ARB_fragment_program"));
    EXPECT_FALSE(isExtensionSupported("GL_ARB_multi"));
    EXPECT_FALSE(isExtensionSupported(""));
    EXPECT_FALSE(isExtensionSupported(nullptr));

    driver.strings.erase(GL_EXTENSIONS);
    driver.windowSystemExtensions = "GLX_ARB_create_context";
    EXPECT_FALSE(isExtensionSupported("GLX_ARB_create_context")); // no extension string at all
}

TEST(ExtensionSupport, UsesTheIndexedListFromVersion3AndTheWindowSystemString)
{
    FakeOpenGLDriver driver;
    ScopedOpenGLDriver scope(driver);
    // The old string holds a name that the indexed list lacks, so the checks below can tell which
    // source was read.
    driver.set("V", "R", "3.1", "GL_ONLY_IN_THE_OLD_STRING");
    driver.indexed = true;
    driver.indexedExtensions = {"", "GL_ARB_vertex_buffer_object", "GL_ARB_vertex_buffer_object_extra"};
    driver.windowSystemExtensions = "GLX_EXT_swap_control GLX_EXT_swap_control_tear";
    EXPECT_TRUE(isExtensionSupported("ARB_vertex_buffer_object"));
    EXPECT_FALSE(isExtensionSupported("GL_ONLY_IN_THE_OLD_STRING"));
    EXPECT_TRUE(isExtensionSupported("GLX_EXT_swap_control_tear"));
    // The GLX prefix may be left out just like GL, and the longer name ending in _tear does not
    // get in the way.
    EXPECT_TRUE(isExtensionSupported("EXT_swap_control"));
    EXPECT_FALSE(isExtensionSupported("GLX_EXT_swap"));

    // Below 3.0 the indexed list is not consulted even when the query exists.
    FakeOpenGLDriver old;
    // Calls go to the newer driver from here on, although the first scope is still alive; the
    // scopes end in reverse order.
    ScopedOpenGLDriver oldScope(old);
    old.set("V", "R", "2.1", "GL_ONLY_IN_THE_OLD_STRING");
    old.indexed = true;
    old.indexedExtensions = {"GL_ARB_vertex_buffer_object"};
    EXPECT_TRUE(isExtensionSupported("GL_ONLY_IN_THE_OLD_STRING"));
    EXPECT_FALSE(isExtensionSupported("GL_ARB_vertex_buffer_object"));
}

TEST(ExtensionSupport, RequirementsOfTheEntryPointList)
{
    FakeOpenGLDriver driver;
    ScopedOpenGLDriver scope(driver);
    driver.set("V", "R", "2.1", "GL_ARB_vertex_shader GLX_NOT_HERE");
    // A requirement starting with a digit is a minimum version: the driver's 2.1 satisfies 2.0 but
    // not 3.0.
    EXPECT_TRUE(isRequirementMet("2.0"));
    EXPECT_FALSE(isRequirementMet("3.0"));
    // The bar separates alternatives, and one supported name is enough; the next line has none.
    EXPECT_TRUE(isRequirementMet("GL_ARB_vertex_program|GL_ARB_vertex_shader"));
    EXPECT_FALSE(isRequirementMet("GL_ARB_vertex_program|GL_ARB_fragment_program"));
}

// Records the names asked for and answers a fixed address for some.
class RecordingLibrary : public quarn::system::Library
{
public:
    // Holds copies of the names in call order, repeats included, so the test can check both the
    // count and the sequence.
    std::vector<std::string> asked;
    // When false, even the one known name gets null, which imitates a library without any entry
    // points.
    bool answers = true;
    void* getSymbol(const char* name) override
    {
        asked.emplace_back(name);
        bool known = answers && asked.back() == "glBindBufferARB";
        return known ? reinterpret_cast<void*>(&RecordingLibrary::marker) : nullptr;
    }
    // Exists for its address alone: a recognisable non-null value that is never called as an
    // OpenGL function.
    static void marker() {}
};

TEST(InitExtensions, FetchesEveryEntryPointInOrderAndOverwritesOnReload)
{
    RecordingLibrary library;
    initExtensions(library);
    // Asserted rather than expected, because front, back and index 1 below need a filled list.
    // Adding or removing an entry point changes this number.
    ASSERT_EQ(library.asked.size(), 136u);
    EXPECT_EQ(library.asked.front(), "glGetStringi");
    EXPECT_EQ(library.asked[1], "glActiveTextureARB");
    EXPECT_EQ(library.asked.back(), "glXSwapIntervalEXT");
    EXPECT_EQ(reinterpret_cast<void*>(glBindBufferARB), reinterpret_cast<void*>(&RecordingLibrary::marker));
    EXPECT_EQ(glGetStringi, nullptr);

    // The second load must write nulls over old addresses; skipping failed lookups would leave
    // glBindBufferARB pointing at the marker.
    RecordingLibrary empty;
    empty.answers = false;
    initExtensions(empty);
    EXPECT_EQ(glBindBufferARB, nullptr);
}

} // namespace
} // namespace quarn::opengl
