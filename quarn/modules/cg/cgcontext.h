#pragma once

#include <string>

#include "quarn/modules/cg/cgruntime.h"

// The Cg context every program and effect of the process shares, with the
// virtual include file "api.cg", include files found through the asset
// manager, and the list of loaded programs.
namespace quarn::cg {

// Interface codes: only OpenGL exists here.
constexpr int CG_API_OPENGL = 1;

// The shared context with one more user; made on first use.
// CgRuntimeException when the runtime cannot make it.
CGcontext createContext(int api);
// One user less; the last one destroys the shared context. Another context
// is destroyed at once; null is ignored.
void destroyContext(CGcontext context);
// The users of the shared context; 0 when there is none.
int getContextUsers();

// The newest profile of the interface for program type 0, 1 or 2;
// CG_PROFILE_UNKNOWN otherwise.
CGprofile getLatestProfile(int api, int type);

// Compiles a program (CG_SOURCE or CG_OBJECT). Compiler errors are
// quarn::io::ParseException with the listing and the origin as file name;
// other runtime errors CgRuntimeException.
CGprogram loadCgProgram(CGcontext context, CGprofile profile, CGenum kind, int api, const std::string& source,
                        const std::string& entry, const std::string& origin);

// CgRuntimeException when error is not 0.
void checkError(CGerror error, const char* function, CGprofile profile, const char* file, int line);

// The text of "api.cg" for the interface and display vendor.
std::string makeApiInclude(int api, int vendor);

// The process-wide list of loaded programs; removing the last logs "All Cg
// programs deleted".
void addLoadedProgram(CGprogram program);
void removeLoadedProgram(CGprogram program);
std::size_t getLoadedProgramCount();

// The program last bound for each of the three types; a rebind of the same
// program without per-bind parameters skips the runtime's bind.
CGprogram& lastBoundProgram(int type);
void clearLastBoundPrograms();

} // namespace quarn::cg
