#include "kit/byte_budget.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vaxo::detail {
namespace {

// An account gives back what was charged while it was current, and only that: the charges of
// an account inside it go back when that one ends, those it kept when it does.
TEST(ChargeScope, GivesBackExactlyWhatItCharged) {
  ByteBudget budget(1000);
  {
    ChargeScope message(budget);
    message.charge(100);
    {
      ChargeScope reading(message);
      reading.charge(30);
      charge(20); // the innermost account is the current one
      EXPECT_EQ(reading.charged(), 50u);
      EXPECT_EQ(budget.spent(), 150u);
    }
    EXPECT_EQ(budget.spent(), 100u);
    {
      ChargeScope kept(message);
      kept.charge(40);
      kept.keep();
      EXPECT_EQ(kept.charged(), 0u);
    }
    EXPECT_EQ(message.charged(), 140u);
    EXPECT_EQ(budget.spent(), 140u);
    EXPECT_EQ(ChargeScope::current(), &message);
  }
  EXPECT_EQ(budget.spent(), 0u);
  EXPECT_EQ(budget.peak(), 150u);
  EXPECT_EQ(ChargeScope::current(), nullptr);
  charge(1'000'000); // no account: nothing is counted, nothing refused
  EXPECT_EQ(budget.spent(), 0u);
}

// An account of its own that keeps its charges leaves them on the budget; the next one finds
// only the rest of the bound, until the bound grows.
TEST(ChargeScope, KeptChargesStayOnTheBudget) {
  ByteBudget budget(100);
  {
    ChargeScope first(budget);
    first.charge(70);
    first.keep();
  }
  EXPECT_EQ(budget.spent(), 70u);
  ChargeScope second(budget);
  EXPECT_THROW(second.charge(31), std::length_error);
  budget.allow(1);
  second.charge(31);
  EXPECT_EQ(budget.spent(), 101u);
}

// A child's charge that would pass its parent's limit is refused, and counts nothing anywhere:
// what is left stays exactly what it was.
TEST(ChargeScope, ARefusedChargeCountsNothing) {
  ByteBudget budget;
  ChargeScope message(budget, 100);
  message.charge(10);
  ChargeScope reading(message);
  reading.charge(50);
  EXPECT_THROW(reading.charge(41), std::length_error);
  EXPECT_EQ(reading.charged(), 50u);
  EXPECT_EQ(budget.spent(), 60u);
  EXPECT_EQ(budget.peak(), 60u);
  reading.charge(40); // exactly what was left
  EXPECT_THROW(reading.charge(1), std::length_error);
  EXPECT_EQ(budget.spent(), 100u);
}

// A block freed while its account lives is given back at once, through that account; the
// account's end gives back only the rest.
TEST(ChargeScope, ABlockFreedEarlyIsGivenBackOnce) {
  ByteBudget budget(100);
  {
    ChargeScope message(budget);
    message.charge(20);
    {
      ChargedBlock block;
      block.charge(30);
      block.charge(30);
      EXPECT_EQ(budget.spent(), 80u);
    }
    EXPECT_EQ(message.charged(), 20u);
    EXPECT_EQ(budget.spent(), 20u);
  }
  EXPECT_EQ(budget.spent(), 0u);
}

// A message that does not come out gives its charges back but leaves the room it filled spent,
// so the next one finds the room its own frame brings and what was never filled, not the same
// room to fill again.
TEST(ChargeScope, AMessageThatDoesNotComeOutLeavesItsRoomSpent) {
  ByteBudget budget(100);
  {
    ChargeScope kept(budget);
    kept.charge(30);
    kept.keep();
  }
  {
    ChargeScope dropped(budget);
    dropped.charge(50);
    {
      ChargeScope reading(dropped);
      reading.charge(10);
    }
    dropped.charge(5); // below its peak of 60
  }
  EXPECT_EQ(budget.spent(), 30u);
  EXPECT_EQ(budget.bound(), 40u);
  budget.allow(20);
  ChargeScope next(budget);
  EXPECT_THROW(next.charge(31), std::length_error);
  next.charge(30);
  EXPECT_EQ(budget.spent(), budget.bound());
}

#ifndef NDEBUG
// Giving back more than an account was charged is a fault, never a count silently clamped.
TEST(ChargeScopeDeathTest, GivingBackMoreThanWasChargedStops) {
  EXPECT_DEATH(
      {
        ByteBudget budget;
        ChargeScope message(budget);
        message.charge(16);
        message.release(32);
      },
      "gives back more than its account was charged");
}
#endif

} // namespace
} // namespace vaxo::detail
