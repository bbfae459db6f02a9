#version 120
attribute vec4 cg_attr1;
attribute vec4 cg_attr7;
attribute vec4 cg_attr14;
uniform mat4 bones[4];
uniform mat4 viewProjection;
void cg_entry(vec4 position, vec4 weights, vec4 indices, vec3 tangent, out vec4 clip, out vec3 outTangent, out float fog)
{
    vec4 world = vec4(0);
    for (int i = 0; i < 4; ++i)
        world += (weights[i] * (position * bones[int(indices[i])]));
    clip = (world * viewProjection);
    outTangent = tangent;
    fog = clip.z;
}
void main()
{
    vec4 cg_p0;
    cg_p0 = gl_Vertex;
    vec4 cg_p1;
    cg_p1 = cg_attr1;
    vec4 cg_p2;
    cg_p2 = cg_attr7;
    vec3 cg_p3;
    cg_p3 = (cg_attr14).xyz;
    vec4 cg_p4;
    vec3 cg_p5;
    float cg_p6;
    cg_entry(cg_p0, cg_p1, cg_p2, cg_p3, cg_p4, cg_p5, cg_p6);
    gl_Position = cg_p4;
    gl_TexCoord[3] = vec4(cg_p5, 1.0);
    gl_FogFragCoord = cg_p6;
}
