/*
 * Follows attribute values from an entity class into its instances and from an instance into its
 * copy. The class holds attributes with defaults, createInstance turns them into values, and from
 * then on the instance is independent of the class. Values are changed in place through the
 * pointer that get returns. Listeners stay with the instance they were added to and are deleted
 * with it.
 */
#include <gtest/gtest.h>

#include "quarn/logic/model/attributeexceptions.h"
#include "quarn/logic/model/attributelistener.h"
#include "quarn/logic/model/entityclass.h"
#include "quarn/logic/model/entityinstance.h"

namespace quarn::logic::model {
namespace {

TEST(EntityClass, InstancesCopyTheDefaultsOnceAndRefuseDuplicateNames)
{
    EntityClass empty("empty");
    EntityInstanceRefPtr nothing(empty.createInstance());
    // The one reference is the smart pointer's own; createInstance leaves none behind for the
    // caller to release.
    EXPECT_EQ(1, nothing->getReferenceCount());
    EXPECT_FALSE(nothing->hasAttribute("hp"));
    EXPECT_EQ(&empty, nothing->getEntityClass());

    EntityClass unit("unit");
    AttributeRefPtr hp(new Attribute("hp", Attribute::TYPE_INT));
    // The default is stored as std::int32_t because the tests read it back with get<std::int32_t>.
    hp->setDefaultValue(quarn::core::Any(std::int32_t(10)));
    unit.addAttribute(hp.get());
    // A null attribute is ignored, so the count stays at one.
    unit.addAttribute(nullptr);
    EXPECT_EQ(1u, unit.getAttributes().size());
    EXPECT_EQ(hp.get(), unit.findAttribute("hp"));
    EXPECT_EQ(nullptr, unit.findAttribute("HP"));

    EntityInstanceRefPtr soldier(unit.createInstance());
    EXPECT_EQ(10, *soldier->getAttribute("hp").get<std::int32_t>());
    *soldier->getAttribute("hp").get<std::int32_t>() = 3;
    // Copied while the value is 3. The original then goes to 4, which would show in the copy if
    // the two shared storage.
    EntityInstanceRefPtr copy(new EntityInstance(*soldier));
    *soldier->getAttribute("hp").get<std::int32_t>() = 4;
    EXPECT_EQ(3, *copy->getAttribute("hp").get<std::int32_t>()) << "a copy has values of its own";

    // Later changes of the class leave existing instances alone.
    unit.removeAttribute(hp.get());
    EXPECT_TRUE(soldier->hasAttribute("hp"));
    EXPECT_THROW(soldier->getAttribute("armour"), AttributeNotFoundException);
    // The refused add leaves the existing value alone: hp is still 4 afterwards.
    EXPECT_THROW(soldier->addAttribute("hp", quarn::core::Any(1)), AttributeAlreadyExistsException);
    EXPECT_EQ(4, *soldier->getAttribute("hp").get<std::int32_t>());

    // The class accepts the same attribute twice. The clash surfaces in createInstance, when the
    // second "hp" meets the first.
    unit.addAttribute(hp.get());
    unit.addAttribute(hp.get());
    try {
        EntityInstanceRefPtr broken(unit.createInstance());
        FAIL() << "two attributes of one name";
    } catch (const AttributeAlreadyExistsException& e) {
        EXPECT_EQ("Attribute already exists in entity: 'hp'", e.getMessage());
    }
    unit.removeAttribute(hp.get());
    EXPECT_TRUE(unit.getAttributes().empty()) << "every entry of the attribute goes";
}

// Counts the changes it is told and the listeners that are gone.
class CountingListener : public AttributeListener
{
public:
    // The counters are held by reference so that the test can still read them after the listener
    // has been deleted.
    CountingListener(int& changes, int& deleted) : m_changes(changes), m_deleted(deleted) {}
    ~CountingListener() override { ++m_deleted; }
    void attributeChanged(const std::string&, const quarn::core::Any&, const quarn::core::Any&) override { ++m_changes; }

private:
    int& m_changes;
    int& m_deleted;
};

// The instance owns its listeners: a copy that shared them would delete them
// a second time.
TEST(EntityInstance, ACopyTakesTheValuesButNotTheListeners)
{
    EntityClass unit("unit");
    int changes = 0;
    int deleted = 0;
    {
        EntityInstanceRefPtr original(unit.createInstance());
        original->addAttribute("hp", quarn::core::Any(std::int32_t(5)));
        // Ownership passes to the instance with this call, so the test must not delete the
        // listener.
        original->addAttributeListener("hp", new CountingListener(changes, deleted));
        EntityInstanceRefPtr copy(new EntityInstance(*original));
        EXPECT_EQ(5, *copy->getAttribute("hp").get<std::int32_t>());
        copy->notifyAttributeChanged("hp", copy->getAttribute("hp"), quarn::core::Any(std::int32_t(6)));
        EXPECT_EQ(0, changes);
        original->notifyAttributeChanged("hp", original->getAttribute("hp"), quarn::core::Any(std::int32_t(6)));
        EXPECT_EQ(1, changes);
    }
    // Both instances are gone here. A count of 2 would mean that the copy had deleted the listener
    // too.
    EXPECT_EQ(1, deleted);
}

} // namespace
} // namespace quarn::logic::model
