/*
 * Keeps one Cg context for all users, compiles programs in it and tracks which programs are
 * loaded. The first createContext() call sets the context up with a generated "api.cg" and an
 * include callback that reads other files through the asset manager; later calls only add a user,
 * and the last destroyContext() frees it. The shared state has no lock, so calls must not overlap
 * between threads. Cg reports failures through a pending error code, so the code reads
 * cgGetError() at chosen points, either to clear an old error or to turn a new one into an
 * exception.
 */
#include "quarn/modules/cg/cgcontext.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/scriptfilerule.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaycaps.h"
#include "quarn/io/fileattributes.h"
#include "quarn/io/parseexception.h"
#include "quarn/modules/cg/cgruntimeexception.h"

namespace quarn::cg {

namespace {

struct SharedContext
{
    CGcontext context = nullptr;
    std::int32_t users = 0;
    // Indexed by program type: 0 vertex, 1 fragment, 2 geometry, as in getLatestProfile().
    CGprogram lastBound[3] = {nullptr, nullptr, nullptr};
    bool bannerShown = false;
};

SharedContext& shared()
{
    static SharedContext state;
    return state;
}

// Destroyed at exit; after that, the programs' own teardown must not touch it.
struct ProgramList
{
    std::vector<CGprogram> programs;
    bool destroyed = false;
    ~ProgramList() { destroyed = true; }
};

ProgramList& programList()
{
    static ProgramList list;
    return list;
}

// Asked by the runtime for include files it does not know; never throws.
// An effect a script handed over includes only what the script could load
// itself: a name served through a link that leads out of its folder is
// refused like the script's own loads, before anything of it is read.
void includeLookup(CGcontext context, const char* name)
{
    if (!name || !*name)
        return;
    std::string path = name;
    // One leading slash is dropped for loading: "/lib/a.cg" opens "lib/a.cg". The text is still
    // registered under the name as the runtime asked for it, since that is the name it looks up.
    if (path[0] == '/')
        path.erase(0, 1);
    try {
        quarn::assets::ScriptFileRule::apply(path);
        quarn::assets::AssetRefPtr asset =
            quarn::assets::AssetManager::instanceMutable().openAsset(path, 0, quarn::assets::AssetManager::OPENMODE_TEXT);
        if (!asset || !asset->getStream()) {
            QUARN_LOG(LOG_ERROR) << "Include file not found: " << name << std::endl;
            return;
        }
        std::istream stream(asset->getStream());
        std::string text;
        quarn::io::loadTextFileToString(stream, text);
        asset->close();
        cgSetCompilerIncludeString(context, name, text.c_str());
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_ERROR) << error.what() << std::endl;
    }
}

const char* profileName(int api, int type)
{
    const CGprofile profile = getLatestProfile(api, type);
    // An unknown profile is not passed on to Cg, and the banner shows "<unsupported>" for it.
    const char* name = profile == CG_PROFILE_UNKNOWN ? nullptr : cgGetProfileString(profile);
    return name ? name : "<unsupported>";
}

void showBanner(int api)
{
    if (shared().bannerShown)
        return;
    shared().bannerShown = true;
    const char* version = cgGetString(CG_VERSION);
    QUARN_LOG(LOG_INFO) << "NVIDIA Cg " << (version ? version : "?") << " (Cg runtime of the quarn engine)"
                        << std::endl;
    // Only the first three characters are kept, so a version such as "3.1.0" is logged as "3.1".
    QUARN_LOG(LOG_DEBUG) << "Built with Cg " << (version ? std::string(version, 0, 3) : "?") << std::endl;
    QUARN_LOG(LOG_INFO) << "VP: " << profileName(api, 0) << ", FP: " << profileName(api, 1)
                        << ", GP: " << profileName(api, 2) << std::endl;
    // Asking for a missing profile leaves an error the caller must not see.
    cgGetError();
}

int displayVendor()
{
    // Without a display there are no capabilities to ask, so "api.cg" gets no vendor macro. That
    // text is made only when a context is created; a display opened later does not change it while
    // the context lives.
    if (!quarn::graphics::Display::displayCreated())
        return quarn::graphics::DisplayCaps::VENDOR_OTHER;
    return quarn::graphics::Display::instance().getCapabilities().vendor;
}

} // namespace

// Builds the text served as "api.cg". For OpenGL on an NVIDIA display it defines QUARN_CG_OPENGL
// and QUARN_CG_NVIDIA; an unlisted vendor adds no macro. The include guard lets several files of
// one program include it.
std::string makeApiInclude(int api, int vendor)
{
    std::string text = "#ifndef INCLUDE_API_CG\n#define INCLUDE_API_CG\n";
    if (api == CG_API_OPENGL)
        text += "#define QUARN_CG_OPENGL\n";
    switch (vendor) {
    case quarn::graphics::DisplayCaps::VENDOR_ATI: text += "#define QUARN_CG_ATI\n"; break;
    case quarn::graphics::DisplayCaps::VENDOR_INTEL: text += "#define QUARN_CG_INTEL\n"; break;
    case quarn::graphics::DisplayCaps::VENDOR_NVIDIA: text += "#define QUARN_CG_NVIDIA\n"; break;
    default: break;
    }
    return text + "\n#endif\n";
}

CGcontext createContext(int api)
{
    SharedContext& state = shared();
    // The api argument has no effect here: the context keeps the setup made by the first caller.
    if (state.context) {
        ++state.users;
        return state.context;
    }
    // An error left by an earlier call must not be taken for this one's.
    cgGetError();
    CGcontext context = cgCreateContext();
    if (!context)
        QUARN_THROW(CgRuntimeException, cgGetError(), CG_PROFILE_UNKNOWN);
    if (api == CG_API_OPENGL)
        cgGLSetDebugMode(CG_FALSE);
    const std::string include = makeApiInclude(api, displayVendor());
    cgSetCompilerIncludeString(context, "api.cg", include.c_str());
    cgSetCompilerIncludeCallback(context, &includeLookup);
    // One check covers the setup calls above. On failure the new context is destroyed and the
    // shared state is still untouched, so a later call starts again from nothing.
    const CGerror error = cgGetError();
    if (error != CG_NO_ERROR) {
        cgDestroyContext(context);
        QUARN_THROW(CgRuntimeException, error, CG_PROFILE_UNKNOWN);
    }
    showBanner(api);
    state.context = context;
    state.users = 1;
    return context;
}

void destroyContext(CGcontext context)
{
    if (!context)
        return;
    SharedContext& state = shared();
    // A context that is not the shared one has no user count and is destroyed at once.
    if (context != state.context) {
        cgDestroyContext(context);
        return;
    }
    // After three createContext() calls users is 3: the first two calls here leave 2 and 1 and
    // return, the third reaches 0 and destroys the context. Clearing the pointer makes the next
    // createContext() build a new one.
    if (--state.users > 0)
        return;
    cgDestroyContext(state.context);
    state.context = nullptr;
    state.users = 0;
}

int getContextUsers() { return shared().context ? shared().users : 0; }

CGprofile getLatestProfile(int api, int type)
{
    if (api != CG_API_OPENGL)
        return CG_PROFILE_UNKNOWN;
    switch (type) {
    case 0: return cgGLGetLatestProfile(CG_GL_VERTEX);
    case 1: return cgGLGetLatestProfile(CG_GL_FRAGMENT);
    case 2: return cgGLGetLatestProfile(CG_GL_GEOMETRY);
    default: return CG_PROFILE_UNKNOWN;
    }
}

void checkError(CGerror error, const char* function, CGprofile profile, const char* file, int line)
{
    if (error != CG_NO_ERROR)
        throw CgRuntimeException(error, profile, file, line, function);
}

CGprogram loadCgProgram(CGcontext context, CGprofile profile, CGenum kind, int api, const std::string& source,
                        const std::string& entry, const std::string& origin)
{
    // Set before the program is created, because the options belong to the profile and apply when
    // its programs are compiled.
    if (api == CG_API_OPENGL)
        cgGLSetOptimalOptions(profile);
    CGprogram program = cgCreateProgram(context, kind, source.c_str(), profile, entry.c_str(), nullptr);
    // Copied into a string straight away, because the text belongs to the runtime and further Cg
    // calls may replace it.
    const char* listingText = cgGetLastListing(context);
    const std::string listing = listingText ? listingText : "";
    if (!program) {
        const CGerror error = cgGetError();
        // Faults in the source become a ParseException carrying the listing and the origin; other
        // failures become a CgRuntimeException through checkError().
        if (error == CG_COMPILER_ERROR) {
            quarn::io::ParseException exception(listing.empty() ? "Cg compile error" : listing,
                                                QUARN_SOURCE_POSITION);
            exception.setFileName(origin);
            throw exception;
        }
        // A null program with no recorded error is reported as a compiler error, so checkError()
        // throws in either case and the code below has a valid program.
        checkError(error == CG_NO_ERROR ? CG_COMPILER_ERROR : error, "cgCreateProgram", profile, QUARN_FILE,
                   __LINE__);
    }
    // The program exists at this point, so the listing is logged as a warning and does not stop
    // the load.
    if (!listing.empty())
        QUARN_LOG(LOG_WARNING) << "When compiling '" << origin << "':\n" << listing << std::endl;
    cgCompileProgram(program);
    checkError(cgGetError(), "cgCompileProgram", profile, QUARN_FILE, __LINE__);
    return program;
}

void addLoadedProgram(CGprogram program)
{
    ProgramList& list = programList();
    if (!list.destroyed)
        list.programs.push_back(program);
}

void removeLoadedProgram(CGprogram program)
{
    ProgramList& list = programList();
    if (list.destroyed)
        return;
    // One call erases one entry, so a program added twice must be removed twice. An unknown
    // program is ignored and does not trigger the message below.
    auto found = std::find(list.programs.begin(), list.programs.end(), program);
    if (found == list.programs.end())
        return;
    list.programs.erase(found);
    if (list.programs.empty())
        QUARN_LOG(LOG_INFO) << "All Cg programs deleted" << std::endl;
}

std::size_t getLoadedProgramCount() { return programList().programs.size(); }

// Returns a reference so that the caller can also record a new binding. The type must be 0, 1 or
// 2, as it indexes the array directly.
CGprogram& lastBoundProgram(int type) { return shared().lastBound[type]; }

void clearLastBoundPrograms()
{
    for (CGprogram& program : shared().lastBound)
        program = nullptr;
}

} // namespace quarn::cg
