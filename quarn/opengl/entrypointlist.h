#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include "quarn/opengl/x11/glxtypes.h"

namespace quarn::opengl {

// The window-system entry points, typed without Xlib's header.
using GLXAllocateMemoryProc = void* (*)(GLsizei size, GLfloat readFrequency, GLfloat writeFrequency,
                                        GLfloat priority);
using GLXFreeMemoryProc = void (*)(void* pointer);
using GLXGetGPUIDsProc = unsigned (*)(unsigned maxCount, unsigned* ids);
using GLXGetGPUInfoProc = int (*)(unsigned id, int property, GLenum dataType, unsigned size, void* data);
using GLXCreateContextAttribsProc = x11::ContextHandle (*)(x11::XDisplay* display, x11::FBConfigHandle config,
                                                           x11::ContextHandle shareContext, int direct,
                                                           const int* attributes);
using GLXSwapIntervalProc = void (*)(x11::XDisplay* display, x11::XResource drawable, int interval);

} // namespace quarn::opengl

// Every entry point beyond OpenGL 1.1 that the back end calls, in loading
// order, with what the driver must offer for the name to be trusted: an OpenGL
// version ("3.0") or any of "|"-separated extensions. X(type, name, requirement).
#define QUARN_OPENGL_ENTRY_POINTS(X)                                                                         \
    X(PFNGLGETSTRINGIPROC, glGetStringi, "3.0")                                                              \
    X(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB, "GL_ARB_multitexture")                                  \
    X(PFNGLCLIENTACTIVETEXTUREARBPROC, glClientActiveTextureARB, "GL_ARB_multitexture")                      \
    X(PFNGLTEXIMAGE3DEXTPROC, glTexImage3DEXT, "GL_EXT_texture3D")                                           \
    X(PFNGLTEXSUBIMAGE3DEXTPROC, glTexSubImage3DEXT, "GL_EXT_texture3D")                                     \
    X(PFNGLCOLORTABLEEXTPROC, glColorTableEXT, "GL_EXT_paletted_texture")                                    \
    X(PFNGLLOCKARRAYSEXTPROC, glLockArraysEXT, "GL_EXT_compiled_vertex_array")                               \
    X(PFNGLUNLOCKARRAYSEXTPROC, glUnlockArraysEXT, "GL_EXT_compiled_vertex_array")                           \
    X(PFNGLBINDBUFFERARBPROC, glBindBufferARB, "GL_ARB_vertex_buffer_object")                                \
    X(PFNGLDELETEBUFFERSARBPROC, glDeleteBuffersARB, "GL_ARB_vertex_buffer_object")                          \
    X(PFNGLGENBUFFERSARBPROC, glGenBuffersARB, "GL_ARB_vertex_buffer_object")                                \
    X(PFNGLISBUFFERARBPROC, glIsBufferARB, "GL_ARB_vertex_buffer_object")                                    \
    X(PFNGLBUFFERDATAARBPROC, glBufferDataARB, "GL_ARB_vertex_buffer_object")                                \
    X(PFNGLBUFFERSUBDATAARBPROC, glBufferSubDataARB, "GL_ARB_vertex_buffer_object")                          \
    X(PFNGLGETBUFFERSUBDATAARBPROC, glGetBufferSubDataARB, "GL_ARB_vertex_buffer_object")                    \
    X(PFNGLMAPBUFFERARBPROC, glMapBufferARB, "GL_ARB_vertex_buffer_object")                                  \
    X(PFNGLUNMAPBUFFERARBPROC, glUnmapBufferARB, "GL_ARB_vertex_buffer_object")                              \
    X(PFNGLGETBUFFERPARAMETERIVARBPROC, glGetBufferParameterivARB, "GL_ARB_vertex_buffer_object")            \
    X(PFNGLGETBUFFERPOINTERVARBPROC, glGetBufferPointervARB, "GL_ARB_vertex_buffer_object")                  \
    X(PFNGLISRENDERBUFFEREXTPROC, glIsRenderbufferEXT, "GL_EXT_framebuffer_object")                          \
    X(PFNGLBINDRENDERBUFFEREXTPROC, glBindRenderbufferEXT, "GL_EXT_framebuffer_object")                      \
    X(PFNGLDELETERENDERBUFFERSEXTPROC, glDeleteRenderbuffersEXT, "GL_EXT_framebuffer_object")                \
    X(PFNGLGENRENDERBUFFERSEXTPROC, glGenRenderbuffersEXT, "GL_EXT_framebuffer_object")                      \
    X(PFNGLRENDERBUFFERSTORAGEEXTPROC, glRenderbufferStorageEXT, "GL_EXT_framebuffer_object")                \
    X(PFNGLGETRENDERBUFFERPARAMETERIVEXTPROC, glGetRenderbufferParameterivEXT, "GL_EXT_framebuffer_object")  \
    X(PFNGLISFRAMEBUFFEREXTPROC, glIsFramebufferEXT, "GL_EXT_framebuffer_object")                            \
    X(PFNGLBINDFRAMEBUFFEREXTPROC, glBindFramebufferEXT, "GL_EXT_framebuffer_object")                        \
    X(PFNGLDELETEFRAMEBUFFERSEXTPROC, glDeleteFramebuffersEXT, "GL_EXT_framebuffer_object")                  \
    X(PFNGLGENFRAMEBUFFERSEXTPROC, glGenFramebuffersEXT, "GL_EXT_framebuffer_object")                        \
    X(PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC, glCheckFramebufferStatusEXT, "GL_EXT_framebuffer_object")          \
    X(PFNGLFRAMEBUFFERTEXTURE1DEXTPROC, glFramebufferTexture1DEXT, "GL_EXT_framebuffer_object")              \
    X(PFNGLFRAMEBUFFERTEXTURE2DEXTPROC, glFramebufferTexture2DEXT, "GL_EXT_framebuffer_object")              \
    X(PFNGLFRAMEBUFFERTEXTURE3DEXTPROC, glFramebufferTexture3DEXT, "GL_EXT_framebuffer_object")              \
    X(PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC, glFramebufferRenderbufferEXT, "GL_EXT_framebuffer_object")        \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVEXTPROC, glGetFramebufferAttachmentParameterivEXT,             \
      "GL_EXT_framebuffer_object")                                                                           \
    X(PFNGLGENERATEMIPMAPEXTPROC, glGenerateMipmapEXT, "GL_EXT_framebuffer_object")                          \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC, glRenderbufferStorageMultisampleEXT,                       \
      "GL_EXT_framebuffer_multisample")                                                                      \
    X(PFNGLDRAWBUFFERSARBPROC, glDrawBuffersARB, "GL_ARB_draw_buffers")                                      \
    X(PFNGLGENPROGRAMSARBPROC, glGenProgramsARB, "GL_ARB_vertex_program|GL_ARB_fragment_program")            \
    X(PFNGLDELETEPROGRAMSARBPROC, glDeleteProgramsARB, "GL_ARB_vertex_program|GL_ARB_fragment_program")      \
    X(PFNGLBINDPROGRAMARBPROC, glBindProgramARB, "GL_ARB_vertex_program|GL_ARB_fragment_program")            \
    X(PFNGLPROGRAMSTRINGARBPROC, glProgramStringARB, "GL_ARB_vertex_program|GL_ARB_fragment_program")        \
    X(PFNGLPROGRAMENVPARAMETER4FARBPROC, glProgramEnvParameter4fARB,                                         \
      "GL_ARB_vertex_program|GL_ARB_fragment_program")                                                       \
    X(PFNGLPROGRAMENVPARAMETER4FVARBPROC, glProgramEnvParameter4fvARB,                                       \
      "GL_ARB_vertex_program|GL_ARB_fragment_program")                                                       \
    X(PFNGLPROGRAMLOCALPARAMETER4FARBPROC, glProgramLocalParameter4fARB,                                     \
      "GL_ARB_vertex_program|GL_ARB_fragment_program")                                                       \
    X(PFNGLPROGRAMLOCALPARAMETER4FVARBPROC, glProgramLocalParameter4fvARB,                                   \
      "GL_ARB_vertex_program|GL_ARB_fragment_program")                                                       \
    X(PFNGLCREATEPROGRAMOBJECTARBPROC, glCreateProgramObjectARB, "GL_ARB_shader_objects")                    \
    X(PFNGLCREATESHADEROBJECTARBPROC, glCreateShaderObjectARB, "GL_ARB_shader_objects")                      \
    X(PFNGLDELETEOBJECTARBPROC, glDeleteObjectARB, "GL_ARB_shader_objects")                                  \
    X(PFNGLDETACHOBJECTARBPROC, glDetachObjectARB, "GL_ARB_shader_objects")                                  \
    X(PFNGLATTACHOBJECTARBPROC, glAttachObjectARB, "GL_ARB_shader_objects")                                  \
    X(PFNGLSHADERSOURCEARBPROC, glShaderSourceARB, "GL_ARB_shader_objects")                                  \
    X(PFNGLCOMPILESHADERARBPROC, glCompileShaderARB, "GL_ARB_shader_objects")                                \
    X(PFNGLLINKPROGRAMARBPROC, glLinkProgramARB, "GL_ARB_shader_objects")                                    \
    X(PFNGLGETINFOLOGARBPROC, glGetInfoLogARB, "GL_ARB_shader_objects")                                      \
    X(PFNGLUSEPROGRAMOBJECTARBPROC, glUseProgramObjectARB, "GL_ARB_shader_objects")                          \
    X(PFNGLGETOBJECTPARAMETERIVARBPROC, glGetObjectParameterivARB, "GL_ARB_shader_objects")                  \
    X(PFNGLGETOBJECTPARAMETERFVARBPROC, glGetObjectParameterfvARB, "GL_ARB_shader_objects")                  \
    X(PFNGLGETUNIFORMLOCATIONARBPROC, glGetUniformLocationARB, "GL_ARB_shader_objects")                      \
    X(PFNGLGETACTIVEUNIFORMARBPROC, glGetActiveUniformARB, "GL_ARB_shader_objects")                          \
    X(PFNGLGETATTRIBLOCATIONARBPROC, glGetAttribLocationARB, "GL_ARB_vertex_shader")                         \
    X(PFNGLBINDATTRIBLOCATIONARBPROC, glBindAttribLocationARB, "GL_ARB_vertex_shader")                       \
    X(PFNGLUNIFORM1FARBPROC, glUniform1fARB, "GL_ARB_shader_objects")                                        \
    X(PFNGLUNIFORM2FARBPROC, glUniform2fARB, "GL_ARB_shader_objects")                                        \
    X(PFNGLUNIFORM3FARBPROC, glUniform3fARB, "GL_ARB_shader_objects")                                        \
    X(PFNGLUNIFORM4FARBPROC, glUniform4fARB, "GL_ARB_shader_objects")                                        \
    X(PFNGLUNIFORM1IARBPROC, glUniform1iARB, "GL_ARB_shader_objects")                                        \
    X(PFNGLUNIFORM2IARBPROC, glUniform2iARB, "GL_ARB_shader_objects")                                        \
    X(PFNGLUNIFORM3IARBPROC, glUniform3iARB, "GL_ARB_shader_objects")                                        \
    X(PFNGLUNIFORM4IARBPROC, glUniform4iARB, "GL_ARB_shader_objects")                                        \
    X(PFNGLUNIFORM1FVARBPROC, glUniform1fvARB, "GL_ARB_shader_objects")                                      \
    X(PFNGLUNIFORM2FVARBPROC, glUniform2fvARB, "GL_ARB_shader_objects")                                      \
    X(PFNGLUNIFORM3FVARBPROC, glUniform3fvARB, "GL_ARB_shader_objects")                                      \
    X(PFNGLUNIFORM4FVARBPROC, glUniform4fvARB, "GL_ARB_shader_objects")                                      \
    X(PFNGLUNIFORM1IVARBPROC, glUniform1ivARB, "GL_ARB_shader_objects")                                      \
    X(PFNGLUNIFORM2IVARBPROC, glUniform2ivARB, "GL_ARB_shader_objects")                                      \
    X(PFNGLUNIFORM3IVARBPROC, glUniform3ivARB, "GL_ARB_shader_objects")                                      \
    X(PFNGLUNIFORM4IVARBPROC, glUniform4ivARB, "GL_ARB_shader_objects")                                      \
    X(PFNGLUNIFORMMATRIX2FVARBPROC, glUniformMatrix2fvARB, "GL_ARB_shader_objects")                          \
    X(PFNGLUNIFORMMATRIX3FVARBPROC, glUniformMatrix3fvARB, "GL_ARB_shader_objects")                          \
    X(PFNGLUNIFORMMATRIX4FVARBPROC, glUniformMatrix4fvARB, "GL_ARB_shader_objects")                          \
    X(PFNGLVERTEXATTRIB4FVARBPROC, glVertexAttrib4fvARB, "GL_ARB_vertex_program|GL_ARB_vertex_shader")       \
    X(PFNGLVERTEXATTRIB3FVARBPROC, glVertexAttrib3fvARB, "GL_ARB_vertex_program|GL_ARB_vertex_shader")       \
    X(PFNGLVERTEXATTRIB2FVARBPROC, glVertexAttrib2fvARB, "GL_ARB_vertex_program|GL_ARB_vertex_shader")       \
    X(PFNGLVERTEXATTRIB1FVARBPROC, glVertexAttrib1fvARB, "GL_ARB_vertex_program|GL_ARB_vertex_shader")       \
    X(PFNGLVERTEXATTRIB4FARBPROC, glVertexAttrib4fARB, "GL_ARB_vertex_program|GL_ARB_vertex_shader")         \
    X(PFNGLVERTEXATTRIB3FARBPROC, glVertexAttrib3fARB, "GL_ARB_vertex_program|GL_ARB_vertex_shader")         \
    X(PFNGLVERTEXATTRIB2FARBPROC, glVertexAttrib2fARB, "GL_ARB_vertex_program|GL_ARB_vertex_shader")         \
    X(PFNGLVERTEXATTRIB1FARBPROC, glVertexAttrib1fARB, "GL_ARB_vertex_program|GL_ARB_vertex_shader")         \
    X(PFNGLVERTEXATTRIBPOINTERARBPROC, glVertexAttribPointerARB,                                             \
      "GL_ARB_vertex_program|GL_ARB_vertex_shader")                                                          \
    X(PFNGLENABLEVERTEXATTRIBARRAYARBPROC, glEnableVertexAttribArrayARB,                                     \
      "GL_ARB_vertex_program|GL_ARB_vertex_shader")                                                          \
    X(PFNGLDISABLEVERTEXATTRIBARRAYARBPROC, glDisableVertexAttribArrayARB,                                   \
      "GL_ARB_vertex_program|GL_ARB_vertex_shader")                                                          \
    X(PFNGLSECONDARYCOLORPOINTEREXTPROC, glSecondaryColorPointerEXT, "GL_EXT_secondary_color")               \
    X(PFNGLFOGCOORDPOINTEREXTPROC, glFogCoordPointerEXT, "GL_EXT_fog_coord")                                 \
    X(PFNGLCOMPRESSEDTEXIMAGE1DARBPROC, glCompressedTexImage1DARB, "GL_ARB_texture_compression")             \
    X(PFNGLCOMPRESSEDTEXIMAGE2DARBPROC, glCompressedTexImage2DARB, "GL_ARB_texture_compression")             \
    X(PFNGLCOMPRESSEDTEXIMAGE3DARBPROC, glCompressedTexImage3DARB, "GL_ARB_texture_compression")             \
    X(PFNGLGETCOMPRESSEDTEXIMAGEARBPROC, glGetCompressedTexImageARB, "GL_ARB_texture_compression")           \
    X(PFNGLVERTEXARRAYRANGENVPROC, glVertexArrayRangeNV, "GL_NV_vertex_array_range")                         \
    X(PFNGLFLUSHVERTEXARRAYRANGENVPROC, glFlushVertexArrayRangeNV, "GL_NV_vertex_array_range")               \
    X(GLXAllocateMemoryProc, glXAllocateMemoryNV, "GL_NV_vertex_array_range")                                \
    X(GLXFreeMemoryProc, glXFreeMemoryNV, "GL_NV_vertex_array_range")                                        \
    X(PFNGLNEWOBJECTBUFFERATIPROC, glNewObjectBufferATI, "GL_ATI_vertex_array_object")                       \
    X(PFNGLISOBJECTBUFFERATIPROC, glIsObjectBufferATI, "GL_ATI_vertex_array_object")                         \
    X(PFNGLUPDATEOBJECTBUFFERATIPROC, glUpdateObjectBufferATI, "GL_ATI_vertex_array_object")                 \
    X(PFNGLGETOBJECTBUFFERFVATIPROC, glGetObjectBufferfvATI, "GL_ATI_vertex_array_object")                   \
    X(PFNGLGETOBJECTBUFFERIVATIPROC, glGetObjectBufferivATI, "GL_ATI_vertex_array_object")                   \
    X(PFNGLFREEOBJECTBUFFERATIPROC, glFreeObjectBufferATI, "GL_ATI_vertex_array_object")                     \
    X(PFNGLARRAYOBJECTATIPROC, glArrayObjectATI, "GL_ATI_vertex_array_object")                               \
    X(PFNGLGETARRAYOBJECTFVATIPROC, glGetArrayObjectfvATI, "GL_ATI_vertex_array_object")                     \
    X(PFNGLGETARRAYOBJECTIVATIPROC, glGetArrayObjectivATI, "GL_ATI_vertex_array_object")                     \
    X(PFNGLVARIANTARRAYOBJECTATIPROC, glVariantArrayObjectATI, "GL_ATI_vertex_array_object")                 \
    X(PFNGLGETVARIANTARRAYOBJECTFVATIPROC, glGetVariantArrayObjectfvATI, "GL_ATI_vertex_array_object")       \
    X(PFNGLGETVARIANTARRAYOBJECTIVATIPROC, glGetVariantArrayObjectivATI, "GL_ATI_vertex_array_object")       \
    X(PFNGLELEMENTPOINTERATIPROC, glElementPointerATI, "GL_ATI_element_array")                               \
    X(PFNGLDRAWELEMENTARRAYATIPROC, glDrawElementArrayATI, "GL_ATI_element_array")                           \
    X(PFNGLDRAWRANGEELEMENTARRAYATIPROC, glDrawRangeElementArrayATI, "GL_ATI_element_array")                 \
    X(PFNGLBLENDCOLOREXTPROC, glBlendColorEXT, "GL_EXT_blend_color|GL_ARB_imaging")                          \
    X(PFNGLBLENDEQUATIONEXTPROC, glBlendEquationEXT, "GL_EXT_blend_minmax|GL_ARB_imaging")                   \
    X(PFNGLPOINTPARAMETERFARBPROC, glPointParameterfARB, "GL_ARB_point_parameters")                          \
    X(PFNGLPOINTPARAMETERFVARBPROC, glPointParameterfvARB, "GL_ARB_point_parameters")                        \
    X(PFNGLPOINTPARAMETERIPROC, glPointParameteri, "1.4")                                                    \
    X(PFNGLGENQUERIESARBPROC, glGenQueriesARB, "GL_ARB_occlusion_query")                                     \
    X(PFNGLDELETEQUERIESARBPROC, glDeleteQueriesARB, "GL_ARB_occlusion_query")                               \
    X(PFNGLISQUERYARBPROC, glIsQueryARB, "GL_ARB_occlusion_query")                                           \
    X(PFNGLBEGINQUERYARBPROC, glBeginQueryARB, "GL_ARB_occlusion_query")                                     \
    X(PFNGLENDQUERYARBPROC, glEndQueryARB, "GL_ARB_occlusion_query")                                         \
    X(PFNGLGETQUERYIVARBPROC, glGetQueryivARB, "GL_ARB_occlusion_query")                                     \
    X(PFNGLGETQUERYOBJECTIVARBPROC, glGetQueryObjectivARB, "GL_ARB_occlusion_query")                         \
    X(PFNGLGETQUERYOBJECTUIVARBPROC, glGetQueryObjectuivARB, "GL_ARB_occlusion_query")                       \
    X(PFNGLDEBUGMESSAGECALLBACKARBPROC, glDebugMessageCallbackARB, "GL_ARB_debug_output")                    \
    X(PFNGLDEBUGMESSAGECALLBACKAMDPROC, glDebugMessageCallbackAMD, "GL_AMD_debug_output")                    \
    X(GLXGetGPUIDsProc, glXGetGPUIDsAMD, "GLX_AMD_gpu_association")                                          \
    X(GLXGetGPUInfoProc, glXGetGPUInfoAMD, "GLX_AMD_gpu_association")                                        \
    X(GLXCreateContextAttribsProc, glXCreateContextAttribsARB, "GLX_ARB_create_context")                     \
    X(GLXSwapIntervalProc, glXSwapIntervalEXT, "GLX_EXT_swap_control")
