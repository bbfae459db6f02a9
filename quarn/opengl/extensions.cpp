/*
 * Fills the process-wide OpenGL function pointers from a library's symbol lookup and answers
 * version and extension queries about the current driver. The queries go through the OpenGLDriver
 * singleton, and isRequirementMet combines them for one requirement text. The extension test
 * shares a remembered version, which initExtensions clears, so initExtensions has to run again
 * after a change of context.
 */
#include "quarn/opengl/extensions.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "quarn/core/logger.h"
#include "quarn/core/system/library.h"
#include "quarn/opengl/opengldriver.h"

namespace quarn::opengl {

// The list is expanded once here for the definitions and again in initExtensions for the loading,
// so a new row gets both.
#define QUARN_DEFINE_ENTRY_POINT(type, name, requirement) type name = nullptr;
QUARN_OPENGL_ENTRY_POINTS(QUARN_DEFINE_ENTRY_POINT)
#undef QUARN_DEFINE_ENTRY_POINT

namespace {

// The version the extension test reads once per context; 0 until read.
int s_keptVersion = 0;

// A match is an occurrence followed by the end or white space; the start is
// not tested.
bool containsExtension(std::string_view list, std::string_view name)
{
    // The name must not be empty, or the search would stop advancing; isExtensionSupported turns
    // such names away. Looking for "EXT_texture", the hit inside "GL_EXT_texture3D" is followed by
    // '3' and the search goes on.
    size_t from = 0;
    while ((from = list.find(name, from)) != std::string_view::npos) {
        size_t end = from + name.size();
        if (end == list.size() || std::isspace(static_cast<unsigned char>(list[end])))
            return true;
        from = end;
    }
    return false;
}

bool isInIndexedList(OpenGLDriver& driver, std::string_view name)
{
    int count = driver.getInteger(GL_NUM_EXTENSIONS);
    for (int i = 0; i < count; ++i) {
        const char* entry = driver.getStringAt(GL_EXTENSIONS, static_cast<unsigned>(i));
        if (!entry || !*entry)
            continue;
        std::string_view text(entry);
        size_t at = text.find(name);
        if (at != std::string_view::npos && at + name.size() == text.size())
            return true;
    }
    return false;
}

int parseVersionText(const char* text, int fallback)
{
    // Testing text[1] for the terminator keeps text[2] inside the string. "2.1 Mesa" gives (2 * 10
    // + 1) * 10 = 210.
    if (!text || !std::isdigit(static_cast<unsigned char>(text[0])) || text[1] == '\0' ||
        !std::isdigit(static_cast<unsigned char>(text[2])))
        return fallback;
    int version = ((text[0] - '0') * 10 + (text[2] - '0')) * 10;
    return version > 0 ? version : fallback;
}

} // namespace

void initExtensions(quarn::system::Library& library)
{
    QUARN_LOG(LOG_TRACE) << "initExtensions()" << std::endl;
    // A new context may speak another version.
    forgetKeptVersion();
#define QUARN_LOAD_ENTRY_POINT(type, name, requirement)                                                      \
    name = reinterpret_cast<type>(library.getSymbol(#name));
    QUARN_OPENGL_ENTRY_POINTS(QUARN_LOAD_ENTRY_POINT)
#undef QUARN_LOAD_ENTRY_POINT
}

void forgetKeptVersion()
{
    s_keptVersion = 0;
}

bool isExtensionSupported(const char* name)
{
    if (!name || !*name)
        return false;
    OpenGLDriver& driver = OpenGLDriver::instance();
    if (s_keptVersion == 0)
        s_keptVersion = parseVersion(nullptr);
    std::string_view wanted(name);
    // OpenGL 3.0 introduced indexed extension strings, and core profiles no longer offer the
    // single list.
    if (driver.hasIndexedStrings() && s_keptVersion >= 300) {
        if (isInIndexedList(driver, wanted))
            return true;
    } else {
        const char* list = driver.getString(GL_EXTENSIONS);
        if (!list)
            return false;
        if (containsExtension(list, wanted))
            return true;
    }
    const char* windowSystem = driver.getWindowSystemExtensions();
    return windowSystem && containsExtension(windowSystem, wanted);
}

int parseVersion(const char* text)
{
    if (!text) {
        text = OpenGLDriver::instance().getString(GL_VERSION);
        if (!text)
            return 120;
    }
    return parseVersionText(text, 120);
}

int getShadingLanguageVersion(const char* text)
{
    OpenGLDriver& driver = OpenGLDriver::instance();
    const char* glVersion = driver.getString(GL_VERSION);
    if (glVersion && parseVersion(glVersion) >= 200) {
        if (!text)
            text = driver.getString(GL_SHADING_LANGUAGE_VERSION);
        return text ? parseVersionText(text, 100) : 100;
    }
    return isExtensionSupported("ARB_shading_language_100") ? 100 : 0;
}

bool isRequirementMet(const char* requirement)
{
    // The text must not be null. A leading digit makes it a version, so "1.4" needs at least 140;
    // otherwise one supported name among those separated by '|' is enough, and an empty text is
    // never met.
    std::string_view rest(requirement);
    if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0])))
        return parseVersion(nullptr) >= parseVersion(requirement);
    while (!rest.empty()) {
        size_t bar = rest.find('|');
        std::string extension(rest.substr(0, bar));
        if (isExtensionSupported(extension.c_str()))
            return true;
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
    return false;
}

} // namespace quarn::opengl
