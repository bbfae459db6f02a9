/*
 * Checks the driver and extension requirements and the advice they print when they are not met.
 * useDriver() loads the fake driver with strings and installs a display whose capabilities are
 * filled from it; a requirement then asks that display. check() returns the verdict and writes
 * text to the stream only on failure. Its second argument selects the language: 2 gives German, 0
 * and 1 give English. TearDown() removes the display while the fake driver is still installed.
 */
#include "quarn/opengl/opengldriverrequirement.h"

#include <gtest/gtest.h>

#include <sstream>

#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "tests/quarn/opengl/fakeopengldriver.h"

namespace quarn::opengl {
namespace {

using test::FakeOpenGLDriver;

// A display whose capabilities come from the installed driver.
class DriverDisplay : public quarn::graphics::NullDisplay
{
protected:
    // Builds a new record from whatever the installed driver reports at the moment of the call and
    // returns it as a raw pointer.
    quarn::graphics::DisplayCaps* queryCapabilities() override
    {
        auto* caps = new OpenGLDisplayCaps();
        fillCapabilities(*caps);
        return caps;
    }
};

class Requirements : public ::testing::Test
{
protected:
    FakeOpenGLDriver m_driver;
    ScopedOpenGLDriver m_scope{m_driver};

    // The strings are set first, so they are in place whenever the new display asks for them.
    // Installing a new display for every setup also keeps a record made from earlier strings from
    // being used again.
    void useDriver(const char* vendor, const char* version, const char* extensions)
    {
        m_driver.set(vendor, "Renderer", version, extensions);
        quarn::graphics::Display::setInstance(new DriverDisplay());
    }

    // Runs before the fixture's members are destroyed, so the display goes before the driver scope
    // and the driver.
    void TearDown() override { quarn::graphics::Display::setInstance(nullptr); }
};

TEST_F(Requirements, DriverNeedsVersion12AndNotTheSystemFallback)
{
    struct Case
    {
        const char* vendor;
        const char* version;
        bool met;
    };
    // Two rules meet here. The Microsoft driver fails at 2.1 too, so the vendor alone is enough to
    // reject it; ATI at 1.1 fails on the version. Version 1.2 is the lowest that passes, and text
    // after the number, as in the Mesa string, does no harm.
    const Case cases[] = {
        {"Microsoft Corporation", "1.1.0", false},
        {"Microsoft Corporation", "2.1", false},
        {"ATI Technologies Inc.", "1.1", false},
        {"Intel", "1.2", true},
        {"Mesa/X.org", "4.5 (Compatibility Profile) Mesa 22.3.6", true},
    };
    for (const Case& c : cases) {
        useDriver(c.vendor, c.version, "");
        std::ostringstream out;
        EXPECT_EQ(OpenGLDriverRequirement().check(out, 0), c.met) << c.vendor << " " << c.version;
        EXPECT_EQ(out.str().empty(), c.met);
    }
}

TEST_F(Requirements, DriverAdviceInGermanAndEnglish)
{
    useDriver("Microsoft Corporation", "1.1.0", "");
    std::ostringstream german;
    EXPECT_FALSE(OpenGLDriverRequirement().check(german, 2));
    // The advice shows the display name "Microsoft", not the full vendor string that the driver
    // reports.
    EXPECT_EQ(german.str(),
              "Die Features des OpenGL-Treibers sind nicht ausreichend.\n"
              "Bitte einen aktuellen Treiber vom Hersteller der Grafikkarte (Microsoft) installieren.\n");
    std::ostringstream english;
    EXPECT_FALSE(OpenGLDriverRequirement().check(english, 1));
    EXPECT_EQ(english.str(), "Your OpenGL driver is not sufficiently capable.\n"
                             "Please install an up-to-date driver from the vendor of your graphics card "
                             "(Microsoft).\n");
}

TEST_F(Requirements, ExtensionAdviceNamesTheExtensionAndVendor)
{
    // The driver lists its extensions with the GL_ prefix, while a requirement names them without
    // it.
    useDriver("NVIDIA Corporation", "2.1", "GL_EXT_framebuffer_object GL_ARB_fragment_program_shadow");
    std::ostringstream out;
    EXPECT_FALSE(OpenGLExtensionRequirement("EXT_texture_compression_s3tc").check(out, 0));
    EXPECT_EQ(out.str(),
              "Your OpenGL driver does not support the required extension EXT_texture_compression_s3tc.\n"
              "Please install an up-to-date driver from the vendor of your graphics card (Nvidia).\n");
    std::ostringstream german;
    EXPECT_FALSE(OpenGLExtensionRequirement("EXT_texture_compression_s3tc").check(german, 2));
    EXPECT_EQ(
        german.str(),
        "Der OpenGL-Treiber bietet die erforderliche Erweiterung EXT_texture_compression_s3tc nicht an.\n"
        "Bitte einen aktuellen Treiber vom Hersteller der Grafikkarte (Nvidia) installieren.\n");

    // One stream serves both checks, so its being empty at the end shows that neither of them
    // wrote anything.
    std::ostringstream none;
    EXPECT_TRUE(OpenGLExtensionRequirement("ARB_fragment_program_shadow").check(none, 0));
    EXPECT_TRUE(OpenGLExtensionRequirement("EXT_framebuffer_object").check(none, 2));
    EXPECT_TRUE(none.str().empty());
}

TEST_F(Requirements, UnknownVendorsAreUnknown)
{
    useDriver("Advanced Micro Devices, Inc.", "4.6", "");
    std::ostringstream out;
    EXPECT_FALSE(OpenGLExtensionRequirement("EXT_texture_compression_s3tc").check(out, 0));
    EXPECT_NE(out.str().find("(unknown).\n"), std::string::npos);
    EXPECT_STREQ(getVendorDisplayName(2), "MESA");
    EXPECT_STREQ(getVendorDisplayName(0), "ATI/AMD");
    // Numbers outside the known vendors, negative ones included, give "unknown" and not a null
    // pointer.
    EXPECT_STREQ(getVendorDisplayName(7), "unknown");
    EXPECT_STREQ(getVendorDisplayName(-1), "unknown");
}

} // namespace
} // namespace quarn::opengl
