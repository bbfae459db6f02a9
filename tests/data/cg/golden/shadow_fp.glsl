#version 120
uniform sampler2DShadow depthMap;
uniform sampler2D decal;
float lit(vec4 coord)
{
    return shadow2DProj(depthMap, coord).w;
}
vec4 cg_entry(vec4 shadowCoord, vec4 decalCoord)
{
    float nearest = shadow2D(depthMap, (shadowCoord.xyz / shadowCoord.w)).x;
    vec4 colour = texture2DProj(decal, decalCoord);
    return ((colour * lit(shadowCoord)) * nearest);
}
void main()
{
    vec4 cg_p0;
    cg_p0 = gl_TexCoord[0];
    vec4 cg_p1;
    cg_p1 = gl_TexCoord[1];
    vec4 cg_result = cg_entry(cg_p0, cg_p1);
    gl_FragColor = cg_result;
}
