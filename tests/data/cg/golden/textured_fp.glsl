#version 120
void cg_clip(float x)
{
    if (x < 0.0)
        discard;
}
uniform sampler2D detail;
uniform sampler2D base;
uniform vec4 fogColor;
const vec3 LUMA = vec3(0.299, 0.587, 0.114);
float luminance(vec3 c)
{
    return dot(c, LUMA);
}
vec4 cg_entry(vec2 uv, vec4 color)
{
    vec4 texel = (texture2D(base, uv) * texture2D(detail, (uv * 4.0)));
    float grey = luminance(texel.rgb);
    cg_clip((texel.a - 0.5));
    vec3 mixed = mix(texel.rgb, vec3(grey), vec3(clamp(color.a, 0.0, 1.0)));
    return vec4(mix(mixed, fogColor.rgb, vec3(fract(uv.x))), texel.a);
}
void main()
{
    vec2 cg_p0;
    cg_p0 = (gl_TexCoord[0]).xy;
    vec4 cg_p1;
    cg_p1 = gl_Color;
    vec4 cg_result = cg_entry(cg_p0, cg_p1);
    gl_FragColor = cg_result;
}
