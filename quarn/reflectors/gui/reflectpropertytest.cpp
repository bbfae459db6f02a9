/*
 * Registers a test object that has a property for many kinds of value, and the developer frame
 * that goes with it. Plain properties are bound straight to getters and setters, while the three
 * lists go through a set of templates. Each list is described by four member function pointers,
 * which addList copies into a counter, an iterator, an adder and a remover. Those receive the
 * object as a boxed owner at each call, so one set of templates serves both strings and object
 * pointers.
 */
#include <cstddef>
#include <vector>

#include "quarn/modules/gui/propertytest.h"
#include "quarn/modules/gui/view/testpanel.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registerrefptr.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflectors/gui/guireflectors.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/reflect/scriptaccessannotation.h"

namespace quarn::guireflectors {

using quarn::gui::PropertyTest;
using quarn::reflect::Reflector;
using quarn::reflect::Value;

namespace {

// One list of the test object, reached through its member functions.
template <class Element> struct ListAccess
{
    // Must return a reference to the vector itself. The helpers below pass that reference on, and
    // the counter and iterator read from it directly.
    const std::vector<Element>& (PropertyTest::*list)() const;
    // The element is passed by value, and member pointers must match exactly: for strings the
    // member has to take std::string, and one taking a const reference would not compile here.
    void (PropertyTest::*add)(Element);
    void (PropertyTest::*remove)(Element);
    void (PropertyTest::*clear)();
};

template <class Element> const std::vector<Element>& listOf(const Value& owner, const ListAccess<Element>& access)
{
    // The parentheses around the member access are required, because a call binds tighter than the
    // ->* operator. The owner must hold a live PropertyTest, since the pointer is used unchecked.
    return (owner.getPointer<PropertyTest>()->*access.list)();
}

template <class Element> class ListCounter : public quarn::reflect::ElementCounter
{
public:
    // The four pointers are copied, so the description may be a temporary, as it is in the calls
    // to addList.
    explicit ListCounter(ListAccess<Element> access) : m_access(access) {}
    unsigned count(const Value& owner) const override { return unsigned(listOf(owner, m_access).size()); }
    bool empty(const Value& owner) const override { return count(owner) == 0; }

private:
    ListAccess<Element> m_access;
};

template <class Element> class ListIterator : public quarn::reflect::ElementIterator
{
public:
    explicit ListIterator(ListAccess<Element> access) : m_access(access) {}
    // Reads first and advances afterwards, with no bounds check, so hasNext has to be asked before
    // each call. For a list of two strings it reads index 0 and 1; at position 2 hasNext turns
    // false.
    Value next(const Value& owner) override { return Value(listOf(owner, m_access)[m_position++]); }
    bool hasNext(const Value& owner) override { return m_position < listOf(owner, m_access).size(); }
    quarn::reflect::Type* type() const override { return quarn::reflect::typeOf<Element>(); }
    // The clone keeps the list description but starts at position 0, so it begins a new walk and
    // does not continue this one.
    quarn::reflect::ElementIterator* clone() const override { return new ListIterator(m_access); }

private:
    ListAccess<Element> m_access;
    std::size_t m_position = 0;
};

template <class Element> Element elementOf(const Value& element)
{
    // The choice is made at compile time, and it has to be. PropertyTest* loses its star and is
    // fetched as a pointer to PropertyTest, while std::string is fetched by value. With an
    // ordinary if, both branches would be compiled for strings, and a string pointer does not
    // convert to a string.
    if constexpr (std::is_pointer_v<Element>)
        return element.getPointer<std::remove_pointer_t<Element>>();
    else
        return element.getValue<Element>();
}

template <class Element> class ListAdder : public quarn::reflect::ElementAdder
{
public:
    explicit ListAdder(ListAccess<Element> access) : m_access(access) {}
    void add(const Value& owner, const Value& element) const override
    {
        (owner.getPointer<PropertyTest>()->*m_access.add)(elementOf<Element>(element));
    }

private:
    ListAccess<Element> m_access;
};

template <class Element> class ListRemover : public quarn::reflect::ElementRemover
{
public:
    explicit ListRemover(ListAccess<Element> access) : m_access(access) {}
    // Removal goes by value and not by index. Which entry goes when a list holds equal ones, or
    // what happens when there is no match, is decided by the object's own member.
    void remove(const Value& owner, const Value& element) const override
    {
        (owner.getPointer<PropertyTest>()->*m_access.remove)(elementOf<Element>(element));
    }
    void clear(const Value& owner) const override { (owner.getPointer<PropertyTest>()->*m_access.clear)(); }

private:
    ListAccess<Element> m_access;
};

// The element type must be written out in the call, because a list in braces gives the compiler
// nothing to deduce it from. Each of the four accessors gets its own copy of the description.
template <class Element>
void addList(Reflector<PropertyTest>& reflector, const char* name, ListAccess<Element> access)
{
    quarn::reflect::addContainerProperty(reflector, name, new ListIterator<Element>(access),
                                         new ListCounter<Element>(access), new ListAdder<Element>(access),
                                         new ListRemover<Element>(access));
}

} // namespace

void reflectPropertyTest()
{
    // A named variable, since addList takes the reflector by reference and is called three times
    // after the chain ends.
    Reflector<PropertyTest> reflector("quarn::gui::PropertyTest");
    // The enumerations are entered before the properties. The call to annotateProperty names no
    // property, so it has to stay behind filename and ahead of vector; inserting another property
    // between them would move the annotation.
    reflector.base<quarn::core::RefCounted>()
        .constructor<>()
        .constructor<const PropertyTest&>({"other"})
        .method("test", &PropertyTest::test)
        .method("test2", &PropertyTest::test2)
        .method("test3", &PropertyTest::test3)
        .method("test4", &PropertyTest::test4)
        .method("test5", &PropertyTest::test5)
        .enumeration<PropertyTest::Enum>("quarn::gui::PropertyTest::Enum",
                                         {{"FIRST", PropertyTest::FIRST},
                                          {"SECOND", PropertyTest::SECOND},
                                          {"THIRD", PropertyTest::THIRD},
                                          {"FOURTH", PropertyTest::FOURTH},
                                          {"FIFTH", PropertyTest::FIFTH},
                                          {"SIXTH", PropertyTest::SIXTH}})
        .enumeration<PropertyTest::Dummy>("quarn::gui::PropertyTest::Dummy",
                                          {{"DUMMY_NONE", PropertyTest::DUMMY_NONE},
                                           {"DUMMY_SOME", PropertyTest::DUMMY_SOME},
                                           {"DUMMY_ALL", PropertyTest::DUMMY_ALL}})
        .property("boolean", &PropertyTest::getBoolean, &PropertyTest::setBoolean)
        .property("boolean1", &PropertyTest::getBoolean1, &PropertyTest::setBoolean1)
        .property("boolean2", &PropertyTest::getBoolean2, &PropertyTest::setBoolean2)
        .property("integer", &PropertyTest::getInteger, &PropertyTest::setInteger)
        .property("enumeration", &PropertyTest::getEnumeration, &PropertyTest::setEnumeration)
        .property("enum2", &PropertyTest::getEnum2, &PropertyTest::setEnum2)
        .property("unsignedInteger", &PropertyTest::getUnsignedInteger, &PropertyTest::setUnsignedInteger)
        .property("floatingPoint", &PropertyTest::getFloatingPoint, &PropertyTest::setFloatingPoint)
        .property("doublePoint", &PropertyTest::getDoublePoint, &PropertyTest::setDoublePoint)
        .property("string", &PropertyTest::getString, &PropertyTest::setString)
        .property("string2", &PropertyTest::getString2, &PropertyTest::setString2)
        .property("filename", &PropertyTest::getFilename, &PropertyTest::setFilename)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"filename"}))
        // Editors offer a file name for it.
        .annotateProperty(new quarn::serialize::SerializationAnnotation(false, false, true))
        .property("vector", &PropertyTest::getVector, &PropertyTest::setVector)
        .property("quaternion", &PropertyTest::getQuaternion, &PropertyTest::setQuaternion)
        .property("matrix", &PropertyTest::getMatrix, &PropertyTest::setMatrix)
        .property("color", &PropertyTest::getColor, &PropertyTest::setColor)
        .property("link", &PropertyTest::getLink, &PropertyTest::setLink);
    // The pointers come in the order get, add, remove, clear. The members for adding and removing
    // have the same type, so exchanging them would compile and turn each add into a removal.
    addList<std::string>(reflector, "strings",
                         {&PropertyTest::getStrings, &PropertyTest::addString, &PropertyTest::removeString,
                          &PropertyTest::clearStrings});
    addList<PropertyTest*>(reflector, "propertyTests",
                           {&PropertyTest::getPropertyTests, &PropertyTest::addPropertyTest,
                            &PropertyTest::removePropertyTest, &PropertyTest::clearPropertyTests});
    // A second list of the same element type. Its members differ from the first list's by the
    // final 2 alone, and a mix of the two sets would compile, so all four need checking when this
    // is edited.
    addList<PropertyTest*>(reflector, "propertyTests2",
                           {&PropertyTest::getPropertyTests2, &PropertyTest::addPropertyTest2,
                            &PropertyTest::removePropertyTest2, &PropertyTest::clearPropertyTests2});
    // Gives the counted pointer type a name of its own, separate from the class name, where the
    // panel below uses the shorter refPtr call.
    quarn::reflect::registerRefPtr<PropertyTest>("quarn::gui::PropertyTestPtr");
}

void reflectTestPanel()
{
    using quarn::gui::TestPanel;
    // Runs at the end of the view step and not beside the test object, because Frame must already
    // be registered. The handlers are listed so that the panel's widgets can have them called by
    // name.
    Reflector<TestPanel>("quarn::gui::TestPanel")
        .base<quarn::gui::Frame>()
        .constructor<>()
        .method("button1Handler", &TestPanel::button1Handler)
        .method("checkBoxHandler", &TestPanel::checkBoxHandler)
        .method("sliderHandler", &TestPanel::sliderHandler)
        .method("choiceHandler", &TestPanel::choiceHandler)
        .method("textHandler", &TestPanel::textHandler)
        .method("textEnterHandler", &TestPanel::textEnterHandler)
        .refPtr();
}

} // namespace quarn::guireflectors
