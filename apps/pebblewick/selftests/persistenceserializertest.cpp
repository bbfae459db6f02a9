// The save point's item matching, with the self tests' wider tolerance.
#include "apps/pebblewick/model/item.h"
#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "apps/pebblewick/tests/testcase.h"
#include "apps/pebblewick/tests/testcheck.h"
#include "apps/pebblewick/tests/testresult.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::selftests {

namespace {

using quarn::pebblewick::persistence::PersistentSavePoint;

// The record and the item lie 0.1 apart on each axis, about 0.17 in a straight line, so an exact
// comparison would fail. The match has to come from the tolerance of 200 handed to matches.
class PersistentItemMatchingTest : public quarn::unittest::TestCase
{
public:
    PersistentItemMatchingTest() : TestCase("PersistentItemMatchingTest") {}
    void run(quarn::unittest::TestResult& testResult) override
    {
        const PersistentSavePoint::ItemRecord persistentItem =
            PersistentSavePoint::makeItemRecord(quarn::math::Vector(-1000.0f, 42.0f, 0.1f), Item::IDENTIFIER);
        quarn::core::RefPtr<Item> item(new Item());
        // An item stands where its node is.
        quarn::core::RefPtr<quarn::objects::Node> node(new quarn::objects::Node());
        // Differs from the record's -1000, 42 and 0.1 in every coordinate, so no axis matches by
        // equality.
        node->setTranslationXYZ(-999.9f, 42.1f, 0.0f);
        // Takes the bare pointer; the local RefPtr keeps the node alive until the match is done.
        item->setNode(node.get());
        QUARN_CHECK(persistentItem.matches(*item, 200));
    }
};

PersistentItemMatchingTest s_persistentItemMatching;

} // namespace

} // namespace quarn::pebblewick::selftests
