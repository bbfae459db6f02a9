#pragma once

// The Cg runtime of this engine: contexts, programs, parameters and effects
// with the call shapes the engine's Cg back end uses, over the GLSL front end
// in cgtranslator.h. The values of the constants are this runtime's own.
//
// Programs are compiled when they are created (the compile mode is kept but
// changes nothing); precompiled programs (CG_OBJECT) are refused. Handles are
// checked: a handle that is not alive sets an error instead of crashing.
// Struct parameters are reached through their members ("light.color").

namespace quarn::cg {

struct CgContextObject;
struct CgProgramObject;
struct CgParameterObject;
struct CgEffectObject;
struct CgTechniqueObject;
struct CgPassObject;
struct CgStateAssignmentObject;
struct CgAnnotationObject;

using CGcontext = CgContextObject*;
using CGprogram = CgProgramObject*;
using CGparameter = CgParameterObject*;
using CGeffect = CgEffectObject*;
using CGtechnique = CgTechniqueObject*;
using CGpass = CgPassObject*;
using CGstateassignment = CgStateAssignmentObject*;
using CGannotation = CgAnnotationObject*;
using CGerror = int;
using CGprofile = int;
using CGenum = int;
using CGtype = int;
using CGparameterclass = int;
using CGGLenum = int;
using CGbool = int;
using CGIncludeCallbackFunc = void (*)(CGcontext context, const char* name);

const CGbool CG_FALSE = 0;
const CGbool CG_TRUE = 1;

// Errors
const CGerror CG_NO_ERROR = 0;
const CGerror CG_COMPILER_ERROR = 1;
const CGerror CG_INVALID_PARAMETER_ERROR = 2;
const CGerror CG_INVALID_PROFILE_ERROR = 3;
const CGerror CG_PROGRAM_LOAD_ERROR = 4;
const CGerror CG_PROGRAM_BIND_ERROR = 5;
const CGerror CG_PROGRAM_NOT_LOADED_ERROR = 6;
const CGerror CG_INVALID_VALUE_TYPE_ERROR = 8;
const CGerror CG_NOT_MATRIX_PARAM_ERROR = 9;
const CGerror CG_INVALID_ENUMERANT_ERROR = 10;
const CGerror CG_INVALID_CONTEXT_HANDLE_ERROR = 16;
const CGerror CG_INVALID_PROGRAM_HANDLE_ERROR = 17;
const CGerror CG_INVALID_PARAM_HANDLE_ERROR = 18;
const CGerror CG_ARRAY_SIZE_MISMATCH_ERROR = 30;
const CGerror CG_INVALID_EFFECT_HANDLE_ERROR = 40;
const CGerror CG_INVALID_STATE_ASSIGNMENT_HANDLE_ERROR = 41;
const CGerror CG_INVALID_POINTER_ERROR = 42;

// Enumerants
const CGenum CG_UNKNOWN = 4096;
const CGenum CG_PROGRAM_SOURCE = 4106;
const CGenum CG_PROGRAM_ENTRY = 4107;
const CGenum CG_COMPILED_PROGRAM = 4108;
const CGenum CG_PROGRAM_PROFILE = 4109;
const CGenum CG_GLOBAL = 4110;
const CGenum CG_PROGRAM = 4111;
const CGenum CG_SOURCE = 4112;
const CGenum CG_OBJECT = 4113;
const CGenum CG_COMPILE_MANUAL = 4114;
const CGenum CG_COMPILE_IMMEDIATE = 4115;
const CGenum CG_COMPILE_LAZY = 4116;
const CGenum CG_VERSION = 4119;
const CGenum CG_IMMEDIATE_PARAMETER_SETTING = 4132;
const CGenum CG_DEFERRED_PARAMETER_SETTING = 4133;

// Profiles: programs run as GLSL.
const CGprofile CG_PROFILE_UNKNOWN = 6145;
const CGprofile CG_PROFILE_GLSLV = 7007;
const CGprofile CG_PROFILE_GLSLF = 7008;
const CGprofile CG_PROFILE_GLSLG = 7016;

// Program classes of the OpenGL binding.
const CGGLenum CG_GL_VERTEX = 8;
const CGGLenum CG_GL_FRAGMENT = 9;
const CGGLenum CG_GL_GEOMETRY = 10;

// Parameter classes
const CGparameterclass CG_PARAMETERCLASS_UNKNOWN = 0;
const CGparameterclass CG_PARAMETERCLASS_SCALAR = 1;
const CGparameterclass CG_PARAMETERCLASS_VECTOR = 2;
const CGparameterclass CG_PARAMETERCLASS_MATRIX = 3;
const CGparameterclass CG_PARAMETERCLASS_STRUCT = 4;
const CGparameterclass CG_PARAMETERCLASS_ARRAY = 5;
const CGparameterclass CG_PARAMETERCLASS_SAMPLER = 6;
const CGparameterclass CG_PARAMETERCLASS_OBJECT = 7;

// Types: the numeric ones are CG_FLOAT, CG_INT, CG_BOOL plus a code for the
// shape (CG_FLOAT + 3 is float4, CG_FLOAT4x4 the 4x4 matrix).
const CGtype CG_UNKNOWN_TYPE = 0;
const CGtype CG_STRUCT = 1;
const CGtype CG_ARRAY = 2;
const CGtype CG_STRING = 1135;
const CGtype CG_TEXTURE = 1137;
const CGtype CG_SAMPLER = 1064;
const CGtype CG_SAMPLER1D = 1065;
const CGtype CG_SAMPLER2D = 1066;
const CGtype CG_SAMPLER3D = 1067;
const CGtype CG_SAMPLERCUBE = 1069;
const CGtype CG_FLOAT = 1045;
const CGtype CG_FLOAT2 = 1046;
const CGtype CG_FLOAT3 = 1047;
const CGtype CG_FLOAT4 = 1048;
const CGtype CG_FLOAT2x2 = 1053;  // CG_FLOAT2x2 + (rows - 2) * 3 + (cols - 2)
const CGtype CG_FLOAT3x3 = 1057;
const CGtype CG_FLOAT4x4 = 1061;
const CGtype CG_INT = 1093;
const CGtype CG_BOOL = 1114;

// ---- context, errors, listings
CGcontext cgCreateContext();
void cgDestroyContext(CGcontext context);
CGbool cgIsContext(CGcontext context);
// The error of the last failing call, cleared by reading it.
CGerror cgGetError();
const char* cgGetErrorString(CGerror error);
// CG_VERSION gives "3.1" followed by this runtime's name.
const char* cgGetString(CGenum name);
const char* cgGetProfileString(CGprofile profile);
CGprofile cgGetProfile(const char* name);
// The messages of the context's last compilation; null when there were none.
const char* cgGetLastListing(CGcontext context);
void cgSetCompilerIncludeString(CGcontext context, const char* name, const char* text);
void cgSetCompilerIncludeCallback(CGcontext context, CGIncludeCallbackFunc callback);
void cgSetParameterSettingMode(CGcontext context, CGenum mode);
CGenum cgGetParameterSettingMode(CGcontext context);
void cgSetAutoCompile(CGcontext context, CGenum mode);

// ---- programs
CGprogram cgCreateProgram(CGcontext context, CGenum kind, const char* text, CGprofile profile, const char* entry,
                          const char** args);
void cgCompileProgram(CGprogram program);
CGbool cgIsProgramCompiled(CGprogram program);
void cgDestroyProgram(CGprogram program);
CGprofile cgGetProgramProfile(CGprogram program);
const char* cgGetProgramString(CGprogram program, CGenum name);

// ---- parameters
CGparameter cgGetNamedParameter(CGprogram program, const char* name);
CGparameter cgGetFirstParameter(CGprogram program, CGenum space);
CGparameter cgGetNextParameter(CGparameter parameter);
const char* cgGetParameterName(CGparameter parameter);
const char* cgGetParameterSemantic(CGparameter parameter);
CGtype cgGetParameterType(CGparameter parameter);
CGparameterclass cgGetParameterClass(CGparameter parameter);
int cgGetArraySize(CGparameter parameter, int dimension);
void cgSetParameter1f(CGparameter parameter, float x);
void cgSetParameter1i(CGparameter parameter, int x);
void cgSetParameter4f(CGparameter parameter, float x, float y, float z, float w);
void cgSetParameter4fv(CGparameter parameter, const float* values);
// Writes up to count values of the parameter (row by row for matrices,
// element by element for arrays); returns how many were written.
int cgGetParameterValuefr(CGparameter parameter, int count, float* values);

// ---- effects
CGeffect cgCreateEffect(CGcontext context, const char* text, const char** args);
void cgDestroyEffect(CGeffect effect);
CGbool cgIsEffect(CGeffect effect);
CGannotation cgGetFirstEffectAnnotation(CGeffect effect);
CGannotation cgGetNextAnnotation(CGannotation annotation);
CGparameter cgGetFirstEffectParameter(CGeffect effect);
CGparameter cgGetNamedEffectParameter(CGeffect effect, const char* name);
CGtechnique cgGetFirstTechnique(CGeffect effect);
CGtechnique cgGetNextTechnique(CGtechnique technique);
const char* cgGetTechniqueName(CGtechnique technique);
CGpass cgGetFirstPass(CGtechnique technique);
CGpass cgGetNextPass(CGpass pass);
const char* cgGetPassName(CGpass pass);
CGstateassignment cgGetNamedStateAssignment(CGpass pass, const char* name);
CGprogram cgGetProgramStateAssignmentValue(CGstateassignment assignment);
const int* cgGetIntStateAssignmentValues(CGstateassignment assignment, int* count);
CGstateassignment cgGetNamedSamplerStateAssignment(CGparameter parameter, const char* name);
CGparameter cgGetTextureStateAssignmentValue(CGstateassignment assignment);
CGannotation cgGetNamedParameterAnnotation(CGparameter parameter, const char* name);
CGannotation cgGetFirstParameterAnnotation(CGparameter parameter);
const char* cgGetAnnotationName(CGannotation annotation);
CGtype cgGetAnnotationType(CGannotation annotation);
const char* cgGetStringAnnotationValue(CGannotation annotation);

// ---- the OpenGL binding (cgglbinding.cpp); these need a current context
void cgGLSetDebugMode(CGbool debug);
CGprofile cgGLGetLatestProfile(CGGLenum programClass);
CGbool cgGLIsProfileSupported(CGprofile profile);
void cgGLSetOptimalOptions(CGprofile profile);
void cgGLLoadProgram(CGprogram program);
CGbool cgGLIsProgramLoaded(CGprogram program);
void cgGLEnableProfile(CGprofile profile);
void cgGLDisableProfile(CGprofile profile);
void cgGLBindProgram(CGprogram program);
void cgGLUnbindProgram(CGprofile profile);
void cgGLSetMatrixParameterfc(CGparameter parameter, const float* values);
void cgGLSetMatrixParameterfr(CGparameter parameter, const float* values);
void cgGLSetParameterArray1f(CGparameter parameter, long offset, long count, const float* values);
void cgGLSetParameterArray4f(CGparameter parameter, long offset, long count, const float* values);
void cgGLSetMatrixParameterArrayfc(CGparameter parameter, long offset, long count, const float* values);
void cgGLSetTextureParameter(CGparameter parameter, unsigned texture);
unsigned cgGLGetTextureParameter(CGparameter parameter);
// Binds the parameter's texture to its unit; a sampler without a texture is
// skipped with a warning.
void cgGLEnableTextureParameter(CGparameter parameter);
int cgGLGetTextureUnit(CGparameter parameter);
void cgGLRegisterStates(CGcontext context);
// The GLSL program object in use for the bound programs, 0 when none.
unsigned cgGLGetActiveProgramObject();

} // namespace quarn::cg
