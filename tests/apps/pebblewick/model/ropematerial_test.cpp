// The rope's Cg programs as the game ships them under assets/shaders: within
// the Cg the engine translates, the vertex program reading the float
// uniform "length" that the rope sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "quarn/modules/cg/cgtranslator.h"

namespace quarn::pebblewick::test {
namespace {

// The programs are read from the source tree at the path compiled in as QUARN_SOURCE_DIR, so that
// tree has to be there when the test runs.
const std::filesystem::path SHADERS = std::filesystem::path(QUARN_SOURCE_DIR) / "assets" / "shaders";

// A file that cannot be opened gives an empty string, not an error; the test asserts on that and
// names the file.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RopePrograms, TranslateAndTheVertexProgramReadsLength)
{
    struct Case
    {
        const char* file;
        quarn::cg::CgStage stage;
        std::vector<std::string> uniforms;
    };
    const Case cases[] = {{"rope_vp.cg", quarn::cg::STAGE_VERTEX, {"modelViewProjectionMatrix", "length"}},
                          {"rope_fp.cg", quarn::cg::STAGE_FRAGMENT, {"ropeColor"}}};
    for (const Case& c : cases) {
        const std::string source = readFile(SHADERS / c.file);
        ASSERT_FALSE(source.empty()) << c.file;
        quarn::cg::Translation translation;
        // An exception from the translator becomes a failure that names the program, and FAIL
        // leaves the test there.
        try {
            translation = quarn::cg::CgTranslator().translate(source, "main", c.stage);
        } catch (const std::exception& error) {
            FAIL() << c.file << ": " << error.what();
        }
        std::vector<std::string> names;
        for (const quarn::cg::UniformInfo& uniform : translation.uniforms)
            names.push_back(uniform.name);
        // Comparing whole vectors checks order and number too, so one uniform more or less also
        // fails.
        EXPECT_EQ(names, c.uniforms) << c.file;
    }
    const quarn::cg::Translation vertex =
        quarn::cg::CgTranslator().translate(readFile(SHADERS / "rope_vp.cg"), "main", quarn::cg::STAGE_VERTEX);
    const auto length = std::find_if(vertex.uniforms.begin(), vertex.uniforms.end(),
                                     [](const quarn::cg::UniformInfo& u) { return u.name == "length"; });
    ASSERT_NE(length, vertex.uniforms.end());
    // The declaration is searched under glslName, because length is also a GLSL built-in function
    // and the Cg name need not survive translation.
    EXPECT_NE(vertex.glsl.find("uniform float " + length->glslName + ";"), std::string::npos) << vertex.glsl;
}

} // namespace
} // namespace quarn::pebblewick::test
