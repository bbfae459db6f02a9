/*
 * Checks the reflection data of the core types: that they can be looked up by name, and that
 * reads, writes and calls made through them reach the real C++ objects. The names that must exist
 * stand in one table, which the first test walks row by row. The other tests look up a type, take
 * a property, method or constructor from it, and hand over the target object and the arguments
 * wrapped in Value. Results are then compared with what the C++ interface itself reports. The
 * logger is shared by the whole process, so the test that changes it puts the old level back.
 */
#include "quarn/reflectors/core/corereflectors.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quarn/core/controller.h"
#include "quarn/core/identifier.h"
#include "quarn/core/logger.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuereader.h"
#include "quarn/reflect/valuewriter.h"
#include "quarn/serialize/serializationannotation.h"
#include "tests/support/reflectedtypes.h"

using namespace quarn::reflect;

namespace {

Type* named(const std::string& name)
{
    return quarn::test::namedType(name);
}

using Expected = quarn::test::ExpectedType;

// Scripts and stored files use these names.
const std::vector<Expected> CORE_TYPES = {
    {"quarn::core::Assert", {}, {"setDefaultHandlers", "setAssertExceptionHandlers"}, {}, 0},
    {"quarn::core::Buffer", {"quarn::core::BufferBase"}, {}, {"count"}, 0},
    {"quarn::core::BufferBase", {}, {}, {"sizeInBytes"}, 0},
    {"quarn::core::Controllable", {"quarn::core::Updateable"}, {}, {"controllers"}, 0},
    {"quarn::core::Controller",
     {"quarn::core::Controllable", "quarn::core::RefCounted"},
     {"evaluate", "clone"},
     {"enabled"},
     0},
    {"quarn::core::Dumpable", {}, {}, {}, 0},
    {"quarn::core::Identifier", {}, {"decode", "isValid"}, {"code"}, 5},
    {"quarn::core::Logger",
     {},
     {"instance"},
     {"verbosity", "LOG_QUIET", "LOG_ERROR", "LOG_WARNING", "LOG_INFO", "LOG_DEBUG", "LOG_TRACE"},
     0},
    {"quarn::core::Named", {}, {}, {"name", "id"}, 0},
    {"quarn::logic::Pacemaker",
     {"quarn::core::Updateable"},
     {"tick", "instance", "beginFrame", "endFrame"},
     {"updateables", "updateEnabled", "updateTimeScale", "updateTimeOffset", "maximumUpdateFrequency",
      "frameTime", "deltaTime"},
     1},
    {"quarn::core::RefCounted", {}, {"addReference", "release", "shared"}, {}, 0},
    {"quarn::core::Shell", {"quarn::core::RefCounted"}, {"interpret"}, {}, 0},
    {"quarn::core::Profiler", {}, {"instance", "beginFrame", "endFrame", "outputStatisticsToFile"}, {}, 0},
    {"quarn::core::Timer", {"quarn::core::RefCounted"}, {"start", "stop", "pause", "getTime"}, {"state"}, 0},
    {"quarn::core::Updateable", {}, {"update"}, {}, 0},
    {"quarn::system::Library", {"quarn::core::RefCounted"}, {}, {}, 0},
    {"quarn::system::Platform",
     {},
     {"instance", "time", "loadLibrary", "isDebugBuild", "breakIntoDebugger"},
     {},
     0},
};

TEST(CoreReflectorsTest, EveryCoreTypeIsFoundByNameWithItsBasesAndMembers)
{
    for (const Expected& expected : CORE_TYPES) {
        Type* type = quarn::test::expectRegistered(expected);
        // The next line dereferences the type, so a failed lookup has to end the test here. The
        // rows after the failing one are then not checked.
        ASSERT_NE(type, nullptr) << expected.name;
        EXPECT_NE(type->destructor(), nullptr) << expected.name;
    }
    // The reference-counting pointer is registered as a type of its own, under a flat name without
    // template brackets.
    EXPECT_NE(named("quarn::core::RefCountedRefPtr"), nullptr);
}

TEST(CoreReflectorsTest, StaticAndReadOnlyMembers)
{
    Type* logger = named("quarn::core::Logger");
    EXPECT_TRUE(logger->findOwnMethod("instance")->isStatic());
    EXPECT_TRUE(named("quarn::logic::Pacemaker")->findOwnMethod("endFrame")->isStatic());
    EXPECT_FALSE(named("quarn::logic::Pacemaker")->findOwnMethod("tick")->isStatic());
    EXPECT_TRUE(named("quarn::core::Identifier")->findOwnProperty("code")->isReadOnly());
    EXPECT_TRUE(named("quarn::core::BufferBase")->findOwnProperty("sizeInBytes")->isReadOnly());
    EXPECT_FALSE(named("quarn::core::Buffer")->findOwnProperty("count")->isReadOnly());
    // The property is called "id" in lookups but "ID" where it is shown to people, so both names
    // are checked.
    Property* id = named("quarn::core::Named")->findOwnProperty("id");
    EXPECT_TRUE(id->isReadOnly());
    EXPECT_EQ(id->prettyName(), "ID");
    // Transience is not a flag of the property. It sits in an annotation attached to it, which has
    // to be found in the annotation set first.
    const auto* serialization = quarn::serialize::SerializationAnnotation::find(id->annotationSet());
    ASSERT_NE(serialization, nullptr);
    EXPECT_TRUE(serialization->isTransient()) << "ids are drawn anew and never stored";
}

TEST(CoreReflectorsTest, LoggerVerbosityConstantsAndText)
{
    Property* warning = named("quarn::core::Logger")->findOwnProperty("LOG_WARNING");
    ASSERT_TRUE(warning->isStatic());
    // A static property needs no object, so an empty Value is passed in its place.
    EXPECT_EQ(warning->getValue(Value()).getValue<int>(), 2);

    Type* verbosity = named("quarn::core::Logger::Verbosity");
    ASSERT_NE(verbosity, nullptr);
    Value value;
    std::istringstream in("LOG_DEBUG");
    // The reader turns the name of a constant into its enum value: the text LOG_DEBUG becomes 4.
    // The writer below goes the other way and gives the name, not the number.
    verbosity->getReader()->read(in, value);
    EXPECT_EQ(value.getValue<int>(), 4);
    std::ostringstream out;
    verbosity->getWriter()->write(out, Value(quarn::core::Logger::LOG_TRACE));
    EXPECT_EQ(out.str(), "LOG_TRACE");
}

TEST(CoreReflectorsTest, VerbosityWrittenThroughReflectionReachesTheLogger)
{
    quarn::core::Logger& logger = quarn::core::Logger::instance();
    // Kept so that the last line can restore it; otherwise later tests in the same process would
    // run at level 1.
    const int before = logger.getVerbosity();
    Property* verbosity = named("quarn::core::Logger")->findOwnProperty("verbosity");
    // The Value wraps a pointer to the logger, so the write changes the shared instance. The
    // getter is asked first, then the property, to show that both see the same state.
    verbosity->setValue(Value(&logger), Value(1));
    EXPECT_EQ(logger.getVerbosity(), 1);
    EXPECT_EQ(verbosity->getValue(Value(&logger)).getValue<int>(), 1);
    logger.setVerbosity(before);
}

TEST(CoreReflectorsTest, IdentifierMadeByNameMatchesTheEncoding)
{
    Type* identifier = named("quarn::core::Identifier");
    Value text[] = {Value(std::string("abc"))};
    // The argument array is used twice: here its contents choose a constructor that accepts them,
    // and below the same array is passed to the call.
    Constructor* constructor = identifier->findConstructor(text, 1);
    ASSERT_NE(constructor, nullptr);
    // The parameter name shows which constructor was picked.
    EXPECT_EQ(constructor->parameters()[0].name(), "s");
    Value made;
    constructor->invoke(made, text, 1);
    Value code = identifier->findOwnProperty("code")->getValue(made);
    EXPECT_EQ(code.getValue<std::uint64_t>(), quarn::core::Identifier::encodeName("abc"));

    // Made without arguments, an identifier has to count as not valid.
    Value empty = identifier->instantiate();
    Value valid;
    identifier->findOwnMethod("isValid")->invoke(valid, empty, nullptr, 0);
    EXPECT_FALSE(valid.getValue<bool>());
    // Both Values hold pointers to objects that this test owns, so it deletes them itself, after
    // the last use of either.
    delete empty.getPointer<quarn::core::Identifier>();
    delete made.getPointer<quarn::core::Identifier>();
}

// Gives the test a controller it can create: evaluate() does nothing and clone() returns a new
// copy. It serves as owner and as child alike, because a Controller is also a Controllable.
class CountingController : public quarn::core::Controller
{
public:
    void evaluate(double, double) override {}
    Controller* clone() const override { return new CountingController(*this); }
};

TEST(CoreReflectorsTest, ControllersAreAContainerThatAttachesAndDetaches)
{
    quarn::core::Controller* owner = new CountingController;
    // Holds a reference to the owner for the whole test; the raw pointer beside it is used just
    // for the cast and the comparison.
    quarn::core::ControllerRefPtr holder(owner);
    quarn::core::ControllerRefPtr child(new CountingController);
    Property* controllers = named("quarn::core::Controllable")->findOwnProperty("controllers");
    ContainerAnnotation* container = controllers->annotationSet().containerAnnotation();
    ASSERT_NE(container, nullptr);
    EXPECT_FALSE(controllers->isReadOnly());

    // The property belongs to Controllable, so the pointer is cast to that base before it is
    // wrapped.
    Value object(static_cast<quarn::core::Controllable*>(owner));
    container->elementAdder()->add(object, Value(child.get()));
    EXPECT_EQ(child->getControllable(), owner);
    EXPECT_EQ(container->elementCounter()->count(object), 1u);
    // The annotation hands out its iterator for cloning, and the walk runs on the copy, which the
    // unique_ptr deletes. With one child attached, hasNext() is true once and false after next().
    std::unique_ptr<ElementIterator> walk(container->elementIterator()->clone());
    ASSERT_TRUE(walk->hasNext(object));
    EXPECT_EQ(walk->next(object).getPointer<quarn::core::Controller>(), child.get());
    EXPECT_FALSE(walk->hasNext(object));

    container->elementRemover()->remove(object, Value(child.get()));
    // The child can still be asked after its removal because the test holds its own reference to
    // it.
    EXPECT_EQ(child->getControllable(), nullptr);
    EXPECT_TRUE(container->elementCounter()->empty(object));
}

} // namespace
