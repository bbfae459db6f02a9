/*
 * Holds sample values behind plain getters and setters, with no checks and no notification when a
 * value changes. Scalars, strings and math types are stored by value, the link is a counted
 * reference, and the two object lists store bare pointers. Those three kinds of storage decide who
 * keeps what alive.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/graphics/color.h"
#include "quarn/math/matrix.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"

namespace quarn::gui {

// A developer fixture with one property of every kind the property panel
// edits: the test panel shows one, and scripts may make their own.
class PropertyTest : public quarn::core::RefCounted
{
public:
    // The enumerators of both enumerations live in the scope of the class, so a name can be used
    // in only one of them.
    enum Enum { FIRST = 0, SECOND = 1, THIRD = 2, FOURTH = 3, FIFTH = 4, SIXTH = 5 };
    enum Dummy { DUMMY_NONE = 0, DUMMY_SOME = 1, DUMMY_ALL = 2 };

    PropertyTest();
    // Field by field: the link is shared, the pointer lists are copied as
    // pointers.
    PropertyTest(const PropertyTest& other);
    // Copies are made only by construction, directly or through clone().
    PropertyTest& operator=(const PropertyTest&) = delete;
    ~PropertyTest() override;

    // The caller has to take the new object into a counted reference. A derived class must
    // override this, or its clone will be a plain PropertyTest without the derived part.
    virtual PropertyTest* clone() const { return new PropertyTest(*this); }
    virtual void ignore(int) {}

    void test() const {}
    std::string test2() const { return "test"; }
    // Puts the fixed word in front: "abc" gives "testabc", and an empty string gives "test".
    std::string test3(const std::string& s) const { return "test" + s; }
    void test4(const PropertyTest*) {}
    // Unlike the bare pointer of test4(), this parameter holds a reference of its own for the
    // length of the call.
    void test5(quarn::core::RefPtr<PropertyTest>) {}

    bool getBoolean() const { return m_boolean; }
    void setBoolean(bool value) { m_boolean = value; }
    bool getBoolean1() const { return m_boolean1; }
    void setBoolean1(bool value) { m_boolean1 = value; }
    bool getBoolean2() const { return m_boolean2; }
    void setBoolean2(bool value) { m_boolean2 = value; }
    int getInteger() const { return m_integer; }
    void setInteger(int value) { m_integer = value; }
    Enum getEnumeration() const { return m_enumeration; }
    void setEnumeration(Enum value) { m_enumeration = value; }
    Dummy getEnum2() const { return m_enum2; }
    void setEnum2(Dummy value) { m_enum2 = value; }
    unsigned int getUnsignedInteger() const { return m_unsignedInteger; }
    void setUnsignedInteger(unsigned int value) { m_unsignedInteger = value; }
    float getFloatingPoint() const { return m_floatingPoint; }
    void setFloatingPoint(float value) { m_floatingPoint = value; }
    double getDoublePoint() const { return m_doublePoint; }
    void setDoublePoint(double value) { m_doublePoint = value; }
    // Returns the member itself, not a copy: the reference is valid as long as this object lives
    // and shows later changes.
    const std::string& getString() const { return m_string; }
    void setString(const std::string& value) { m_string = value; }
    const std::string& getString2() const { return m_string2; }
    void setString2(const std::string& value) { m_string2 = value; }
    const std::string& getFilename() const { return m_filename; }
    void setFilename(const std::string& value) { m_filename = value; }
    const quarn::math::Vector& getVector() const { return m_vector; }
    void setVector(quarn::math::Vector value) { m_vector = value; }
    const quarn::math::Quaternion& getQuaternion() const { return m_quaternion; }
    void setQuaternion(quarn::math::Quaternion value) { m_quaternion = value; }
    const quarn::math::Matrix& getMatrix() const { return m_matrix; }
    void setMatrix(quarn::math::Matrix value) { m_matrix = value; }
    const quarn::graphics::Color& getColor() const { return m_color; }
    void setColor(const quarn::graphics::Color& value) { m_color = value; }
    // May be null, and gives the caller no reference of its own.
    PropertyTest* getLink() const { return m_link.get(); }
    // Takes a reference to the new target and gives up the one to the old; null clears the link.
    // Objects linked in a circle keep each other alive until one of the links is cleared.
    void setLink(PropertyTest* link) { m_link = link; }

    const std::vector<std::string>& getStrings() const { return m_strings; }
    // Duplicates are kept, each as an entry of its own.
    void addString(std::string text) { m_strings.push_back(text); }
    // Every equal element.
    void removeString(std::string text);
    void clearStrings() { m_strings.clear(); }

    const std::vector<PropertyTest*>& getPropertyTests() const { return m_propertyTests; }
    // Stores the pointer without taking a reference, so the caller must keep the object alive for
    // as long as it is listed.
    void addPropertyTest(PropertyTest* test) { m_propertyTests.push_back(test); }
    // Compares addresses, not contents, and takes out every entry for that object; the object
    // itself is not deleted.
    void removePropertyTest(PropertyTest* test);
    void clearPropertyTests() { m_propertyTests.clear(); }
    // Independent of the first list: an object may stand in both, and removing it from one leaves
    // the other as it is.
    const std::vector<PropertyTest*>& getPropertyTests2() const { return m_propertyTests2; }
    void addPropertyTest2(PropertyTest* test) { m_propertyTests2.push_back(test); }
    void removePropertyTest2(PropertyTest* test);
    void clearPropertyTests2() { m_propertyTests2.clear(); }

private:
    bool m_boolean = false;
    bool m_boolean1 = true;
    bool m_boolean2 = false;
    int m_integer = 123;
    Enum m_enumeration = THIRD;
    Dummy m_enum2 = DUMMY_NONE;
    unsigned int m_unsignedInteger = 0;
    float m_floatingPoint = 3.1415f;
    double m_doublePoint = 0.0;
    std::string m_string = "n/a";
    std::string m_string2 = "also n/a";
    std::string m_filename;
    quarn::math::Vector m_vector{1.1f, 2.2f, 3.3f, 1.0f};
    quarn::math::Quaternion m_quaternion{9.9f, 8.8f, 7.7f, 6.6f};
    // The one value here without an initialiser: the default constructor fills it with sixteen
    // different numbers.
    quarn::math::Matrix m_matrix;
    quarn::graphics::Color m_color{0.25f, 0.5f, 0.75f, 0.6f};
    std::vector<std::string> m_strings;
    std::vector<PropertyTest*> m_propertyTests;
    std::vector<PropertyTest*> m_propertyTests2;
    // Starts out null, and is the only member that keeps another PropertyTest alive.
    quarn::core::RefPtr<PropertyTest> m_link;
};

using PropertyTestPtr = quarn::core::RefPtr<PropertyTest>;

} // namespace quarn::gui
