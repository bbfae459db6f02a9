#pragma once

// The runtime's objects behind the handles of cgruntime.h; shared by the
// runtime, the effect reader and the OpenGL binding only.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "quarn/modules/cg/cgast.h"
#include "quarn/modules/cg/cgpreprocessor.h"
#include "quarn/modules/cg/cgruntime.h"
#include "quarn/modules/cg/cgtranslation.h"

namespace quarn::cg {

struct CgAnnotationObject
{
    std::vector<std::unique_ptr<CgAnnotationObject>>* list = nullptr;
    size_t index = 0;
    Annotation annotation;
};

struct CgStateAssignmentObject
{
    StateAssignment state;
    std::vector<int> values;              // the enumerants or numbers assigned
    CgProgramObject* program = nullptr;   // VertexProgram and FragmentProgram
    CgParameterObject* texture = nullptr; // Texture of a sampler state
};

struct CgParameterObject
{
    std::vector<std::unique_ptr<CgParameterObject>>* list = nullptr;
    size_t index = 0;
    CgProgramObject* program = nullptr;  // null for effect parameters
    std::string name;
    std::string glslName;
    std::string semantic;
    Type type;
    int textureUnit = -1;
    std::vector<float> values;  // matrices row by row, arrays element by element
    // Set or given an initial value. GLSL shares a uniform between the
    // stages of a link, so a stage that merely declares one must not
    // overwrite what the other stage set.
    bool assigned = false;
    unsigned texture = 0;
    std::vector<std::unique_ptr<CgAnnotationObject>> annotations;
    std::vector<std::unique_ptr<CgStateAssignmentObject>> samplerStates;
};

struct CgProgramObject
{
    CgContextObject* context = nullptr;
    CgEffectObject* effect = nullptr;  // the effect owning it, if any
    CGprofile profile = CG_PROFILE_UNKNOWN;
    std::string source;
    std::string entry;
    Translation translation;
    // The texts its translation included, so that later variants build from
    // the same source.
    std::map<std::string, std::string> included;
    std::vector<std::unique_ptr<CgParameterObject>> parameters;
    unsigned shader = 0;  // the OpenGL shader object in use once loaded
    // Texture units whose depth-lookup samplers the shader in use reads as
    // shadow samplers, and the shaders compiled so far by those units (the
    // loaded one under 0; a variant the driver refused maps to it too).
    unsigned shadowUnits = 0;
    std::map<unsigned, unsigned> shadowVariants;
};

struct CgPassObject
{
    std::vector<std::unique_ptr<CgPassObject>>* list = nullptr;
    size_t index = 0;
    std::string name;
    std::vector<std::unique_ptr<CgStateAssignmentObject>> states;
};

struct CgTechniqueObject
{
    std::vector<std::unique_ptr<CgTechniqueObject>>* list = nullptr;
    size_t index = 0;
    std::string name;
    std::vector<std::unique_ptr<CgPassObject>> passes;
};

struct CgEffectObject
{
    CgContextObject* context = nullptr;
    std::vector<std::unique_ptr<CgParameterObject>> parameters;
    std::vector<std::unique_ptr<CgTechniqueObject>> techniques;
    std::vector<std::unique_ptr<CgAnnotationObject>> annotations;
    std::vector<CgProgramObject*> programs;  // created in the context, owned by the effect
};

struct CgContextObject
{
    std::map<std::string, std::string> includes;
    CGIncludeCallbackFunc includeCallback = nullptr;
    // Names among the includes that the callback supplied.
    std::set<std::string> lookedUp;
    std::string listing;
    CGenum parameterSettingMode = CG_IMMEDIATE_PARAMETER_SETTING;
    CGenum autoCompile = CG_COMPILE_IMMEDIATE;
    std::vector<CgProgramObject*> programs;
    std::vector<CgEffectObject*> effects;
};

// Error reporting and handle checks shared by the runtime's files.
void cgSetError(CGerror error);
bool cgValidContext(CGcontext context);
bool cgValidProgram(CGprogram program);
bool cgValidParameter(CGparameter parameter);
bool cgValidEffect(CGeffect effect);
// The registry of live objects behind the handle checks.
void cgRegisterObject(const void* object);
void cgForgetObject(const void* object);
bool cgIsAlive(const void* object);
// Looks up include files in the context's strings, then asks its callback.
CgPreprocessor::IncludeResolver cgIncludeResolver(CGcontext context);
// Makes a program of the context from Cg text; null with the listing set on failure.
CGprogram cgMakeProgram(CGcontext context, const std::string& text, CGprofile profile, const std::string& entry);
// The parameters of a translation, in its uniform order.
void cgMakeParameters(CgProgramObject& program);
// The program's GLSL with the named samplers read as shadow samplers; false
// with the context's listing set when it does not translate.
bool cgTranslateWithShadowSamplers(CgProgramObject& program, const std::set<std::string>& samplers,
                                   std::string& glsl);

// Hooks the OpenGL binding installs so the runtime can tell it about
// destroyed programs and changed values without depending on OpenGL.
struct CgBindingHooks
{
    void (*programDestroyed)(CgProgramObject* program) = nullptr;
    void (*parameterChanged)(CgParameterObject* parameter) = nullptr;
};
CgBindingHooks& cgBindingHooks();

} // namespace quarn::cg
