#include "common/function_ref.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gx::FunctionRef;

int Call_Twice(FunctionRef<int(int)> step, int value) {
    return step(step(value));
}

std::string Joined(FunctionRef<std::string(int)> name, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += name(i);
    return out;
}

// The callable is referred to, not copied: a lambda's captures and its own state are the ones
// the caller sees, whatever their size.
TEST(FunctionRefTest, CallsTheCallableItselfWithItsCaptures) {
    int a = 1, b = 2, c = 3, d = 4;
    int calls = 0;
    EXPECT_EQ(Call_Twice(
                  [&](int v) {
                      ++calls;
                      return v + a + b + c + d;
                  },
                  0),
              20);
    EXPECT_EQ(calls, 2);

    auto counter = [n = 0](int v) mutable { return v + ++n; };
    EXPECT_EQ(Call_Twice(counter, 10), 13); // 10 + 1, then 11 + 2
    EXPECT_EQ(counter(0), 3);               // the same lambda went on counting
}

TEST(FunctionRefTest, PassesArgumentsAndResultsThrough) {
    const std::string prefix = "row";
    EXPECT_EQ(Joined([&prefix](int i) { return prefix + std::to_string(i); }, 3), "row0row1row2");
    EXPECT_EQ(Joined([](int) { return std::string(); }, 0), "");
}

} // namespace
