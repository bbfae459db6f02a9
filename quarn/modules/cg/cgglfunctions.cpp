/*
 * Resolves the table of OpenGL entry points by name through glXGetProcAddressARB and hands out the
 * one table the process shares. A caller gets it from cgGL(), runs load() while a context is
 * current, and uses the pointers once load() has returned true.
 */
#include "quarn/modules/cg/cgglfunctions.h"

#include <GL/glx.h>

namespace quarn::cg {

namespace {

// F is deduced from the field, so the cast takes the field's own PFN type. The compiler cannot
// check that the name string belongs to that field.
template <class F>
bool fetch(F& function, const char* name)
{
    function = reinterpret_cast<F>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
    return function != nullptr;
}

} // namespace

bool CgGLFunctions::load()
{
    // Success is remembered, failure is not: a call after a failed one looks everything up again.
    if (loaded)
        return true;
    // The chain stops at the first entry point that comes back null, so after a first failed
    // attempt the fields behind it are still null.
    bool ok = fetch(createShader, "glCreateShader") && fetch(shaderSource, "glShaderSource") &&
              fetch(compileShader, "glCompileShader") && fetch(getShaderiv, "glGetShaderiv") &&
              fetch(getShaderInfoLog, "glGetShaderInfoLog") && fetch(deleteShader, "glDeleteShader") &&
              fetch(createProgram, "glCreateProgram") && fetch(attachShader, "glAttachShader") &&
              fetch(bindAttribLocation, "glBindAttribLocation") && fetch(linkProgram, "glLinkProgram") &&
              fetch(getProgramiv, "glGetProgramiv") && fetch(getProgramInfoLog, "glGetProgramInfoLog") &&
              fetch(deleteProgram, "glDeleteProgram") && fetch(useProgram, "glUseProgram") &&
              fetch(getUniformLocation, "glGetUniformLocation") && fetch(uniform1fv, "glUniform1fv") &&
              fetch(uniform2fv, "glUniform2fv") && fetch(uniform3fv, "glUniform3fv") &&
              fetch(uniform4fv, "glUniform4fv") && fetch(uniform1iv, "glUniform1iv") &&
              fetch(uniform2iv, "glUniform2iv") && fetch(uniform3iv, "glUniform3iv") &&
              fetch(uniform4iv, "glUniform4iv") && fetch(uniform1i, "glUniform1i") &&
              fetch(uniformMatrix2fv, "glUniformMatrix2fv") && fetch(uniformMatrix3fv, "glUniformMatrix3fv") &&
              fetch(uniformMatrix4fv, "glUniformMatrix4fv") && fetch(uniformMatrix2x3fv, "glUniformMatrix2x3fv") &&
              fetch(uniformMatrix2x4fv, "glUniformMatrix2x4fv") && fetch(uniformMatrix3x2fv, "glUniformMatrix3x2fv") &&
              fetch(uniformMatrix3x4fv, "glUniformMatrix3x4fv") && fetch(uniformMatrix4x2fv, "glUniformMatrix4x2fv") &&
              fetch(uniformMatrix4x3fv, "glUniformMatrix4x3fv") && fetch(activeTexture, "glActiveTexture");
    loaded = ok;
    return ok;
}

CgGLFunctions& cgGL()
{
    // Built on the first call, with null pointers until load() fills them.
    static CgGLFunctions functions;
    return functions;
}

} // namespace quarn::cg
