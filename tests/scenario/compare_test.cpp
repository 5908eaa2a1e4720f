/*
 * Feeds tables of values through Compare and ConvertForPref and checks the verdict or the
 * converted result. Compare answers true, false or incompatible and takes the tolerance for ~= as
 * its last argument. ConvertForPref reports whether a value fits a pref type, with the converted
 * value on success and an error text on refusal. The tests share no state, so rows can be added or
 * reordered freely.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scenario/compare.h"

namespace eng::scenario {
namespace {

// X is a third outcome beside F: ordering a list or null with Lt gives X, while testing either for
// equality gives T or F.
constexpr Verdict T = Verdict::True;
constexpr Verdict F = Verdict::False;
constexpr Verdict X = Verdict::Incompatible;

struct CompareCase {
    Value a;
    CompareOp op;
    Value b;
    Verdict want;
};

TEST(CompareTest, KindsAndOperators) {
    const Value list12 = Value::List{1, 2};
    const CompareCase cases[] = {
        // numbers of every kind meet on one scale
        {3, CompareOp::Eq, 3.0, T},
        {3, CompareOp::Lt, 3.5, T},
        {2147483647, CompareOp::Gt, -2147483647 - 1, T},  // no overflow in int subtraction
        {true, CompareOp::Eq, 1, T},
        {false, CompareOp::Lt, 0.5, T},
        {0.1f, CompareOp::Eq, 0.1, F},      // a float field is not the double literal...
        {0.1f, CompareOp::Approx, 0.1, T},  // ...which is what ~= is for
        {2.5, CompareOp::Ge, 2.5, T},
        {2.5, CompareOp::Le, 2, F},
        // strings order as strings
        {"abc", CompareOp::Lt, "abd", T},
        {"abc", CompareOp::Eq, "abc", T},
        {"10", CompareOp::Lt, "9", T},
        // null equals only null, and has no order
        {Value(), CompareOp::Eq, Value(), T},
        {Value(), CompareOp::Eq, 0, F},
        {Value(), CompareOp::Ne, "", T},
        {0, CompareOp::Lt, Value(), X},
        // lists compare element by element
        {list12, CompareOp::Eq, Value::List{1, 2.0}, T},
        {list12, CompareOp::Eq, Value::List{1, 2, 3}, F},
        {list12, CompareOp::Ne, Value::List{2, 1}, T},
        {list12, CompareOp::Lt, list12, X},
        // mixing a string with a number never quietly passes, not even with !=
        {"3", CompareOp::Eq, 3, X},
        {"3", CompareOp::Ne, 3, X},
        {true, CompareOp::Eq, "true", X},
        {"1.0", CompareOp::Approx, 1.0, X},
    };
    // Each row gets the tolerance 1e-4, yet Eq must ignore it: 0.1f and 0.1 differ by about
    // 1.5e-9, so Eq gives F and Approx gives T.
    for (const CompareCase& c : cases)
        EXPECT_EQ(Compare(c.a, c.op, c.b, 1e-4), c.want)
            << c.a.ToString() << " op" << static_cast<int>(c.op) << " " << c.b.ToString();
}

// 1.0, 1.5 and 0.5 are exact in binary, so the first difference equals the tolerance and hits the
// boundary itself. The 1e-4 rows keep clear of it, at 0.00009 and 0.0002.
TEST(CompareTest, ApproxToleranceIsInclusive) {
    EXPECT_EQ(Compare(1.0, CompareOp::Approx, 1.5, 0.5), T);
    EXPECT_EQ(Compare(1.0, CompareOp::Approx, 1.5001, 0.5), F);
    EXPECT_EQ(Compare(10, CompareOp::Approx, 10.00009, 1e-4), T);
    EXPECT_EQ(Compare(10, CompareOp::Approx, 10.0002, 1e-4), F);
}

struct PrefCase {
    Value in;
    PrefType type;
    bool ok;
    Value stored;
};

TEST(CompareTest, ConvertForPref) {
    // A number is cut to fit Int, 1e12 ending at the largest int, but a string must be an integer
    // as a whole: "4.5" is refused instead of becoming 4.
    const PrefCase cases[] = {
        {7, PrefType::Int, true, 7},
        {2.9, PrefType::Int, true, 2},  // truncates toward zero
        {-2.9, PrefType::Int, true, -2},
        {1e12, PrefType::Int, true, 2147483647},
        {true, PrefType::Int, true, 1},
        {"42", PrefType::Int, true, 42},
        {"-5", PrefType::Int, true, -5},
        {"42abc", PrefType::Int, false, {}},
        {"4.5", PrefType::Int, false, {}},
        {"", PrefType::Int, false, {}},
        {Value(), PrefType::Int, false, {}},
        {Value::List{1}, PrefType::Int, false, {}},
        {3, PrefType::Float, true, 3.0},
        {0.1, PrefType::Float, true, 0.1f},  // stored at float precision
        {"0.25", PrefType::Float, true, 0.25},
        {"fast", PrefType::Float, false, {}},
        {"red", PrefType::String, true, "red"},
        {12, PrefType::String, true, "12"},
        {0.25, PrefType::String, true, "0.25"},
        {false, PrefType::String, true, "false"},
        {Value(), PrefType::String, false, {}},
    };
    for (const PrefCase& c : cases) {
        Value out;
        std::string error;
        const bool ok = ConvertForPref(c.in, c.type, out, error);
        ASSERT_EQ(ok, c.ok) << c.in.ToString() << " as " << static_cast<int>(c.type) << ": " << error;
        if (!ok) {
            // A refusal must name the kind of the value it was given; the output is not looked at.
            EXPECT_NE(error.find(c.in.KindName()), std::string::npos) << error;
            continue;
        }
        // Checking the kind as well as the text catches a value that reads right but was stored as
        // the wrong type.
        EXPECT_EQ(out.KindName(), c.stored.KindName()) << c.in.ToString();
        EXPECT_EQ(out.ToString(), c.stored.ToString()) << c.in.ToString();
    }
}

}  // namespace
}  // namespace eng::scenario
