/*
 * Turns small Cg programs into GLSL with CgTranslator and checks the text, the list of uniforms or
 * the one-line fault report. translate() lets an error escape and fail the test, while errorOf()
 * catches it and gives its listing line. validate() hands the result to an outside GLSL compiler,
 * because matching text alone would not show that it compiles. The golden test runs the same
 * checks over program files in a directory, each with its expected text beside it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "quarn/modules/cg/cgcompileerror.h"
#include "quarn/modules/cg/cgtranslator.h"
#include "tests/support/scratchdirectory.h"

using quarn::cg::CgCompileError;
using quarn::cg::CgStage;
using quarn::cg::CgTranslator;
using quarn::cg::Translation;

namespace {

const std::filesystem::path GOLDEN = std::filesystem::path(QUARN_TEST_DATA_DIR) / "cg" / "golden";

using quarn::test::readFile;

std::optional<std::string> apiInclude(const std::string& name)
{
    if (name == "api.cg")
        return std::string("#ifndef INCLUDE_API_CG\n#define INCLUDE_API_CG\n#define QUARN_CG_OPENGL\n\n#endif\n");
    return std::nullopt;
}

Translation translate(const std::string& source, const std::string& entry, CgStage stage)
{
    CgTranslator translator(apiInclude);
    return translator.translate(source, entry, stage);
}

// The listing line of the error the source raises, or "" when it translates.
std::string errorOf(const std::string& source, CgStage stage = quarn::cg::STAGE_FRAGMENT,
                    const std::string& entry = "main")
{
    // Declared outside the try block because the handler needs the same translator to turn the
    // error into a listing line.
    CgTranslator translator(apiInclude);
    try {
        translator.translate(source, entry, stage);
    } catch (const CgCompileError& error) {
        return translator.listingLine(error);
    }
    return "";
}

// Runs the reference GLSL compiler on the text; returns its output when it fails.
std::string validate(const std::string& glsl, CgStage stage)
{
    // The validator takes the stage from the extension, .vert or .frag. The process id keeps test
    // runs side by side from overwriting each other's file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("quarn_cg_" + std::to_string(::getpid()) +
                                  (stage == quarn::cg::STAGE_VERTEX ? ".vert" : ".frag"));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the command reads it.
    std::ofstream(file) << glsl;
    std::string command = "glslangValidator " + file.string() + " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    int status = pipe ? ::pclose(pipe) : -1;
    std::filesystem::remove(file);
    // An empty result means success, so a failure without output gets a text of its own. Otherwise
    // a validator that could not be run would pass as valid GLSL.
    return status == 0 ? "" : output.empty() ? "glslangValidator did not run" : output;
}

// Each golden program names its entry and stage in its first line:
// "// entry: main vertex", optionally followed by "shadow: name ..." for the
// samplers to translate as shadow samplers. Setting QUARN_UPDATE_GOLDEN rewrites the expected files.
TEST(CgTranslatorGolden, ProgramsTranslateToTheExpectedGlslThatCompiles)
{
    int count = 0;
    for (const auto& item : std::filesystem::directory_iterator(GOLDEN)) {
        if (item.path().extension() != ".cg")
            continue;
        ++count;
        SCOPED_TRACE(item.path().filename().string());
        std::string source = readFile(item.path());
        // For "// entry: main vertex" the four reads give the comment mark, the label, main and
        // vertex. A stage other than vertex is taken as fragment.
        std::istringstream header(source.substr(0, source.find('\n')));
        std::string comment, label, entry, stageName;
        header >> comment >> label >> entry >> stageName;
        ASSERT_EQ(label, "entry:");
        CgStage stage = stageName == "vertex" ? quarn::cg::STAGE_VERTEX : quarn::cg::STAGE_FRAGMENT;
        std::string shadowLabel, shadowName;
        std::set<std::string> shadowSamplers;
        if (header >> shadowLabel && shadowLabel == "shadow:")
            while (header >> shadowName)
                shadowSamplers.insert(shadowName);
        Translation translation = CgTranslator(apiInclude).translate(source, entry, stage, shadowSamplers);

        std::filesystem::path expectedFile = item.path();
        expectedFile.replace_extension(".glsl");
        // In this mode the comparison below reads back what was just written, so it says nothing
        // about the translation, but the validator still judges the new text.
        if (std::getenv("QUARN_UPDATE_GOLDEN"))
            std::ofstream(expectedFile) << translation.glsl;
        EXPECT_EQ(translation.glsl, readFile(expectedFile));
        EXPECT_EQ(validate(translation.glsl, stage), "");
    }
    EXPECT_GE(count, 4);
}

TEST(CgTranslator, SamplersTakeTheirTexUnitOrTheFreeUnitsInDeclarationOrder)
{
    Translation t = translate("sampler2D a; sampler2D b : TEXUNIT0; sampler2D c : TEXUNIT2; sampler2D d;\n"
                              "float4 main() : COLOR { return tex2D(a, 0) + tex2D(b, 0) + tex2D(c, 0) + tex2D(d, 0); }",
                              "main", quarn::cg::STAGE_FRAGMENT);
    std::map<std::string, int> units;
    for (const auto& u : t.uniforms)
        units[u.name] = u.textureUnit;
    // The units asked for are set aside before free ones are given out: a is declared first, yet
    // gets 1 because b holds 0, and d skips c's 2 and gets 3.
    EXPECT_EQ(units, (std::map<std::string, int>{{"a", 1}, {"b", 0}, {"c", 2}, {"d", 3}}));
}

TEST(CgTranslator, UniformsListStructMembersAndEntryParameters)
{
    Translation t = translate("struct Light { float3 position; float4 color; };\n"
                              "uniform Light lights[2];\n"
                              "float4 main(uniform float4x4 mvp, float4 p : POSITION) : POSITION\n"
                              "{ return mul(mvp, p) + lights[1].color; }",
                              "main", quarn::cg::STAGE_VERTEX);
    std::vector<std::string> names;
    for (const auto& u : t.uniforms)
        names.push_back(u.name);
    // An array of structs is listed element by element and member by member, including the three
    // entries main does not read. The entry's uniform parameter follows the globals, and the
    // varying p is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"lights[0].position", "lights[0].color", "lights[1].position",
                                               "lights[1].color", "mvp"}));
    EXPECT_EQ(validate(t.glsl, quarn::cg::STAGE_VERTEX), "");
}

TEST(CgTranslator, ReservedGlslNamesAreRenamedConsistently)
{
    Translation t = translate("uniform float4 input;\nfloat4 mix(float4 output) { return output * 2; }\n"
                              "float4 main() : COLOR { return mix(input); }",
                              "main", quarn::cg::STAGE_FRAGMENT);
    ASSERT_EQ(t.uniforms.size(), 1u);
    // input and output are reserved words in GLSL and mix is a built-in function. Callers keep
    // looking a uniform up by its Cg name, while the renamed form is what the GLSL text declares.
    EXPECT_EQ(t.uniforms[0].name, "input");
    EXPECT_EQ(t.uniforms[0].glslName, "cgu_input");
    EXPECT_EQ(validate(t.glsl, quarn::cg::STAGE_FRAGMENT), "");
}

TEST(CgTranslator, OnlyTheFunctionsTheEntryReachesAreWritten)
{
    // The fragment entry's discard and ddx must not reach the vertex program.
    std::string source = "float4 vmain(float4 p : POSITION) : POSITION { return p; }\n"
                         "float4 fmain(float2 uv : TEXCOORD0) : COLOR { if (uv.x < 0) discard; return ddx(uv.x); }";
    Translation v = translate(source, "vmain", quarn::cg::STAGE_VERTEX);
    // GLSL allows discard and derivative functions in fragment shaders alone, so writing fmain
    // into the vertex text would make it invalid.
    EXPECT_EQ(v.glsl.find("discard"), std::string::npos);
    EXPECT_EQ(validate(v.glsl, quarn::cg::STAGE_VERTEX), "");
    EXPECT_EQ(validate(translate(source, "fmain", quarn::cg::STAGE_FRAGMENT).glsl, quarn::cg::STAGE_FRAGMENT), "");
}

TEST(CgTranslator, FaultsAreReportedWithFileAndLine)
{
    struct Case
    {
        const char* source;
        const char* listing;
    };
    const Case cases[] = {
        {"float4 main() : COLOR\n{\n  return 1 +;\n}", "(3) : error: syntax error, unexpected ';'\n"},
        {"float4 main() : COLOR { return undefinedName; }", "(1) : error: undefined variable 'undefinedName'\n"},
        {"#include \"missing.cg\"\n", "(1) : error: cannot open include file \"missing.cg\"\n"},
        {"#include \"api.cg\"\n#if 1\n", "(2) : error: unterminated #if\n"},
        {"#define F(x) x\n", "(1) : error: function-like macros are not supported\n"},
        {"float4 main() : COLOR { return noise(1); }", "(1) : error: unsupported function 'noise'\n"},
        {"float4 main() : COLOR { int a = 1; return a & 2; }", "(1) : error: bitwise operators are not supported\n"},
        {"float4 main(uniform float4x4 m) : COLOR { return m._m00; }",
         "(1) : error: matrix swizzles are not supported\n"},
        {"sampler2D s : TEXUNIT8;\nfloat4 main() : COLOR { return tex2D(s, 0); }",
         "(0) : error: sampler 's': texture unit 8 is out of range (0 to 7)\n"},
        {"sampler2D s[9];\nfloat4 main() : COLOR { return 0; }", "(1) : error: sampler arrays are not supported\n"},
        {"float4 main() : COLOR { return tex2D(0, 0, 0, 0); }",
         "(1) : error: 'tex2D' with 4 arguments is not supported\n"},
        {"float4 main(float4 c : BOGUS) : COLOR { return c; }",
         "(1) : error: input semantic 'BOGUS' is not supported\n"},
        {"float4 other() : COLOR { return 0; }", "(0) : error: entry point 'main' not found\n"},
        {"float4 main() : COLOR { return 1; } /* open", "(1) : error: unterminated comment\n"},
        {"float f(float x);\nfloat g(float x) { return f(x); }\nfloat f(float x) { return g(x); }\n"
         "float4 main() : COLOR { return f(1); }",
         "(1) : error: recursive function 'f' is not supported\n"},
        {"float a[];\nfloat4 main() : COLOR { return a[0]; }",
         "(1) : error: an array without a size needs an initializer list\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.source), c.listing) << c.source;
    // clip is legal in a fragment program, so this case needs the vertex stage and cannot go
    // through the loop, which uses the default stage.
    EXPECT_EQ(errorOf("float4 main() : POSITION { clip(1); return 0; }", quarn::cg::STAGE_VERTEX),
              "(1) : error: 'clip' is only available in fragment programs\n");
}

TEST(CgTranslator, AnArrayWithoutSizeTakesTheLengthOfItsInitializer)
{
    const Translation t = translate("const float w[] = { 0.5, 0.25, 0.125, };\n"
                                    "float4 main() : COLOR { return w[2]; }",
                                    "main", quarn::cg::STAGE_FRAGMENT);
    EXPECT_NE(t.glsl.find("[3]"), std::string::npos) << t.glsl;
    EXPECT_EQ(validate(t.glsl, quarn::cg::STAGE_FRAGMENT), "");
}

// Only uniform 2D samplers read with a depth to compare can become shadow
// samplers; once one is, nothing but such a lookup may read it.
TEST(CgTranslator, ShadowSamplersAreTheDepthLookupsAskedFor)
{
    Translation t = translate("sampler2D proj4; sampler2D proj3; sampler2D plain3; sampler2D plain2;\n"
                              "sampler2D passed; sampler3D volume;\n"
                              "float4 f(sampler2D s, float3 c) { return tex2D(s, c); }\n"
                              "float4 main(float4 c : TEXCOORD0) : COLOR {\n"
                              "  return tex2Dproj(proj4, c) + tex2Dproj(proj3, c.xyz) + tex2D(plain3, c.xyz)\n"
                              "       + tex2D(plain2, c.xy) + f(passed, c.xyz) + tex3D(volume, c.xyz); }",
                              "main", quarn::cg::STAGE_FRAGMENT);
    std::set<std::string> depthLookups;
    for (const auto& u : t.uniforms)
        if (u.depthLookup)
            depthLookups.insert(u.name);
    // proj4 passes four coordinates to tex2Dproj and plain3 passes three to tex2D, which leaves
    // one as the depth to compare. In proj3 the third coordinate is the divisor, plain2 has two
    // coordinates, passed is read through a function parameter, and volume is not a 2D sampler.
    EXPECT_EQ(depthLookups, (std::set<std::string>{"proj4", "plain3"}));

    struct Case
    {
        const char* source;
        const char* listing;
    };
    // One source per way to refuse s: a second read without a depth, a hand-over to a function
    // even though that function does not sample it, a sampler of the wrong type, and no such
    // uniform at all.
    const Case cases[] = {
        {"sampler2D s;\nfloat4 main(float4 c : TEXCOORD0) : COLOR { return tex2Dproj(s, c) + tex2D(s, c.xy); }",
         "(2) : error: shadow sampler 's' can only be read by tex2D with three coordinates or tex2Dproj with four\n"},
        {"sampler2D s;\nfloat4 f(sampler2D t) { return 0; }\n"
         "float4 main(float4 c : TEXCOORD0) : COLOR { return tex2Dproj(s, c) + f(s); }",
         "(3) : error: shadow sampler 's' can only be read by tex2D with three coordinates or tex2Dproj with four\n"},
        {"samplerCUBE s;\nfloat4 main(float3 c : TEXCOORD0) : COLOR { return texCUBE(s, c); }",
         "(1) : error: 's' of type 'samplerCUBE' cannot be a shadow sampler\n"},
        {"float4 main(float4 c : TEXCOORD0) : COLOR { return c; }",
         "(0) : error: shadow sampler 's' is not a uniform 2D sampler of the program\n"},
    };
    for (const Case& c : cases) {
        CgTranslator translator(apiInclude);
        std::string listing;
        try {
            translator.translate(c.source, "main", quarn::cg::STAGE_FRAGMENT, {"s"});
        } catch (const CgCompileError& error) {
            listing = translator.listingLine(error);
        }
        EXPECT_EQ(listing, c.listing) << c.source;
    }
}

// A bool vector condition picks each component from one branch or the
// other; scalar branches stand for every component.
TEST(CgTranslator, VectorConditionsSelectPerComponent)
{
    // The rows vary the operands: matching vectors, scalar branches, int and bool vectors mixed
    // with a scalar, a negated condition, branches with fewer components than the condition, and a
    // float vector used directly as the condition.
    const char* programs[] = {
        "float4 main(uniform float4 a, uniform float4 b) : COLOR { return (a > b) ? a : b * 0.5; }",
        "float4 main(uniform float4 a, uniform float4 b) : COLOR { return (a >= b) ? 1 : 0; }",
        "float4 main(uniform float3 a, uniform float3 b) : COLOR { int3 i = (a == b) ? int3(1, 2, 3) : 0;\n"
        "  bool3 n = !(a < b) ? a < 0.5 : b < 0.5; return float4(i + n, 1); }",
        "float4 main(uniform float4 a, uniform float4 b) : COLOR { float2 v = (a < b) ? a.xy : b.xy; return v.xyxy; }",
        "float4 main(uniform float4 a) : COLOR { return a ? a : a.yzwx; }",
    };
    for (const char* source : programs) {
        const Translation t = translate(source, "main", quarn::cg::STAGE_FRAGMENT);
        EXPECT_NE(t.glsl.find("cg_select("), std::string::npos) << t.glsl;
        EXPECT_EQ(validate(t.glsl, quarn::cg::STAGE_FRAGMENT), "") << source << "\n" << t.glsl;
    }
    EXPECT_EQ(errorOf("float4 main(uniform float4x4 m, uniform float4 a) : COLOR { return (a > 0) ? m : m; }"),
              "(1) : error: a component-wise '?:' needs scalar or vector operands, not 'float4x4'\n");
    // A scalar condition still chooses a whole branch.
    const Translation scalar = translate("float4 main(uniform float4 a) : COLOR { return a.x > 0 ? a : -a; }", "main",
                                         quarn::cg::STAGE_FRAGMENT);
    // The search would find a definition of the helper as well as a call, so the helper must be
    // left out of programs that do not need it.
    EXPECT_EQ(scalar.glsl.find("cg_select("), std::string::npos) << scalar.glsl;
}

TEST(CgTranslator, NoFreeTextureUnitIsRefused)
{
    // Units 0 to 7 go to s0 to s7, which leaves none for the ninth. main reads no sampler here, so
    // unused ones take a unit as well.
    std::string source;
    for (int i = 0; i < 9; ++i)
        source += "sampler2D s" + std::to_string(i) + ";\n";
    source += "float4 main() : COLOR { return 0; }";
    EXPECT_EQ(errorOf(source), "(0) : error: sampler 's8': no free texture unit\n");
}

TEST(CgTranslator, ErrorsInIncludedFilesNameTheFile)
{
    CgTranslator translator([](const std::string& name) -> std::optional<std::string> {
        if (name == "lib.cg")
            return std::string("float f()\n{\n  return $;\n}\n");
        return std::nullopt;
    });
    try {
        translator.translate("#include \"lib.cg\"\n", "main", quarn::cg::STAGE_FRAGMENT);
        FAIL();
    } catch (const CgCompileError& error) {
        EXPECT_EQ(translator.listingLine(error), "lib.cg(3) : error: unexpected character '$'\n");
    }
}

TEST(CgTranslator, PreprocessorConditionsAndMacros)
{
    // B is expanded where it is used, to (2 + 1), so B * 2 is 6 and the first branch is taken. The
    // #elif is true as well but must be skipped once a branch was chosen. After #undef A the last
    // #ifdef has to drop its #error.
    const char* source = "#define A 2\n#define B (A + 1)\n"
                         "#if B * 2 == 6 && !defined(C)\n#define RESULT 1.0\n#elif 1\n#define RESULT 2.0\n#else\n"
                         "#define RESULT 3.0\n#endif\n#ifndef A\n#error no\n#endif\n#undef A\n#ifdef A\n#error no\n#endif\n"
                         "float4 main() : COLOR { return RESULT; }";
    Translation t = translate(source, "main", quarn::cg::STAGE_FRAGMENT);
    EXPECT_NE(t.glsl.find("return vec4(1.0);"), std::string::npos) << t.glsl;
}

} // namespace
