#version 120
float cg_fmod(float a, float b)
{
    float q = a / b;
    return a - b * (sign(q) * floor(abs(q)));
}
struct Material {
    vec4 diffuse;
    float shininess;
};
uniform Material material;
uniform mat2 warp;
uniform int steps;
uniform bool enabled;
vec4 cg_entry(vec3 n, vec4 base, float face)
{
    vec3 mask = vec3(greaterThan(n, vec3(0.5)));
    bvec3 below = lessThan(n, vec3(0, 0, 0));
    mat2 scaled = matrixCompMult(warp, warp);
    float h = 3.5;
    int k = (steps - 3 * (steps / 3));
    float r = cg_fmod(h, float(2));
    vec4 acc = material.diffuse;
    int i = 0;
    do
    {
        acc.rgb *= vec3(0.5);
        i++;
    }
    while ((i < k) && enabled);
    if ((!any(below)) && (face > float(0)))
        acc += mask.xyzz;
    vec2 w = (scaled * vec2(r, h));
    acc.xy += w;
    acc.w = (float(k) + (material.shininess));
    return (enabled ? acc : base.xxxx);
}
void main()
{
    vec3 cg_p0;
    cg_p0 = (gl_TexCoord[2]).xyz;
    vec4 cg_p1;
    cg_p1 = gl_Color;
    float cg_p2;
    cg_p2 = (gl_FrontFacing ? 1.0 : -1.0);
    vec4 cg_result = cg_entry(cg_p0, cg_p1, cg_p2);
    gl_FragColor = cg_result;
}
