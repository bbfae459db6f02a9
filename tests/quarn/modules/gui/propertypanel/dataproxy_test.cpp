/*
 * Exercises the proxies that stand between a property editor and a reflected object. A
 * PropertyDataProxy copies the property's value when built, and setValue stores a new one and
 * writes it through to the object at once. A ContainerDataProxy names a property and its object
 * but carries no value. The tests run them against a small reflected struct and compare the
 * proxy's state with the struct's members.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/modules/gui/propertypanel/dataproxy.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/containerreach.h"
#include "quarn/reflect/stlcontaineraccessors.h"
#include "quarn/reflect/typeregistry.h"

namespace quarn::gui {
namespace {

using quarn::reflect::Property;
using quarn::reflect::Value;

struct Crate
{
    double weight = 1.5;
    std::string label = "crate";
    std::vector<int> items{1, 2};
    int count() const { return int(items.size()); }
};

using CrateItems = quarn::reflect::MemberContainerGetter<Crate, std::vector<int>>;

// The static local runs the registration once per process, however many tests ask for a property.
// count is registered from a const method without a setter, which makes it the read-only property.
Property* crateProperty(const std::string& name)
{
    static const bool done = [] {
        quarn::reflect::Reflector<Crate> crate("quarn::gui::proxytest::Crate");
        crate.property("weight", &Crate::weight).property("label", &Crate::label).property("count", &Crate::count);
        CrateItems items{&Crate::items};
        quarn::reflect::addContainerProperty(crate, "items",
                                             new quarn::reflect::STLContainerElementIterator<CrateItems>(items),
                                             new quarn::reflect::STLContainerElementCounter<CrateItems>(items));
        return true;
    }();
    (void)done;
    quarn::reflect::Type* type = quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::gui::proxytest::Crate");
    return type->properties().at(name).get();
}

TEST(PropertyDataProxyTest, ReadsOnConstructionAndWritesThrough)
{
    Crate crate;
    PropertyDataProxyRefPtr weight = new PropertyDataProxy(crateProperty("weight"), Value(&crate));
    EXPECT_TRUE(weight->isWriteThrough());
    EXPECT_FALSE(weight->isModified());
    EXPECT_DOUBLE_EQ(weight->m_value.getValue<double>(), 1.5);

    // A float is converted to the property's double by the setter.
    weight->setValue(Value(2.25f));
    EXPECT_DOUBLE_EQ(crate.weight, 2.25);
    EXPECT_FALSE(weight->isModified());

    // Handing the proxy its own value writes it again.
    crate.weight = 9.0;
    // Changing the object directly does not refresh the proxy, which still holds 2.25; this call
    // therefore replaces the 9.0 with it.
    weight->setValue(weight->m_value);
    EXPECT_DOUBLE_EQ(crate.weight, 2.25);

    // Read takes the object's value again.
    crate.weight = 4.0;
    weight->read();
    EXPECT_DOUBLE_EQ(weight->m_value.getValue<double>(), 4.0);

    PropertyDataProxyRefPtr label = new PropertyDataProxy(crateProperty("label"), Value(&crate));
    label->setValue(Value(std::string("box")));
    EXPECT_EQ(crate.label, "box");
}

TEST(PropertyDataProxyTest, AFailedWriteLeavesTheProxyModified)
{
    Crate crate;
    PropertyDataProxyRefPtr count = new PropertyDataProxy(crateProperty("count"), Value(&crate));
    EXPECT_EQ(count->m_value.getValue<int>(), 2);
    // The modified flag is cleared only by a write that succeeds, so after the exception it still
    // tells that proxy and object differ.
    EXPECT_THROW(count->setValue(Value(5)), quarn::core::Exception);
    EXPECT_TRUE(count->isModified());
    EXPECT_EQ(crate.items.size(), 2u);
}

TEST(PropertyDataProxyTest, ANullObjectFailsTheRead)
{
    // The Value holds a typed null pointer, not nothing at all. Since the constructor reads the
    // property, the exception comes out of the construction itself.
    Crate* none = nullptr;
    EXPECT_THROW(PropertyDataProxyRefPtr(new PropertyDataProxy(crateProperty("weight"), Value(none))),
                 quarn::core::Exception);
}

TEST(ContainerDataProxyTest, NamesTheContainerAndHoldsNoValue)
{
    Crate crate;
    ContainerDataProxyRefPtr items = new ContainerDataProxy(crateProperty("items"), Value(&crate));
    EXPECT_TRUE(items->isWriteThrough());
    EXPECT_TRUE(items->m_value.empty());
    EXPECT_EQ(items->getProperty(), crateProperty("items"));
    EXPECT_EQ(items->getObject().getAddress(), &crate);
    // Setting a value on a container proxy is a no-op: no exception, no modified flag, and the two
    // elements stay.
    items->setValue(Value(3));
    EXPECT_FALSE(items->isModified());
    EXPECT_EQ(crate.items.size(), 2u);
}

} // namespace
} // namespace quarn::gui
