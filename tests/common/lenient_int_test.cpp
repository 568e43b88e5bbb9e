#include "common/lenient_int.h"

#include <gtest/gtest.h>

namespace {

struct IntCase {
    const char *text;
    int expected; // with fall-back -7
};

void PrintTo(const IntCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class LenientIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(LenientIntTest, ReadsOrFallsBack) {
    EXPECT_EQ(gx::Lenient_Int(GetParam().text, -7), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LenientIntTest,
    ::testing::Values(IntCase{"0", 0}, IntCase{"42", 42}, IntCase{"   42", 42},
                      IntCase{"+42", 42}, IntCase{"-42", -42}, IntCase{"010", 10},
                      IntCase{"$1F", 31}, IntCase{"x1f", 31}, IntCase{"X10", 16},
                      IntCase{"0x10", 16}, IntCase{"0X7fffffff", 2147483647},
                      IntCase{"-$10", -16}, IntCase{"2147483647", 2147483647},
                      IntCase{"-2147483648", -2147483647 - 1},
                      IntCase{"999999999", 999999999}, IntCase{"0000000042", 42},
                      IntCase{"1234567890", 1234567890},
                      // fall-backs: empty, trailing text or blanks, out of range, lone prefix
                      IntCase{"", -7}, IntCase{"   ", -7}, IntCase{"42 ", -7},
                      IntCase{"4 2", -7}, IntCase{"12a", -7}, IntCase{"1.5", -7},
                      IntCase{"2147483648", -7}, IntCase{"-2147483649", -7},
                      IntCase{"$80000000", -7}, IntCase{"99999999999999999999", -7},
                      IntCase{"$", -7}, IntCase{"0x", -7}, IntCase{"+", -7}, IntCase{"--1", -7},
                      IntCase{"\t1", -7}, IntCase{"$G", -7}));

} // namespace
