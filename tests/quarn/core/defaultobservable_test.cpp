/*
 * Checks that DefaultObservable passes a property change to the listeners registered under that
 * name, in the order they were added, and copes with listeners that leave meanwhile. The listeners
 * turn each call into one line of a shared journal, which the tests compare as a whole.
 */
#include "quarn/core/defaultobservable.h"
#include "quarn/core/propertylistener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using quarn::core::Any;
using quarn::core::DefaultObservable;

struct Listener : quarn::core::PropertyListener
{
    Listener(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal)
    {
    }
    void propertyChanged(const std::string& property, const Any& oldValue, const Any& newValue) override
    {
        // get() gives null when the value holds no int, and -1 is written instead; Any(1) and
        // Any(2) become "1>2".
        const int* before = oldValue.get<int>();
        const int* after = newValue.get<int>();
        m_journal.push_back(m_name + ":" + property + ":" + std::to_string(before ? *before : -1) + ">" +
                            std::to_string(after ? *after : -1));
        if (m_action)
            m_action();
    }
    std::string m_name;
    std::vector<std::string>& m_journal;
    std::function<void()> m_action;
};

struct ObservableTest : testing::Test
{
    DefaultObservable observable;
    // Declared before the listeners, which keep a reference to it.
    std::vector<std::string> journal;
    Listener first{"first", journal};
    Listener second{"second", journal};
};

TEST_F(ObservableTest, ListenersOfANameAreToldInOrderOnce)
{
    observable.addObserver("translation", &first);
    observable.addObserver("translation", &second);
    // A repeated registration under the same name is ignored, so "first" appears once below.
    observable.addObserver("translation", &first);
    observable.addObserver("rotation", &second);
    observable.notifyObservers("translation", Any(1), Any(2));
    observable.notifyObservers("scale", Any(3), Any(4));
    EXPECT_EQ((std::vector<std::string>{"first:translation:1>2", "second:translation:1>2"}), journal);
}

TEST_F(ObservableTest, RemovingTheLastListenerForgetsTheName)
{
    observable.addObserver("rotation", &first);
    observable.removeObserver("rotation", &second); // not listening: nothing
    EXPECT_TRUE(observable.hasObservers("rotation"));
    observable.removeObserver("rotation", &first);
    EXPECT_FALSE(observable.hasObservers("rotation"));
    observable.notifyObservers("rotation", Any(), Any());
    EXPECT_TRUE(journal.empty());
    // A null listener is not stored and does not make the name count as observed.
    observable.addObserver("rotation", nullptr);
    EXPECT_FALSE(observable.hasObservers("rotation"));
}

TEST_F(ObservableTest, ListenerMayDetachDuringNotification)
{
    observable.addObserver("translation", &first);
    observable.addObserver("translation", &second);
    first.m_action = [&] {
        observable.removeObserver("translation", &first);
        observable.removeObserver("translation", &second);
    };
    observable.notifyObservers("translation", Any(1), Any(2));
    // The second listener was removed before its turn and is not called, so removals take effect
    // within the running notification.
    EXPECT_EQ(std::vector<std::string>{"first:translation:1>2"}, journal);
    EXPECT_FALSE(observable.hasObservers("translation"));
}

} // namespace
