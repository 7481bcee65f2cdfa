#pragma once
// Every test is built with this header included first (see
// klubbix_add_test). A test's verdict must not depend on the machine's
// speed: a wait for something that is bound to happen (a window closing, a
// started program writing its record, a server answering) ends at a limit
// that only a hang exceeds, on a loaded machine or on two cores alike.
// Qt's QTRY_* macros give up after 5 s unless told otherwise; here their
// default is kHangLimitMs, and the tests' own waits use it too. A wait that
// is met returns as soon as it is, so the limit costs nothing in a passing
// run.

#include <QTest>

inline constexpr int kHangLimitMs = 30000;

// The limits outside it, set with ctest's in cmake/KlubbixTargets.cmake: one
// test function's, which ctest hands to Qt Test in the test's environment
// (QTEST_FUNCTION_TIMEOUT; by hand, Qt Test's own 5 minutes hold), and the
// whole test's, at which ctest ends it. A wait of a test that may last
// longer than kHangLimitMs (the office's start, tests/support/OfficeConvert.h)
// fits within the function's limit as often as one function waits.
inline constexpr int kTestFunctionLimitMs = KLUBBIX_TEST_FUNCTION_LIMIT_S * 1000;
inline constexpr int kTestLimitMs = KLUBBIX_TEST_LIMIT_S * 1000;
static_assert(kHangLimitMs < kTestFunctionLimitMs && kTestFunctionLimitMs < kTestLimitMs,
              "a wait ends before its function, a function before its test");

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_COMPARE_EQ
#undef QTRY_COMPARE_NE
#undef QTRY_COMPARE_LT
#undef QTRY_COMPARE_LE
#undef QTRY_COMPARE_GT
#undef QTRY_COMPARE_GE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, kHangLimitMs)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, kHangLimitMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, kHangLimitMs)
#define QTRY_COMPARE_EQ(left, right) QTRY_COMPARE_EQ_WITH_TIMEOUT(left, right, kHangLimitMs)
#define QTRY_COMPARE_NE(left, right) QTRY_COMPARE_NE_WITH_TIMEOUT(left, right, kHangLimitMs)
#define QTRY_COMPARE_LT(left, right) QTRY_COMPARE_LT_WITH_TIMEOUT(left, right, kHangLimitMs)
#define QTRY_COMPARE_LE(left, right) QTRY_COMPARE_LE_WITH_TIMEOUT(left, right, kHangLimitMs)
#define QTRY_COMPARE_GT(left, right) QTRY_COMPARE_GT_WITH_TIMEOUT(left, right, kHangLimitMs)
#define QTRY_COMPARE_GE(left, right) QTRY_COMPARE_GE_WITH_TIMEOUT(left, right, kHangLimitMs)
