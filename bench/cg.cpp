// The Cg front end on a typical material program: lexing alone (the anchor),
// preprocessing, parsing and the whole translation to GLSL, and an effect
// with two techniques read through the runtime.
#include <benchmark/benchmark.h>

#include <string>

#include "quarn/modules/cg/cgast.h"
#include "quarn/modules/cg/cglexer.h"
#include "quarn/modules/cg/cgparser.h"
#include "quarn/modules/cg/cgpreprocessor.h"
#include "quarn/modules/cg/cgruntime.h"
#include "quarn/modules/cg/cgtranslator.h"

namespace {

// Measures the Cg front end in growing slices, all fed from the same source text held in memory,
// so no file access is timed. The parse benchmark repeats the preprocessing, so the parser's own
// share is the difference between the two. The translation starts again from the raw text, and the
// effect benchmark uses a longer text built on the same program.
const std::string PROGRAM = R"(
#define LAYERS 3
struct Out { float4 position : POSITION; float4 color : COLOR0; float2 uv : TEXCOORD0; float3 normal : TEXCOORD1; };
uniform float4x4 modelViewProjection;
uniform float3x3 normalMatrix;
uniform float4 layerAlpha[LAYERS];
static const float3 LUMA = {0.299, 0.587, 0.114};
float shade(float3 n, float3 l) { return saturate(dot(normalize(n), l)) * 0.8 + 0.2; }
Out main(float4 p : POSITION, float3 n : NORMAL, float2 uv : TEXCOORD0, float4 c : COLOR0)
{
    Out o;
    o.position = mul(modelViewProjection, p);
    o.normal = mul(normalMatrix, n);
    float light = shade(o.normal, float3(0, 1, 0));
    float4 sum = 0;
    for (int i = 0; i < LAYERS; ++i)
        sum += layerAlpha[i] * frac(uv.x * (i + 1));
    o.color = float4(lerp(c.rgb, dot(c.rgb, LUMA).xxx, 0.5) * light, c.a) + sum;
    o.uv = uv;
    return o;
}
)";

// Built from PROGRAM, which must stay defined above it: globals of one source file are initialized
// in order of definition. The techniques share both entry points, and only A also sets render
// states.
const std::string EFFECT = PROGRAM + R"(
float4x4 world : WORLD;
texture rock <string ResourceName = "rock.png";>;
sampler2D rockSampler : TEXUNIT0 = sampler_state { Texture = <rock>; WrapS = Repeat; WrapT = Repeat; };
float4 fragment(float2 uv : TEXCOORD0, float4 c : COLOR0) : COLOR { return tex2D(rockSampler, uv) * c; }
technique A { pass P { VertexProgram = compile arbvp1 main(); FragmentProgram = compile arbfp1 fragment();
                       CullFace = Back; DepthFunc = LEqual; } }
technique B { pass P { VertexProgram = compile arbvp1 main(); FragmentProgram = compile arbfp1 fragment(); } }
)";

// The lexer gets the raw text, with the #define line and LAYERS still unexpanded.
void lex(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(quarn::cg::lexCg(PROGRAM, 0));
}
BENCHMARK(lex);

void preprocess(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh preprocessor for each pass keeps the LAYERS definition of one run from meeting
        // that of the next; its construction is part of the time.
        quarn::cg::CgPreprocessor preprocessor;
        benchmark::DoNotOptimize(preprocessor.run(PROGRAM));
    }
}
BENCHMARK(preprocess);

void parse(benchmark::State& state)
{
    for (auto _ : state) {
        quarn::cg::CgPreprocessor preprocessor;
        benchmark::DoNotOptimize(quarn::cg::parseCg(preprocessor.run(PROGRAM)));
    }
}
BENCHMARK(parse);

void translate(benchmark::State& state)
{
    for (auto _ : state) {
        quarn::cg::CgTranslator translator;
        // Only main is named as entry point; shade is reached through the call in it.
        benchmark::DoNotOptimize(translator.translate(PROGRAM, "main", quarn::cg::STAGE_VERTEX));
    }
}
BENCHMARK(translate);

void createEffect(benchmark::State& state)
{
    // The context is made once outside the loop, so the time covers creating and destroying the
    // effect alone.
    quarn::cg::CGcontext context = quarn::cg::cgCreateContext();
    for (auto _ : state) {
        quarn::cg::CGeffect effect = quarn::cg::cgCreateEffect(context, EFFECT.c_str(), nullptr);
        if (!effect)
            state.SkipWithError("effect did not parse");
        // Destroying the effect in the same pass keeps effects from piling up in the context,
        // which would make later passes differ from earlier ones.
        quarn::cg::cgDestroyEffect(effect);
    }
    quarn::cg::cgDestroyContext(context);
}
BENCHMARK(createEffect);

} // namespace

BENCHMARK_MAIN();
