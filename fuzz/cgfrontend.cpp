// Feeds arbitrary text to the Cg front end as a vertex program, a fragment
// program or an effect (chosen by the first byte), through the runtime's
// calls, with an include file that includes itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/modules/cg/cgruntime.h"

using namespace quarn::cg;

namespace {

// Faulty text answers with compile errors by the thousand; a stack trace for
// each would slow the search without telling anything about the front end.
const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

CGcontext context()
{
    static CGcontext shared = [] {
        CGcontext c = cgCreateContext();
        cgSetCompilerIncludeString(c, "api.cg", "#ifndef API\n#define API\n#define QUARN_CG_OPENGL\n#include \"api.cg\"\n#endif\n");
        cgSetCompilerIncludeString(c, "self.cg", "#include \"self.cg\"\n");
        return c;
    }();
    return shared;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    CGcontext c = context();
    switch (data[0] % 3) {
    case 0:
    case 1: {
        CGprofile profile = data[0] % 3 == 0 ? CG_PROFILE_GLSLV : CG_PROFILE_GLSLF;
        CGprogram program = cgCreateProgram(c, CG_SOURCE, text.c_str(), profile, "main", nullptr);
        if (program) {
            for (CGparameter p = cgGetFirstParameter(program, CG_PROGRAM); p; p = cgGetNextParameter(p))
                cgSetParameter1f(p, 1.0f);
            cgDestroyProgram(program);
        }
        break;
    }
    default: {
        CGeffect effect = cgCreateEffect(c, text.c_str(), nullptr);
        if (effect) {
            for (CGtechnique t = cgGetFirstTechnique(effect); t; t = cgGetNextTechnique(t))
                for (CGpass p = cgGetFirstPass(t); p; p = cgGetNextPass(p))
                    cgGetProgramStateAssignmentValue(cgGetNamedStateAssignment(p, "VertexProgram"));
            cgDestroyEffect(effect);
        }
        break;
    }
    }
    cgGetError();
    return 0;
}
