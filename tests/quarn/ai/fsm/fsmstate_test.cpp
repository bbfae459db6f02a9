/*
 * Checks how a state keeps its sub-states: keyed by the code of their identifier, with the parent
 * noted in the sub-state. Adding, removing, dumping and cloning are all seen through that map.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "quarn/ai/fsm/fsmstate.h"
#include "quarn/core/identifier.h"

using quarn::ai::fsm::FSMState;
using quarn::ai::fsm::FSMStateRefPtr;
using quarn::core::Identifier;

namespace {

// Returns a new object that nobody owns yet; callers put it in a reference pointer at once.
FSMState* stateNamed(const char* name)
{
    return new FSMState(Identifier(name).code());
}

} // namespace

TEST(FSMState, SubStatesByIdAndParents)
{
    FSMStateRefPtr root(stateNamed("root"));
    FSMStateRefPtr first(stateNamed("walk"));
    FSMStateRefPtr twin(stateNamed("walk"));
    root->addState(first.get());
    root->addState(twin.get());
    root->addState(nullptr);
    // The second "walk" has the same id and does not replace the first, yet it gets root as its
    // parent all the same.
    ASSERT_EQ(root->states().size(), 1u);
    EXPECT_EQ(root->states().begin()->second.get(), first.get());
    EXPECT_EQ(twin->parent(), root.get());

    // A state never added but sharing the id removes the sub-state.
    FSMStateRefPtr stranger(stateNamed("walk"));
    root->removeState(stranger.get());
    root->removeState(nullptr);
    EXPECT_TRUE(root->states().empty());
    EXPECT_EQ(stranger->parent(), nullptr);
}

TEST(FSMState, DumpInCodeOrderAndCopiesHaveNoSubStates)
{
    FSMStateRefPtr root(stateNamed("root"));
    const char* names[] = {"run", "idle", "jump"};
    // The temporary pointer is gone after each statement, so only root's own reference keeps the
    // state alive.
    for (const char* name : names)
        root->addState(FSMStateRefPtr(stateNamed(name)).get());
    // std::map sorts by code, which gives the expected order without assuming how the codes of the
    // names compare.
    std::map<std::uint64_t, std::string> expected;
    for (const char* name : names)
        expected[Identifier(name).code()] = name;
    std::string lines;
    for (const auto& entry : expected)
        lines += entry.second + "\n";
    std::ostringstream out;
    root->dump(out);
    EXPECT_EQ(out.str(), lines);

    FSMStateRefPtr copy(root->clone());
    EXPECT_EQ(copy->id(), root->id());
    EXPECT_TRUE(copy->states().empty());
    std::ostringstream empty;
    copy->dump(empty);
    EXPECT_EQ(empty.str(), "");
}
