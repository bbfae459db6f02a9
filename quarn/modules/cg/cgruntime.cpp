/*
 * Implements the interface through which an application creates contexts, turns Cg text into GLSL
 * programs and reads or sets their parameters. Handles are plain pointers whose addresses are kept
 * in one set, and the API calls look a handle up there before touching the object. Compiling goes
 * from cgCreateProgram() through cgMakeProgram() to CgTranslator, with includes supplied by the
 * context; cgMakeParameters() then turns the uniforms into parameter objects. Failures leave a
 * code for cgGetError() and, for compile faults, text for cgGetLastListing(). Hooks tell the
 * binding side about changed parameters and destroyed programs.
 */
#include "quarn/modules/cg/cgruntime.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "quarn/modules/cg/cgcompileerror.h"
#include "quarn/modules/cg/cgobjects.h"
#include "quarn/modules/cg/cgtranslator.h"

namespace quarn::cg {

namespace {

// One slot shared by all contexts: a later failure overwrites an earlier one, a success leaves it
// as it is, and cgGetError() empties it.
CGerror g_error = CG_NO_ERROR;
// Every live object, so stale handles are caught. Never destroyed: objects
// destroyed at exit after this module's statics (programs held by statics
// made before it was loaded) still look themselves up here.
std::set<const void*>& liveObjects()
{
    static std::set<const void*>& live = *new std::set<const void*>;
    return live;
}

template <class T>
bool alive(T* handle, CGerror error)
{
    // Only the address is compared, so a handle whose object is already freed can be tested
    // without reading its memory. Null gets the same error as a stale handle.
    if (handle && liveObjects().count(handle))
        return true;
    cgSetError(error);
    return false;
}

CgStage stageOf(CGprofile profile)
{
    // Anything but the vertex profile counts as fragment, so callers must have refused other
    // profiles first, as cgMakeProgram() does.
    return profile == CG_PROFILE_GLSLV ? STAGE_VERTEX : STAGE_FRAGMENT;
}

// Removes addresses and frees nothing. It has to run while the objects still exist, because
// annotations and sampler states are reached through their parameter.
void forgetParameters(std::vector<std::unique_ptr<CgParameterObject>>& parameters)
{
    for (auto& p : parameters) {
        liveObjects().erase(p.get());
        for (auto& a : p->annotations)
            liveObjects().erase(a.get());
        for (auto& s : p->samplerStates)
            liveObjects().erase(s.get());
    }
}

} // namespace

CgBindingHooks& cgBindingHooks()
{
    static CgBindingHooks hooks;
    return hooks;
}

void cgSetError(CGerror error)
{
    g_error = error;
}

// These four set an error on failure, so they suit calls that report; cgIsAlive() asks the same
// question silently.
bool cgValidContext(CGcontext context) { return alive(context, CG_INVALID_CONTEXT_HANDLE_ERROR); }
bool cgValidProgram(CGprogram program) { return alive(program, CG_INVALID_PROGRAM_HANDLE_ERROR); }
bool cgValidParameter(CGparameter parameter) { return alive(parameter, CG_INVALID_PARAM_HANDLE_ERROR); }
bool cgValidEffect(CGeffect effect) { return alive(effect, CG_INVALID_EFFECT_HANDLE_ERROR); }

// An object registered here must be forgotten before it is freed, or its old address would go on
// passing as a valid handle.
void cgRegisterObject(const void* object) { liveObjects().insert(object); }
bool cgIsAlive(const void* object) { return liveObjects().count(object) != 0; }
void cgForgetObject(const void* object) { liveObjects().erase(object); }

// ---- context

CGcontext cgCreateContext()
{
    CGcontext context = new CgContextObject;
    liveObjects().insert(context);
    return context;
}

void cgDestroyContext(CGcontext context)
{
    if (!cgValidContext(context))
        return;
    // The loops rely on each destroy call taking its handle off the context's list, as
    // cgDestroyProgram() does. The context goes last, since destroying a program still writes to
    // it.
    while (!context->effects.empty())
        cgDestroyEffect(context->effects.back());
    while (!context->programs.empty())
        cgDestroyProgram(context->programs.back());
    liveObjects().erase(context);
    delete context;
}

CGbool cgIsContext(CGcontext context)
{
    return context && liveObjects().count(context) ? CG_TRUE : CG_FALSE;
}

CGerror cgGetError()
{
    CGerror error = g_error;
    g_error = CG_NO_ERROR;
    return error;
}

const char* cgGetErrorString(CGerror error)
{
    switch (error) {
    case CG_NO_ERROR: return "No error has occurred.";
    case CG_COMPILER_ERROR: return "The compile returned an error.";
    case CG_INVALID_PARAMETER_ERROR: return "The parameter used is invalid.";
    case CG_INVALID_PROFILE_ERROR: return "The profile is not supported.";
    case CG_PROGRAM_LOAD_ERROR: return "The program could not load.";
    case CG_PROGRAM_BIND_ERROR: return "The program could not bind.";
    case CG_PROGRAM_NOT_LOADED_ERROR: return "The program must be loaded before this operation may be used.";
    case CG_INVALID_VALUE_TYPE_ERROR: return "An invalid parameter value type was given.";
    case CG_NOT_MATRIX_PARAM_ERROR: return "The parameter is not of matrix type.";
    case CG_INVALID_ENUMERANT_ERROR: return "The enumerant parameter has an invalid value.";
    case CG_INVALID_CONTEXT_HANDLE_ERROR: return "Invalid context handle.";
    case CG_INVALID_PROGRAM_HANDLE_ERROR: return "Invalid program handle.";
    case CG_INVALID_PARAM_HANDLE_ERROR: return "Invalid parameter handle.";
    case CG_ARRAY_SIZE_MISMATCH_ERROR: return "The array sizes do not match.";
    case CG_INVALID_EFFECT_HANDLE_ERROR: return "Invalid effect handle.";
    case CG_INVALID_STATE_ASSIGNMENT_HANDLE_ERROR: return "Invalid state assignment handle.";
    case CG_INVALID_POINTER_ERROR: return "A null pointer was given.";
    default: return "Unknown error.";
    }
}

const char* cgGetString(CGenum name)
{
    if (name == CG_VERSION)
        return "3.1 (quarn Cg to GLSL front end)";
    cgSetError(CG_INVALID_ENUMERANT_ERROR);
    return nullptr;
}

const char* cgGetProfileString(CGprofile profile)
{
    switch (profile) {
    case CG_PROFILE_GLSLV: return "glslv";
    case CG_PROFILE_GLSLF: return "glslf";
    case CG_PROFILE_GLSLG: return "glslg";
    default: return "";
    }
}

CGprofile cgGetProfile(const char* name)
{
    if (!name)
        return CG_PROFILE_UNKNOWN;
    for (CGprofile p : {CG_PROFILE_GLSLV, CG_PROFILE_GLSLF, CG_PROFILE_GLSLG})
        if (std::strcmp(name, cgGetProfileString(p)) == 0)
            return p;
    return CG_PROFILE_UNKNOWN;
}

const char* cgGetLastListing(CGcontext context)
{
    if (!cgValidContext(context))
        return nullptr;
    // The pointer leads into the context's own string and holds until the listing next changes;
    // the next cgMakeProgram() call clears it, so callers that need the text longer must copy it.
    return context->listing.empty() ? nullptr : context->listing.c_str();
}

void cgSetCompilerIncludeString(CGcontext context, const char* name, const char* text)
{
    if (!cgValidContext(context))
        return;
    if (!name || !text) {
        cgSetError(CG_INVALID_POINTER_ERROR);
        return;
    }
    context->includes[name] = text;
    // Text given here counts as the caller's own. Without this erase the resolver would discard it
    // and ask the callback instead, if the name had once come from there.
    context->lookedUp.erase(name);
}

void cgSetCompilerIncludeCallback(CGcontext context, CGIncludeCallbackFunc callback)
{
    if (cgValidContext(context))
        context->includeCallback = callback;
}

void cgSetParameterSettingMode(CGcontext context, CGenum mode)
{
    if (!cgValidContext(context))
        return;
    if (mode != CG_IMMEDIATE_PARAMETER_SETTING && mode != CG_DEFERRED_PARAMETER_SETTING) {
        cgSetError(CG_INVALID_ENUMERANT_ERROR);
        return;
    }
    context->parameterSettingMode = mode;
}

CGenum cgGetParameterSettingMode(CGcontext context)
{
    return cgValidContext(context) ? context->parameterSettingMode : CG_UNKNOWN;
}

void cgSetAutoCompile(CGcontext context, CGenum mode)
{
    if (!cgValidContext(context))
        return;
    if (mode != CG_COMPILE_MANUAL && mode != CG_COMPILE_IMMEDIATE && mode != CG_COMPILE_LAZY) {
        cgSetError(CG_INVALID_ENUMERANT_ERROR);
        return;
    }
    context->autoCompile = mode;
}

// ---- programs

CgPreprocessor::IncludeResolver cgIncludeResolver(CGcontext context)
{
    return [context](const std::string& name) -> std::optional<std::string> {
        auto found = context->includes.find(name);
        // What the callback supplied is asked for again at each compile: the
        // callback may not give the same name to every caller.
        if (found != context->includes.end() && context->includeCallback && context->lookedUp.count(name)) {
            // Erasing makes the search below start over: a name supplied by the callback in one
            // compile is dropped here in the next and requested anew. The iterator is dead after
            // the erase, so it is reset.
            context->includes.erase(found);
            found = context->includes.end();
        }
        if (found == context->includes.end() && context->includeCallback) {
            // The callback's result isn't used; the text has to reach the map through
            // cgSetCompilerIncludeString() with this name, so the map is searched again
            // afterwards. That call clears the name from lookedUp, which is why the mark is set
            // only after the callback has run.
            context->includeCallback(context, name.c_str());
            found = context->includes.find(name);
            if (found != context->includes.end())
                context->lookedUp.insert(name);
        }
        if (found == context->includes.end())
            return std::nullopt;
        return found->second;
    };
}

void cgMakeParameters(CgProgramObject& program)
{
    for (const UniformInfo& u : program.translation.uniforms) {
        auto p = std::make_unique<CgParameterObject>();
        // List and index let cgGetNextParameter() step from a parameter to its neighbour. The list
        // lives inside the program, so the program object must stay at its address.
        p->list = &program.parameters;
        p->index = program.parameters.size();
        p->program = &program;
        p->name = u.name;
        p->glslName = u.glslName;
        p->semantic = u.semantic;
        p->type = u.type;
        p->textureUnit = u.textureUnit;
        // Numeric uniforms start as zeros, one float per component and element: an array of three
        // float4 has 4 * 3 = 12. An array size below 1 counts as one element. Other types keep an
        // empty list, which numeric() later tests for.
        if (u.type.isNumeric())
            p->values.assign(static_cast<size_t>(u.type.components() * std::max(1, u.type.arraySize)), 0.0f);
        // Defaults are taken only if they fill the parameter exactly. For a sampler without
        // defaults both lists are empty and so equal in size, which is why assigned also asks that
        // defaults exist.
        if (u.defaults.size() == p->values.size()) {
            p->values = u.defaults;
            p->assigned = !u.defaults.empty();
        }
        liveObjects().insert(p.get());
        program.parameters.push_back(std::move(p));
    }
}

CGprogram cgMakeProgram(CGcontext context, const std::string& text, CGprofile profile, const std::string& entry)
{
    // Cleared first, so that after this call the listing holds the fault of this compile or
    // nothing.
    context->listing.clear();
    if (profile != CG_PROFILE_GLSLV && profile != CG_PROFILE_GLSLF) {
        cgSetError(CG_INVALID_PROFILE_ERROR);
        return nullptr;
    }
    auto program = std::make_unique<CgProgramObject>();
    // Texts that includes resolve to are recorded in the program, so that
    // cgTranslateWithShadowSamplers() can translate again without the context's callback. The
    // reference holds because the program is on the heap, and emplace keeps the first text when a
    // name comes twice.
    CgTranslator translator([resolve = cgIncludeResolver(context),
                             &included = program->included](const std::string& name) -> std::optional<std::string> {
        std::optional<std::string> text = resolve(name);
        if (text)
            included.emplace(name, *text);
        return text;
    });
    try {
        program->translation = translator.translate(text, entry, stageOf(profile));
    } catch (const CgCompileError& error) {
        // The half-made program isn't in the live set yet, so the unique_ptr can free it with no
        // further cleanup.
        context->listing = translator.listingLine(error);
        cgSetError(CG_COMPILER_ERROR);
        return nullptr;
    }
    program->context = context;
    program->profile = profile;
    program->source = text;
    program->entry = entry;
    cgMakeParameters(*program);
    CGprogram handle = program.release();
    liveObjects().insert(handle);
    context->programs.push_back(handle);
    return handle;
}

// Repeats the translation with the given samplers, changing neither the program's stored
// translation nor its parameters. On a compile fault it fills the listing, leaves glsl as it was
// and returns false without setting an error, so the caller must act on the result.
bool cgTranslateWithShadowSamplers(CgProgramObject& program, const std::set<std::string>& samplers,
                                   std::string& glsl)
{
    CgTranslator translator([&included = program.included](const std::string& name) -> std::optional<std::string> {
        auto found = included.find(name);
        if (found == included.end())
            return std::nullopt;
        return found->second;
    });
    try {
        glsl = translator.translate(program.source, program.entry, stageOf(program.profile), samplers).glsl;
    } catch (const CgCompileError& error) {
        program.context->listing = translator.listingLine(error);
        return false;
    }
    return true;
}

CGprogram cgCreateProgram(CGcontext context, CGenum kind, const char* text, CGprofile profile, const char* entry,
                          const char** args)
{
    if (!cgValidContext(context))
        return nullptr;
    if (!text) {
        cgSetError(CG_INVALID_POINTER_ERROR);
        return nullptr;
    }
    if (kind == CG_OBJECT) {
        context->listing = "(0) : error: precompiled programs are not supported\n";
        cgSetError(CG_COMPILER_ERROR);
        return nullptr;
    }
    if (kind != CG_SOURCE) {
        cgSetError(CG_INVALID_ENUMERANT_ERROR);
        return nullptr;
    }
    if (args && args[0]) {
        context->listing = std::string("(0) : error: compiler option '") + args[0] + "' is not supported\n";
        cgSetError(CG_COMPILER_ERROR);
        return nullptr;
    }
    return cgMakeProgram(context, text, profile, entry ? entry : "main");
}

void cgCompileProgram(CGprogram program)
{
    // Programs are translated when they are made; there is nothing left to do.
    cgValidProgram(program);
}

CGbool cgIsProgramCompiled(CGprogram program)
{
    // cgMakeProgram() hands out a handle only once translation has succeeded, so being valid means
    // being compiled.
    return cgValidProgram(program) ? CG_TRUE : CG_FALSE;
}

void cgDestroyProgram(CGprogram program)
{
    if (!cgValidProgram(program))
        return;
    // The hook runs first, while the program, its parameters and its handle are all still valid.
    if (cgBindingHooks().programDestroyed)
        cgBindingHooks().programDestroyed(program);
    auto& list = program->context->programs;
    list.erase(std::remove(list.begin(), list.end(), program), list.end());
    if (program->effect) {
        auto& owned = program->effect->programs;
        owned.erase(std::remove(owned.begin(), owned.end(), program), owned.end());
    }
    forgetParameters(program->parameters);
    liveObjects().erase(program);
    delete program;
}

CGprofile cgGetProgramProfile(CGprogram program)
{
    return cgValidProgram(program) ? program->profile : CG_PROFILE_UNKNOWN;
}

const char* cgGetProgramString(CGprogram program, CGenum name)
{
    if (!cgValidProgram(program))
        return nullptr;
    switch (name) {
    case CG_PROGRAM_SOURCE: return program->source.c_str();
    case CG_PROGRAM_ENTRY: return program->entry.c_str();
    case CG_COMPILED_PROGRAM: return program->translation.glsl.c_str();
    case CG_PROGRAM_PROFILE: return cgGetProfileString(program->profile);
    default:
        cgSetError(CG_INVALID_ENUMERANT_ERROR);
        return nullptr;
    }
}

// ---- parameters

CGparameter cgGetNamedParameter(CGprogram program, const char* name)
{
    if (!cgValidProgram(program) || !name)
        return nullptr;
    // The first match wins, and a name that isn't there gives null without an error, so callers
    // can probe for optional parameters.
    for (auto& p : program->parameters)
        if (p->name == name)
            return p.get();
    return nullptr;
}

CGparameter cgGetFirstParameter(CGprogram program, CGenum space)
{
    if (!cgValidProgram(program))
        return nullptr;
    if (space != CG_PROGRAM && space != CG_GLOBAL) {
        cgSetError(CG_INVALID_ENUMERANT_ERROR);
        return nullptr;
    }
    return program->parameters.empty() ? nullptr : program->parameters.front().get();
}

CGparameter cgGetNextParameter(CGparameter parameter)
{
    if (!cgValidParameter(parameter))
        return nullptr;
    size_t next = parameter->index + 1;
    return next < parameter->list->size() ? (*parameter->list)[next].get() : nullptr;
}

const char* cgGetParameterName(CGparameter parameter)
{
    return cgValidParameter(parameter) ? parameter->name.c_str() : nullptr;
}

const char* cgGetParameterSemantic(CGparameter parameter)
{
    return cgValidParameter(parameter) ? parameter->semantic.c_str() : nullptr;
}

CGtype cgGetParameterType(CGparameter parameter)
{
    if (!cgValidParameter(parameter))
        return CG_UNKNOWN_TYPE;
    const Type& t = parameter->type;
    if (t.isArray())
        return CG_ARRAY;
    switch (t.base) {
    case BASE_SAMPLER: return CG_SAMPLER;
    case BASE_SAMPLER1D: return CG_SAMPLER1D;
    case BASE_SAMPLER2D: return CG_SAMPLER2D;
    case BASE_SAMPLER3D: return CG_SAMPLER3D;
    case BASE_SAMPLERCUBE: return CG_SAMPLERCUBE;
    case BASE_TEXTURE: return CG_TEXTURE;
    case BASE_STRING: return CG_STRING;
    case BASE_STRUCT: return CG_STRUCT;
    case BASE_VOID: return CG_UNKNOWN_TYPE;
    // Relies on the constants for sizes 1 to 4 being consecutive: int3 gives CG_INT + 2.
    case BASE_INT: return CG_INT + t.size - 1;
    case BASE_BOOL: return CG_BOOL + t.size - 1;
    case BASE_FLOAT:
        // Matrix constants have to run row by row from 2x2 to 4x4: float3x4 gives (3 - 2) * 3 + (4
        // - 2) = 5 steps past CG_FLOAT2x2. Rows and columns must therefore be 2 to 4.
        if (t.isMatrix())
            return CG_FLOAT2x2 + (t.rows - 2) * 3 + (t.cols - 2);
        return CG_FLOAT + t.size - 1;
    }
    return CG_UNKNOWN_TYPE;
}

CGparameterclass cgGetParameterClass(CGparameter parameter)
{
    if (!cgValidParameter(parameter))
        return CG_PARAMETERCLASS_UNKNOWN;
    const Type& t = parameter->type;
    if (t.isArray())
        return CG_PARAMETERCLASS_ARRAY;
    if (t.isSampler())
        return CG_PARAMETERCLASS_SAMPLER;
    if (t.base == BASE_TEXTURE || t.base == BASE_STRING)
        return CG_PARAMETERCLASS_OBJECT;
    if (t.base == BASE_STRUCT)
        return CG_PARAMETERCLASS_STRUCT;
    if (t.isMatrix())
        return CG_PARAMETERCLASS_MATRIX;
    return t.isVector() ? CG_PARAMETERCLASS_VECTOR : CG_PARAMETERCLASS_SCALAR;
}

int cgGetArraySize(CGparameter parameter, int dimension)
{
    if (!cgValidParameter(parameter))
        return 0;
    return dimension == 0 ? parameter->type.arraySize : 0;
}

namespace {

bool numeric(CGparameter parameter)
{
    if (!cgValidParameter(parameter))
        return false;
    // An empty list marks a parameter without float storage, such as a sampler, which these calls
    // can't set or read.
    if (parameter->values.empty()) {
        cgSetError(CG_INVALID_PARAMETER_ERROR);
        return false;
    }
    return true;
}

void changed(CGparameter parameter)
{
    parameter->assigned = true;
    // The hook comes after the values are in place, so it sees the new ones.
    if (cgBindingHooks().parameterChanged)
        cgBindingHooks().parameterChanged(parameter);
}

void setValues(CGparameter parameter, const float* values, size_t count)
{
    if (!numeric(parameter))
        return;
    if (!values) {
        cgSetError(CG_INVALID_POINTER_ERROR);
        return;
    }
    // Extra values are dropped and missing ones keep their old content: four floats set on a
    // float2 use the first two, and one float set on a float4 changes x alone.
    count = std::min(count, parameter->values.size());
    std::copy(values, values + count, parameter->values.begin());
    changed(parameter);
}

} // namespace

void cgSetParameter1f(CGparameter parameter, float x)
{
    setValues(parameter, &x, 1);
}

void cgSetParameter1i(CGparameter parameter, int x)
{
    float value = static_cast<float>(x);
    setValues(parameter, &value, 1);
}

void cgSetParameter4f(CGparameter parameter, float x, float y, float z, float w)
{
    const float values[] = {x, y, z, w};
    setValues(parameter, values, 4);
}

void cgSetParameter4fv(CGparameter parameter, const float* values)
{
    setValues(parameter, values, 4);
}

int cgGetParameterValuefr(CGparameter parameter, int count, float* values)
{
    if (!numeric(parameter) || !values || count <= 0)
        return 0;
    // count was found positive above; a negative one would turn into a huge size_t in the cast.
    size_t n = std::min(static_cast<size_t>(count), parameter->values.size());
    std::copy(parameter->values.begin(), parameter->values.begin() + static_cast<long>(n), values);
    return static_cast<int>(n);
}

} // namespace quarn::cg
