#version 120
struct VertexOut {
    vec4 position;
    vec4 color;
    vec2 uv;
    vec3 normal;
};
uniform mat4 modelViewProjection;
uniform mat3 normalMatrix;
uniform vec4 tint;
VertexOut cg_entry(vec4 position, vec3 normal, vec2 uv)
{
    VertexOut result;
    result.position = (position * modelViewProjection);
    result.normal = normalize((normal * normalMatrix));
    result.color = tint;
    result.uv = (uv * float(2));
    return result;
}
void main()
{
    vec4 cg_p0;
    cg_p0 = gl_Vertex;
    vec3 cg_p1;
    cg_p1 = gl_Normal;
    vec2 cg_p2;
    cg_p2 = (gl_MultiTexCoord0).xy;
    VertexOut cg_result = cg_entry(cg_p0, cg_p1, cg_p2);
    gl_Position = cg_result.position;
    gl_FrontColor = cg_result.color;
    gl_TexCoord[0] = vec4(cg_result.uv, 0.0, 1.0);
    gl_TexCoord[1] = vec4(cg_result.normal, 1.0);
}
