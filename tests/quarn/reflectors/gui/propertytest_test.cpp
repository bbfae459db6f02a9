/*
 * Drives the property test object of the GUI through reflection alone and compares the outcome
 * with its C++ getters. The two helpers below find a type or one of the object's properties by
 * name and record a failure if it is missing, which keeps the tests short. From there the tests
 * cover default values, enumerations set by label, copying, and lists that are changed through
 * their containers. The last test turns to the toolkit's other types: which can be constructed or
 * destroyed, and whether their names are unique.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/propertytest.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typedestructor.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/serialize/serializationannotation.h"

namespace {

using quarn::gui::PropertyTest;
using quarn::reflect::Property;
using quarn::reflect::Type;
using quarn::reflect::TypeRegistry;
using quarn::reflect::Value;

// Uses EXPECT because the ASSERT macros return without a value and so don't compile in a function
// that returns one. After a failed lookup the caller therefore receives null.
Type* typeNamed(const char* name)
{
    Type* type = TypeRegistry::instance().getTypeByName(name);
    EXPECT_NE(type, nullptr) << name;
    return type;
}

// Looks on PropertyTest itself, so the name must be registered there and not on a base class.
Property* property(const char* name)
{
    Property* found = typeNamed("quarn::gui::PropertyTest")->findOwnProperty(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A test object made by name shows the defaults its editors start from.
TEST(PropertyTestTest, MadeByNameWithItsDefaults)
{
    const Value made = typeNamed("quarn::gui::PropertyTest")->instantiate();
    // instantiate returns the new object as a raw pointer in a Value. Taking a counted pointer at
    // once ties its lifetime to the test, while made stays usable as the object argument.
    quarn::core::RefPtr<PropertyTest> test(made.getPointer<PropertyTest>());
    ASSERT_TRUE(test);
    // Expected values are written as the text a Value prints, which lets one loop cover several
    // types: a boolean appears as 0 or 1 and an enumeration as its label.
    const std::map<std::string, std::string> defaults = {
        {"boolean", "0"},       {"boolean1", "1"},          {"integer", "123"},
        {"enumeration", "THIRD"}, {"unsignedInteger", "0"}, {"string", "n/a"},
        {"string2", "also n/a"}, {"filename", ""}};
    for (const auto& [name, text] : defaults)
        EXPECT_EQ(property(name.c_str())->getValue(made).toString(), text) << name;
    EXPECT_FLOAT_EQ(test->getFloatingPoint(), 3.1415f);
    EXPECT_EQ(test->getVector().y, 2.2f);
    EXPECT_EQ(test->getQuaternion().x, 9.9f);
    EXPECT_EQ(test->getQuaternion().w, 6.6f);
    // The indices are row, then column. A matrix filled column by column would have 2.2 at (1, 0)
    // instead, so this catches a transposed default.
    EXPECT_EQ(test->getMatrix()(0, 1), 2.2f) << "rows as written";
    EXPECT_EQ(test->getMatrix()(2, 1), 10.1f);
    EXPECT_EQ(test->getColor().a, 0.6f);
    EXPECT_EQ(test->getEnum2(), 0);
    EXPECT_EQ(test->getLink(), nullptr);

    // A filename is stored like any other string; what sets it apart is this annotation, found in
    // the property's annotation set.
    const quarn::serialize::SerializationAnnotation* file =
        quarn::serialize::SerializationAnnotation::find(property("filename")->annotationSet());
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->isFilename());

    Value result;
    const Value argument(std::string("ing"));
    // The single argument is passed by address with a count of 1, and made is the object the
    // method runs on.
    typeNamed("quarn::gui::PropertyTest")->findOwnMethod("test3")->invoke(result, made, &argument, 1);
    EXPECT_EQ(result.getValue<std::string>(), "testing");
}

TEST(PropertyTestTest, EnumerationsByName)
{
    quarn::core::RefPtr<PropertyTest> test(new PropertyTest());
    const Value object(test.get());
    // The Value is read from the property first so that it already has the enumeration's type.
    // That type is what lets fromString turn a label into a number; a fresh Value would have none.
    Value value = property("enumeration")->getValue(object);
    value.fromString("FIFTH");
    property("enumeration")->setValue(object, value);
    // Enumerators count from zero, so the fifth one is 4.
    EXPECT_EQ(test->getEnumeration(), 4);
    EXPECT_EQ(property("enumeration")->getValue(object).toString(), "FIFTH");
    // The helper reports a missing name itself, so its result can be ignored.
    for (const char* name : {"quarn::gui::PropertyTest::Enum", "quarn::gui::PropertyTest::Dummy",
                             "quarn::gui::PropertyTestPtr"})
        typeNamed(name);
}

// The copy shares the link; a list removes every equal entry.
TEST(PropertyTestTest, CopiesAndLists)
{
    quarn::core::RefPtr<PropertyTest> test(new PropertyTest()), other(new PropertyTest());
    test->setLink(other.get());
    test->setInteger(7);
    Value copied;
    // The source is wrapped as a const reference, the form in which a copy constructor takes its
    // argument.
    const Value original(static_cast<const PropertyTest&>(*test));
    // The copy constructor is recognised by its single parameter. Another constructor with one
    // parameter would be invoked here too, so this selection has to change if one is registered.
    for (quarn::reflect::Constructor* constructor : typeNamed("quarn::gui::PropertyTest")->constructors())
        if (constructor->parameters().size() == 1)
            constructor->invoke(copied, &original, 1);
    quarn::core::RefPtr<PropertyTest> copy(copied.getPointer<PropertyTest>());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getInteger(), 7);
    EXPECT_EQ(copy->getLink(), other.get());

    const Value object(test.get());
    const quarn::reflect::ContainerAnnotation* list = property("propertyTests")->getContainerAnnotation();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->elementAdder(), nullptr);
    // The same object is added twice on purpose: the list keeps duplicates and reaches 2, then a
    // single remove brings it to 0.
    list->elementAdder()->add(object, Value(other.get()));
    list->elementAdder()->add(object, Value(other.get()));
    EXPECT_EQ(list->elementCounter()->count(object), 2u);
    list->elementRemover()->remove(object, Value(other.get()));
    EXPECT_EQ(list->elementCounter()->count(object), 0u) << "both entries go";
    const quarn::reflect::ContainerAnnotation* strings = property("strings")->getContainerAnnotation();
    ASSERT_NE(strings, nullptr);
    strings->elementAdder()->add(object, Value(std::string("a")));
    EXPECT_EQ(test->getStrings(), std::vector<std::string>{"a"});
    EXPECT_FALSE(strings->isReadOnly());
}

// What the registered names of the toolkit's core allow and refuse.
TEST(PropertyTestTest, RegisteredGuiNamesMatchWhatScriptsMayDo)
{
    Type* manager = typeNamed("quarn::gui::GuiManager");
    // The type has a destructor entry even though it may not be deleted. The refusal comes when
    // destroy is called, not from a missing entry.
    ASSERT_NE(manager->destructor(), nullptr);
    try {
        manager->destructor()->destroy(Value(&quarn::gui::GuiManager::getInstance()));
        FAIL() << "the GUI manager was deleted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Destructor of type 'quarn::gui::GuiManager' is inaccessible!");
    }
    // The two negations cancel out: the list must be empty, so scripts can't construct a manager,
    // nor a sizer of the base type in the next line.
    EXPECT_FALSE(!manager->constructors().empty());
    EXPECT_FALSE(!typeNamed("quarn::gui::Sizer")->constructors().empty());
    EXPECT_NE(typeNamed("quarn::gui::Sizer")->findOwnProperty("window"), nullptr);
    EXPECT_TRUE(!typeNamed("quarn::gui::WindowIntersector")->constructors().empty());
    Type* panel = typeNamed("quarn::gui::TestPanel");
    for (const char* handler : {"button1Handler", "checkBoxHandler", "sliderHandler", "choiceHandler", "textHandler",
                                "textEnterHandler"})
        EXPECT_NE(panel->findOwnMethod(handler), nullptr) << handler;

    // No two types of the toolkit share a name.
    std::map<std::string, int> names;
    // Types that refer to another type, such as pointers, are left out, as are types that were
    // mentioned but not registered. What remains is counted by name, so two types registered as
    // one name give 2.
    for (Type* type : TypeRegistry::getNamespaceTypes("quarn::gui"))
        if (type->isRegistered() && !type->referencedType())
            ++names[type->name()];
    for (const auto& [name, count] : names)
        EXPECT_EQ(count, 1) << name;
}

} // namespace
