#version 120
float cg_fmod(float a, float b)
{
    float q = a / b;
    return a - b * (sign(q) * floor(abs(q)));
}
uniform mat4 rows;
uniform float threshold;
uniform samplerCube sky;
uniform sampler2D shadow;
void cg_entry(vec4 uv, vec3 dir, out vec4 color, out float depth)
{
    vec4 row = rows[1];
    float angle = atan(dir.y, dir.x);
    float r = (cg_fmod(angle, 2.0) + inversesqrt((abs(dir.z) + 1.0)));
    vec3 m = (mat3(rows) * dir);
    float d = (dFdx(uv.x) + dFdy(uv.y));
    vec4 s = texture2DProj(shadow, uv);
    for (int i = 0; i < 3; i++)
    {
        if (m[i] > threshold)
            r += 0.5;
    }
    color = (((textureCube(sky, m) * row) + (s * d)) + r);
    depth = float((uv.z > 0.5 ? 1 : 0));
}
void main()
{
    vec4 cg_p0;
    cg_p0 = gl_TexCoord[0];
    vec3 cg_p1;
    cg_p1 = (gl_TexCoord[1]).xyz;
    vec4 cg_p2;
    float cg_p3;
    cg_entry(cg_p0, cg_p1, cg_p2, cg_p3);
    gl_FragColor = cg_p2;
    gl_FragDepth = cg_p3;
}
