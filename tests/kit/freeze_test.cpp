/*
 * Checks that freeze turns an object graph into a shared pointer to const through which nothing
 * can be changed, at any depth tried here. The compile-time half probes expressions with concepts,
 * since code that must not compile cannot be run. The runtime half checks that content, address
 * and ownership survive the call.
 */
#include "kit/freeze.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vaxo {
namespace {

struct Leaf {
  std::vector<bool> flags;
  void set(bool v) { flags.push_back(v); }
};
struct Middle {
  std::vector<Leaf> leaves;
  std::string name;
};
struct Root {
  Middle middle;
  int count = 0;
};

template <class P>
concept CanAssignField = requires(P p) {
  p->count = 1;
};
template <class P>
concept CanReplaceNestedText = requires(P p) {
  p->middle.name = "x";
};
template <class P>
concept CanAddToNestedList = requires(P p) {
  p->middle.leaves.emplace_back();
};
template <class P>
concept CanCallMutatorDeepInside = requires(P p) {
  p->middle.leaves[0].set(true);
};
template <class P>
concept CanChangeDeepList = requires(P p) {
  // On a const vector<bool>, operator[] returns a plain bool instead of a proxy, so this
  // assignment does not compile.
  p->middle.leaves.front().flags[0] = true;
};

using Frozen = decltype(freeze(std::declval<Root>()));
static_assert(std::is_same_v<Frozen, std::shared_ptr<const Root>>);
// The same probes must succeed on a mutable Root. Without this, a misspelt expression would be
// false for both and the refusals below would prove nothing.
static_assert(CanAssignField<Root *> && CanAddToNestedList<Root *> && CanChangeDeepList<Root *>);
static_assert(!CanAssignField<Frozen>);
static_assert(!CanReplaceNestedText<Frozen>);
static_assert(!CanAddToNestedList<Frozen>);
static_assert(!CanCallMutatorDeepInside<Frozen>);
static_assert(!CanChangeDeepList<Frozen>);

template <class T>
concept CanFreeze = requires(T &&t) {
  freeze(std::forward<T>(t));
};
// Freezing an lvalue would copy the graph and leave the original open to change.
static_assert(!CanFreeze<Root &> && CanFreeze<Root>);

TEST(Freeze, KeepsTheContent) {
  Root root;
  root.count = 3;
  root.middle.name = "m";
  root.middle.leaves.push_back(Leaf{{true, false}});
  const auto frozen = freeze(std::move(root));
  ASSERT_NE(frozen, nullptr);
  EXPECT_EQ(frozen->count, 3);
  EXPECT_EQ(frozen->middle.name, "m");
  ASSERT_EQ(frozen->middle.leaves.size(), 1u);
  EXPECT_EQ(frozen->middle.leaves[0].flags, (std::vector<bool>{true, false}));
}

TEST(Freeze, AbsentStaysAbsentAndFrozenPassesThrough) {
  EXPECT_EQ(freeze(std::unique_ptr<Root>{}), nullptr);

  auto owned = std::make_unique<Root>();
  const Root *address = owned.get();
  const auto frozen = freeze(std::move(owned));
  // An equal address shows that ownership was taken over without copying or moving the Root.
  EXPECT_EQ(frozen.get(), address);

  const auto again = freeze(frozen);
  EXPECT_EQ(again.get(), address);
  // Exactly two owners, frozen and again, share one count; a second control block would report 1
  // and delete the object twice.
  EXPECT_EQ(again.use_count(), 2);
}

} // namespace
} // namespace vaxo
