#include <gtest/gtest.h>

#include <sstream>

#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/io/ioexception.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/unreflectedtypeexception.h"
#include "tests/quarn/graphics/displayfixture.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::graphics::test {
namespace {

using quarn::assets::ResourceManager;

// Looks every uniform up on first bind after a link and records what the
// slots held before.
class TestCompilation : public ShaderProgramCompilation
{
public:
    explicit TestCompilation(std::int32_t firstLocation = 0) : m_nextLocation(firstLocation) {}

    // One entry per uniform and bind, taken before the lookup: -1 means the slot had no location
    // yet, any other value was kept from an earlier bind.
    std::vector<std::int32_t> seen;
    int links = 0;

protected:
    void linkProgram(ShaderProgram&, UniformSlots&) override { ++links; }
    void bindProgram(ShaderProgram& program, UniformSlots& uniforms, const void* context) override
    {
        for (UniformSlot& slot : uniforms) {
            seen.push_back(slot.location);
            // Only an empty slot gets a number, so a stored location survives until the base class
            // resets the slots.
            if (slot.location == -1)
                slot.location = m_nextLocation++;
        }
        // Runs last because the base class needs the slots already filled with locations.
        ShaderProgramCompilation::bindProgram(program, uniforms, context);
    }

private:
    // Tests start the count at different numbers so that a location reveals which compilation
    // assigned it.
    std::int32_t m_nextLocation;
};

// Compiles by remembering the code and the entry point.
class TestProgram : public ShaderProgram
{
public:
    std::vector<std::string> compiled;
    int unloads = 0;
    int restores = 0;

    void getListing(std::string& listing) const override { listing = "listing"; }
    ShaderProgramCompilation* createCompilation() override { return new TestCompilation; }

protected:
    void loadCodeImpl(const char* code, std::size_t length, const std::string&) override
    {
        // The code comes with an explicit length, so the copy does not rely on a terminating null.
        const std::string text(code, length);
        // This source text simulates a compile error. It throws before anything is recorded.
        if (text == "broken")
            throw GraphicsException("compile error");
        // Joins code and entry point so that one string shows both: "code" with the default entry
        // point becomes "code@main".
        compiled.push_back(text + "@" + getEntryPoint());
    }
    void unloadImpl() override { ++unloads; }
    void restoreImpl() override { ++restores; }
};

// This class and the next two add nothing; they exist so that a dynamic_cast can tell which class
// name the loader chose.
class AssemblyProgram : public TestProgram
{
};
class GLSLProgram : public TestProgram
{
};
class CgProgram : public TestProgram
{
};

// Stands in for the back ends' program classes under their names.
void registerTestPrograms()
{
    // A function-local static is initialized once, so the classes are registered a single time
    // although SetUp calls this before each test.
    static const bool done = [] {
        quarn::reflect::Reflector<AssemblyProgram>("quarn::opengl::OpenGLShaderProgram")
            .base<ShaderProgram>()
            .constructor<>();
        quarn::reflect::Reflector<GLSLProgram>("quarn::opengl::GLSLShaderProgram").base<ShaderProgram>().constructor<>();
        quarn::reflect::Reflector<CgProgram>("quarn::cg::CgShaderProgram").base<ShaderProgram>().constructor<>();
        return true;
    }();
    (void)done;
}

class ShaderProgramTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        registerTestPrograms();
        // A fresh directory for each test keeps files written by an earlier one from being picked
        // up.
        m_directory = quarn::test::freshScratchDirectory("shaderprogram");
    }
    std::string write(const std::string& name, const std::string& text)
    {
        quarn::test::writeFile(m_directory / name, text);
        return (m_directory / name).string();
    }

    std::filesystem::path m_directory;
};

TEST_F(ShaderProgramTest, ExtensionsNameLanguages)
{
    // The lookup itself is case-sensitive, so "GLSL" is unsupported here. Loading from a file
    // still accepts such a name because the extension is lowered first.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"vp", ShaderProgram::LANGUAGE_OPENGL_ASSEMBLY}, {"fp", ShaderProgram::LANGUAGE_OPENGL_ASSEMBLY},
        {"gp", ShaderProgram::LANGUAGE_OPENGL_ASSEMBLY}, {"glsl", ShaderProgram::LANGUAGE_GLSL},
        {"hlsl", ShaderProgram::LANGUAGE_HLSL},          {"cg", ShaderProgram::LANGUAGE_CG},
        {"asm", ShaderProgram::LANGUAGE_CG},             {"GLSL", ShaderProgram::LANGUAGE_UNSUPPORTED},
        {"txt", ShaderProgram::LANGUAGE_UNSUPPORTED},    {"", ShaderProgram::LANGUAGE_UNSUPPORTED}};
    for (const auto& [extension, language] : cases)
        EXPECT_EQ(ShaderProgram::languageForExtension(extension, Display::API_OPENGL), language) << extension;
    // The assembly extensions depend on the interface: "vp" means OpenGL assembly under one and
    // Direct3D assembly under the other.
    EXPECT_EQ(ShaderProgram::languageForExtension("vp", Display::API_DIRECT3D),
              ShaderProgram::LANGUAGE_DIRECT3D_ASSEMBLY);
}

TEST_F(ShaderProgramTest, LanguagesNameClassesByInterfaceAndModules)
{
    struct Case
    {
        std::uint32_t language;
        std::uint32_t api;
        bool cg;
        bool d3dx;
        const char* expected;
    };
    const std::uint32_t gl = Display::API_OPENGL;
    const std::uint32_t d3d = Display::API_DIRECT3D;
    // Languages 0 to 2 depend on the interface alone, while 3 and 4 need a module. With both
    // modules present, OpenGL takes the Cg class and Direct3D the D3DX one; OpenGL with only the
    // D3DX module finds nothing. A null result means that no class fits.
    const Case cases[] = {{0, gl, false, false, "quarn::opengl::OpenGLShaderProgram"},
                          {0, d3d, false, false, nullptr},
                          {1, d3d, false, false, "quarn::directx::Direct3D9ShaderProgram"},
                          {1, gl, false, false, nullptr},
                          {2, gl, false, false, "quarn::opengl::GLSLShaderProgram"},
                          {3, gl, true, false, "quarn::cg::CgShaderProgram"},
                          {3, d3d, true, true, "quarn::d3dx::D3DX9HLSLShaderProgram"},
                          {3, gl, false, true, nullptr},
                          {4, gl, true, true, "quarn::cg::CgShaderProgram"},
                          {4, d3d, false, true, "quarn::d3dx::D3DX9HLSLShaderProgram"},
                          {4, gl, false, false, nullptr},
                          {5, gl, true, true, nullptr}};
    for (const Case& c : cases) {
        const char* found = ShaderProgram::classForLanguage(c.language, c.api, c.cg, c.d3dx);
        // EXPECT_STREQ accepts null pointers and treats two nulls as equal, so the rows without a
        // class need no special case.
        EXPECT_STREQ(found, c.expected) << c.language << " " << c.api << " " << c.cg << c.d3dx;
    }
}

TEST_F(ShaderProgramTest, ProgramsAreCachedByFileAndEntryPoint)
{
    const std::string name = write("a.glsl", "void main() {}");
    ShaderProgramRefPtr blur =
        ShaderProgram::loadFromFileWithEntryPoint(name, "blur", shaderprogram::TYPE_FRAGMENT_PROGRAM);
    ShaderProgramRefPtr main =
        ShaderProgram::loadFromFileWithEntryPoint(name, "main", shaderprogram::TYPE_VERTEX_PROGRAM);
    ASSERT_NE(dynamic_cast<GLSLProgram*>(main.get()), nullptr);
    EXPECT_NE(main.get(), blur.get());
    // The cache key is the file name with the entry point appended directly, so one file can yield
    // several programs side by side.
    EXPECT_EQ(ResourceManager::instance().getResource(name + "main"), main.get());
    EXPECT_EQ(ResourceManager::instance().getResource(name + "blur"), blur.get());
    EXPECT_EQ(dynamic_cast<TestProgram&>(*blur).compiled, std::vector<std::string>{"void main() {}@blur"});
    EXPECT_EQ(blur->getType(), shaderprogram::TYPE_FRAGMENT_PROGRAM);
    EXPECT_EQ(blur->getState(), quarn::assets::Resource::STATE_LOADED);
    // A repeated load with the same file and entry point returns the existing object and compiles
    // nothing.
    EXPECT_EQ(ShaderProgram::loadFromFileWithEntryPoint(name, "blur", 1).get(), blur.get());

    // The file's own name also leads to the blur program; the empty entry
    // point must still compile main.
    ShaderProgramRefPtr plain = ShaderProgram::loadFromFile(name, shaderprogram::TYPE_VERTEX_PROGRAM);
    EXPECT_NE(plain.get(), blur.get());
    EXPECT_EQ(plain->getEntryPoint(), "main");
    EXPECT_EQ(dynamic_cast<TestProgram&>(*plain).compiled, std::vector<std::string>{"void main() {}@main"});
}

// An empty entry point is compiled as main, but the key stays the bare file name with no "main"
// appended.
TEST_F(ShaderProgramTest, TheEmptyEntryPointCachesUnderTheFileName)
{
    const std::string name = write("b.glsl", "code");
    ShaderProgramRefPtr plain = ShaderProgram::loadFromFile(name, 0);
    EXPECT_EQ(ResourceManager::instance().getResource(name), plain.get());
    EXPECT_EQ(ShaderProgram::loadFromFile(name, 0).get(), plain.get());
    EXPECT_EQ(dynamic_cast<TestProgram&>(*plain).compiled, std::vector<std::string>{"code@main"});
}

TEST_F(ShaderProgramTest, ExtensionsAreReadInLowerCase)
{
    const std::string upper = write("shader.GLSL", "x");
    // The temporary pointer keeps the program alive until the end of the expression, and only the
    // null check uses the cast result.
    EXPECT_NE(dynamic_cast<GLSLProgram*>(ShaderProgram::loadFromFile(upper, 0).get()), nullptr);
    const std::string assembly = write("shader.fp", "!!ARBfp1.0");
    EXPECT_NE(dynamic_cast<AssemblyProgram*>(ShaderProgram::loadFromFile(assembly, 1).get()), nullptr);
}

TEST_F(ShaderProgramTest, LoadingFailuresAreReportedAndNothingIsRegistered)
{
    // Returns a fixed text if nothing was thrown, so a load that wrongly succeeds shows up as a
    // readable mismatch.
    auto message = [](const std::function<void()>& load) {
        try {
            load();
        } catch (const quarn::core::Exception& error) {
            return error.getMessage();
        }
        return std::string("no exception");
    };
    const std::string noExtension = write("shader", "x");
    const std::string unknown = write("shader.txt", "x");
    const std::string broken = write("broken.glsl", "broken");
    EXPECT_THROW(ShaderProgram::loadFromFile((m_directory / "missing.glsl").string(), 0),
                 quarn::io::FileNotFoundException);
    EXPECT_EQ(message([&] { ShaderProgram::loadFromFile(noExtension, 0); }),
              "Couldn't detect shader program language for file '" + noExtension + "'!");
    EXPECT_EQ(message([&] { ShaderProgram::loadFromFile(unknown, 0); }),
              "Unsupported shader program with extension 'txt'");
    EXPECT_EQ(message([&] { ShaderProgram::loadFromFile(broken, 0); }), "compile error");
    // This file got as far as compiling before it failed. Were it left in the cache, the next load
    // would return a program that never compiled.
    EXPECT_EQ(ResourceManager::instance().getResource(broken), nullptr);
}

TEST_F(ShaderProgramTest, ProgramTypesOutsideTheStagesAreRefused)
{
    const std::string name = write("typed.glsl", "x");
    // The stages are numbered 0 to 2, so these values lie on both sides of the range.
    for (std::int32_t type : {-1, 3, 4})
        EXPECT_THROW(ShaderProgram::loadFromFile(name, type), GraphicsException) << type;
    EXPECT_EQ(ResourceManager::instance().getResource(name), nullptr);

    ShaderProgramRefPtr undefined(new GLSLProgram);
    EXPECT_EQ(undefined->getType(), shaderprogram::TYPE_UNDEFINED);
    TestCompilation compilation;
    EXPECT_THROW(compilation.setProgram(undefined.get(), {}), GraphicsException);
    // A null program is allowed and leaves its record empty. The loop then confirms that the
    // refused call before it stored nothing in any of the three stages either.
    compilation.setProgram(nullptr, {});
    for (std::uint32_t index = 0; index < 3; ++index)
        EXPECT_FALSE(compilation.getRecord(index).program);
}

TEST_F(ShaderProgramTest, CgNeedsItsModule)
{
    const std::string name = write("effect.cg", "x");
    // The module registry is shared by the whole process. If the cg module is already loaded, the
    // failure cannot be provoked and this half is skipped.
    if (!quarn::io::ModuleRegistry::instance().isModuleLoaded("cg")) {
        try {
            ShaderProgram::loadFromFile(name, 0);
            ADD_FAILURE() << "loaded without the cg module";
        } catch (const quarn::core::Exception& error) {
            EXPECT_EQ(error.getMessage(), "Unsupported shader program language");
        }
    }
    // From here on the same file loads, which also shows that the failed attempt left nothing
    // behind that blocks it.
    quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
    EXPECT_NE(dynamic_cast<CgProgram*>(ShaderProgram::loadFromFile(name, 0).get()), nullptr);
}

TEST_F(ShaderProgramTest, AnUnreflectedClassIsReported)
{
    // Language 1 names a Direct3D class that is never registered here.
    EXPECT_THROW(ShaderProgram::createShaderProgram(Display::instance(), ShaderProgram::LANGUAGE_GLSL + 100),
                 quarn::core::Exception);
    struct Direct3DDisplay : RecordingDisplay
    {
        Direct3DDisplay() { m_api = API_DIRECT3D; }
    } display;
    // The language does name a class for this interface, so the failure comes one step later than
    // above, when reflection cannot find that class.
    EXPECT_THROW(ShaderProgram::createShaderProgram(display, ShaderProgram::LANGUAGE_DIRECT3D_ASSEMBLY),
                 quarn::reflect::UnreflectedTypeException);
}

TEST_F(ShaderProgramTest, StringProgramsRegisterOnlyWithAName)
{
    ShaderProgramRefPtr first = ShaderProgram::loadFromString(ShaderProgram::LANGUAGE_GLSL, "a", 0);
    // Same language and same code, but without a name there is no key to find the first program
    // by, so a second one is built.
    ShaderProgramRefPtr second = ShaderProgram::loadFromString(ShaderProgram::LANGUAGE_GLSL, "a", 0);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(dynamic_cast<TestProgram&>(*first).compiled, std::vector<std::string>{"a@main"});

    // The fixture's address goes into the name to make a clash with an entry left in the shared
    // resource manager unlikely.
    const std::string name = "string program " + std::to_string(reinterpret_cast<std::uintptr_t>(this));
    ShaderProgramRefPtr named = ShaderProgram::loadFromStringWithName(name, "b", ShaderProgram::LANGUAGE_GLSL, 1);
    // The name alone decides: the cached program is returned and the new code "c" is ignored.
    EXPECT_EQ(ShaderProgram::loadFromStringWithName(name, "c", ShaderProgram::LANGUAGE_GLSL, 1).get(), named.get());
    std::ostringstream printed;
    named->print(printed);
    EXPECT_EQ(printed.str(), "Fragment program\nCodeResource\nb\nlisting\n");
}

TEST_F(ShaderProgramTest, ProgramsSharingAUniformKeepTheirOwnLocations)
{
    UniformRefPtr shared(new uniforms::FloatUniform(1.0f, "shared"));
    ShaderProgramRefPtr first = ShaderProgram::loadFromString(ShaderProgram::LANGUAGE_GLSL, "first", 0);
    ShaderProgramRefPtr second = ShaderProgram::loadFromString(ShaderProgram::LANGUAGE_GLSL, "second", 0);
    // The starts of 10 and 20 keep the two apart. Each compilation sees -1 on its first bind and
    // its own number on the second. Were the location stored in the shared uniform, b would first
    // see 10 instead of -1.
    TestCompilation a(10);
    TestCompilation b(20);
    a.setProgram(first.get(), {shared});
    b.setProgram(second.get(), {shared});
    a.bind(nullptr);
    b.bind(nullptr);
    a.bind(nullptr);
    b.bind(nullptr);
    EXPECT_EQ(a.seen, (std::vector<std::int32_t>{-1, 10}));
    EXPECT_EQ(b.seen, (std::vector<std::int32_t>{-1, 20}));
    EXPECT_EQ(shared->getIndex(), -1) << "the uniform itself caches nothing";
}

TEST_F(ShaderProgramTest, ANewSerialOrARelinkLooksUniformsUpAgain)
{
    UniformRefPtr uniform(new uniforms::FloatUniform(1.0f, "u"));
    ShaderProgramRefPtr program = ShaderProgram::loadFromString(ShaderProgram::LANGUAGE_GLSL, "one", 0);
    TestCompilation compilation(5);
    compilation.setProgram(program.get(), {uniform});
    compilation.bind(nullptr);
    compilation.bind(nullptr);
    // New code gives the program a new serial, so the stored location 5 no longer holds and the
    // third bind sees -1. The link count stays at 1, because a changed serial resets the slots
    // without another link.
    program->loadString("two", "");
    compilation.bind(nullptr);
    EXPECT_EQ(compilation.seen, (std::vector<std::int32_t>{-1, 5, -1}));
    EXPECT_EQ(compilation.links, 1);

    // Unlinking has the stronger effect: the next bind links again, for a count of 2, and again
    // starts from an empty slot.
    compilation.unlink();
    compilation.bind(nullptr);
    EXPECT_EQ(compilation.links, 2);
    EXPECT_EQ(compilation.seen.back(), -1);
}

TEST_F(ShaderProgramTest, ClosingTheDisplayUnloadsAndTheNextBindRestores)
{
    RecordingDisplay& display = recording();
    display.open(mode(64, 64));
    UniformRefPtr uniform(new uniforms::FloatUniform(1.0f, "u"));
    ShaderProgramRefPtr program = ShaderProgram::loadFromString(ShaderProgram::LANGUAGE_GLSL, "code", 0);
    // Only a plain reference; `program` has to stay in scope for as long as the counters are read
    // through it.
    auto& test = dynamic_cast<TestProgram&>(*program);
    {
        TestCompilation compilation(7);
        compilation.setProgram(program.get(), {uniform});
        compilation.bind(nullptr);
        EXPECT_TRUE(compilation.isLinked());

        // Closing the display makes its device objects invalid, so the compilation drops its link
        // and the program unloads. Both objects live on and recover at the next bind.
        display.close();
        EXPECT_FALSE(compilation.isLinked());
        EXPECT_EQ(program->getState(), quarn::assets::Resource::STATE_UNLOADED);
        EXPECT_EQ(test.unloads, 1);

        display.open(mode(64, 64));
        // This one bind restores the program and links it again. Restoring is counted apart from
        // loading, since it starts from the code the program kept.
        compilation.bind(nullptr);
        EXPECT_TRUE(compilation.isLinked());
        EXPECT_EQ(program->getState(), quarn::assets::Resource::STATE_LOADED);
        EXPECT_EQ(test.restores, 1);
        // Both binds saw an empty slot, so the location from before the close was not carried over
        // to the new link.
        EXPECT_EQ(compilation.seen, (std::vector<std::int32_t>{-1, -1}));
    }
    EXPECT_EQ(program->getCode(), "code") << "the source is kept for the next restore";
}

TEST_F(ShaderProgramTest, ListenersLeaveTheDisplayWithTheirObjects)
{
    recording();
    // Counted relative to a baseline, because the display may already have listeners of its own.
    const std::size_t before = Display::instance().getListeners().size();
    {
        ShaderProgramRefPtr program(new GLSLProgram);
        TestCompilation compilation;
        // The program and the compilation add one listener each. Leaving the scope must remove
        // both, or the display would later call into destroyed objects.
        EXPECT_EQ(Display::instance().getListeners().size(), before + 2);
    }
    EXPECT_EQ(Display::instance().getListeners().size(), before);

    // A program that outlives its display leaves it alone.
    ShaderProgramRefPtr survivor(new GLSLProgram);
    // The display goes first here, so the survivor's listener has to be detached from its program
    // now, before the survivor itself is destroyed at the end of the test.
    Display::destroyDisplay();
    EXPECT_EQ(survivor->getListener()->getProgram(), nullptr);
}

} // namespace
} // namespace quarn::graphics::test
