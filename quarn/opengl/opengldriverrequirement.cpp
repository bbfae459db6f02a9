/*
 * Tests whether the open display's OpenGL driver is good enough and, when it is not, writes the
 * reason and some advice to the stream. Both checks stay silent on success; on failure they print
 * their own sentence and then share writeInstallAdvice, which names the vendor found in the
 * display's capabilities. The display must therefore be open before either check runs.
 */
#include "quarn/opengl/opengldriverrequirement.h"

#include <iterator>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaycaps.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/opengldisplaycaps.h"

namespace quarn::opengl {

namespace {

constexpr int LANGUAGE_GERMAN = 2;

// Indexed by the vendor number of the capabilities, so the order must match those constants.
constexpr const char* VENDOR_NAMES[] = {"ATI/AMD", "Intel", "MESA", "Microsoft", "Nvidia", "SiS", "unknown"};

const quarn::graphics::DisplayCaps& displayCaps()
{
    return quarn::graphics::Display::instance().getCapabilities();
}

void writeInstallAdvice(std::ostream& out, int language)
{
    const char* vendor = getVendorDisplayName(displayCaps().vendor);
    if (language == LANGUAGE_GERMAN)
        out << "Bitte einen aktuellen Treiber vom Hersteller der Grafikkarte (" << vendor
            << ") installieren.\n";
    else
        out << "Please install an up-to-date driver from the vendor of your graphics card (" << vendor
            << ").\n";
}

} // namespace

const char* getVendorDisplayName(int vendor)
{
    // Numbers 0 to 6 are in the table; -1 or 7 gives "unknown" instead of a read outside it.
    if (vendor < 0 || vendor >= static_cast<int>(std::size(VENDOR_NAMES)))
        return "unknown";
    return VENDOR_NAMES[vendor];
}

bool OpenGLDriverRequirement::check(std::ostream& out, int language)
{
    const quarn::graphics::DisplayCaps& caps = displayCaps();
    // Capabilities of another kind of display give null here, hence version 0 and a failed check.
    const auto* openGLCaps = dynamic_cast<const OpenGLDisplayCaps*>(&caps);
    int version = openGLCaps ? openGLCaps->openGLVersion : 0;
    // Versions are counted in hundreds and tens: 1.1 is 110 and fails, 1.2 is 120 and passes.
    if (version >= 120 && caps.vendor != quarn::graphics::DisplayCaps::VENDOR_MICROSOFT)
        return true;
    if (language == LANGUAGE_GERMAN)
        out << "Die Features des OpenGL-Treibers sind nicht ausreichend.\n";
    else
        out << "Your OpenGL driver is not sufficiently capable.\n";
    writeInstallAdvice(out, language);
    return false;
}

OpenGLExtensionRequirement::OpenGLExtensionRequirement(const std::string& extension) : m_extension(extension)
{
}

bool OpenGLExtensionRequirement::check(std::ostream& out, int language)
{
    if (isExtensionSupported(m_extension.c_str()))
        return true;
    if (language == LANGUAGE_GERMAN)
        out << "Der OpenGL-Treiber bietet die erforderliche Erweiterung " << m_extension << " nicht an.\n";
    else
        out << "Your OpenGL driver does not support the required extension " << m_extension << ".\n";
    writeInstallAdvice(out, language);
    return false;
}

} // namespace quarn::opengl
