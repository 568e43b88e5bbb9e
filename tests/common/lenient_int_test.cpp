/*
 * Table-driven checks of the lenient integer readers. Each case pairs a text with the value
 * expected when -7 is the fall-back, so -7 in a table marks a text that must be refused. The
 * 32-bit suite calls Lenient_Int. The 64-bit suite calls both Lenient_Int64 and Try_Lenient_Int64
 * on each case and requires them to agree. Together the cases fix the accepted form: leading
 * spaces but not tabs, one optional sign before an optional hex prefix, and nothing after the
 * digits.
 */
#include "common/lenient_int.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct IntCase {
    const char *text;
    int expected; // with fall-back -7
};

// Lets gtest show a failing case by its quoted text instead of the struct's raw bytes.
void PrintTo(const IntCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class LenientIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(LenientIntTest, ReadsOrFallsBack) {
    EXPECT_EQ(gx::Lenient_Int(GetParam().text, -7), GetParam().expected) << GetParam().text;
}

// Leading zeros never switch to octal ("010" is 10), while $, x, X, 0x and 0X all start hex
// digits. The 32-bit limits are read exactly, and one past either limit is refused.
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

namespace {

struct Int64Case {
    const char *text;
    std::int64_t expected; // with fall-back -7
};

void PrintTo(const Int64Case &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class LenientInt64Test : public ::testing::TestWithParam<Int64Case> {};

// The 64-bit reading, also through Try_Lenient_Int64: the same text rules at another width,
// with the edges of the plain-digit reading (18 digits) and of the 64-bit range.
TEST_P(LenientInt64Test, ReadsOrFallsBack) {
    EXPECT_EQ(gx::Lenient_Int64(GetParam().text, -7), GetParam().expected) << GetParam().text;
    // Start from a known value, since a failed read is not required to set it.
    std::int64_t value = 0;
    const bool read = gx::Try_Lenient_Int64(GetParam().text, value);
    // Success is inferred from the expected value differing from -7, so no case in this table may
    // expect a real -7.
    EXPECT_EQ(read, GetParam().expected != -7) << GetParam().text;
    // The read value is only compared after a successful read, because nothing is required of it
    // on failure.
    if (read)
        EXPECT_EQ(value, GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LenientInt64Test,
    ::testing::Values(Int64Case{"0", 0}, Int64Case{"4294967295", 4294967295LL},
                      Int64Case{"  +12", 12}, Int64Case{"-12", -12},
                      Int64Case{"$FFFFFFFF", 4294967295LL},
                      Int64Case{"999999999999999999", 999999999999999999LL},
                      Int64Case{"9223372036854775807", 9223372036854775807LL},
                      Int64Case{"-9223372036854775808", -9223372036854775807LL - 1},
                      Int64Case{"0000000000000000000042", 42},
                      Int64Case{"0x7FFFFFFFFFFFFFFF", 9223372036854775807LL},
                      // fall-backs
                      Int64Case{"", -7}, Int64Case{"9223372036854775808", -7},
                      Int64Case{"-9223372036854775809", -7}, Int64Case{"18446744073709551616", -7},
                      Int64Case{"12 ", -7}, Int64Case{"1e3", -7}, Int64Case{"0x", -7}));

} // namespace
