#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "geometry/WideInt.h"

namespace
{
std::string Decimal(__int128 v)
{
    if (v == 0)
        return "0";
    const bool bNegative = v < 0;
    unsigned __int128 u =
        bNegative ? ~static_cast<unsigned __int128>(v) + 1 : static_cast<unsigned __int128>(v);
    std::string s;
    while (u)
    {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    }
    return bNegative ? "-" + s : s;
}

// Every operation on values whose results fit 128 bits agrees with the built-in type, signs,
// carries and borrows across the limbs included.
TEST(WideIntTest, AgreesWithTheBuiltInTypeWhereItFits)
{
    std::mt19937_64 rng(7);
    const __int128 aEdges[] = {0,
                               1,
                               -1,
                               static_cast<__int128>(UINT64_MAX),
                               -static_cast<__int128>(UINT64_MAX),
                               static_cast<__int128>(INT64_MIN),
                               static_cast<__int128>(1) << 63,
                               (static_cast<__int128>(1) << 64) - 1};
    for (int n = 0; n < 20000; ++n)
    {
        __int128 a = static_cast<__int128>(static_cast<std::int64_t>(rng())) >> (rng() % 64);
        __int128 b = static_cast<__int128>(static_cast<std::int64_t>(rng())) >> (rng() % 64);
        if (n < 64)
        {
            a = aEdges[n % 8];
            b = aEdges[n / 8];
        }
        SCOPED_TRACE(Decimal(a) + " and " + Decimal(b));
        const CWideInt wa(a), wb(b);
        ASSERT_TRUE(wa + wb == CWideInt(a + b));
        ASSERT_TRUE(wa - wb == CWideInt(a - b));
        ASSERT_TRUE(-wa == CWideInt(-a));
        ASSERT_EQ(wa < wb, a < b);
        ASSERT_EQ(wa <= wb, a <= b);
        // The built-in product of two values beyond 2^63 would overflow.
        const __int128 nLimit = static_cast<__int128>(1) << 63;
        if (a <= nLimit && -a <= nLimit && b <= nLimit && -b <= nLimit)
        {
            ASSERT_TRUE(wa * wb == CWideInt(a * b));
            ASSERT_EQ((wa * wb).Sign(), (a * b > 0) - (a * b < 0));
        }
        ASSERT_EQ(static_cast<double>(wa.ToLongDouble()), static_cast<double>(a));
    }
}

// Magnitudes of two limbs that differ above the lowest one: the higher limb decides, however
// the lowest ones compare.
TEST(WideIntTest, TheHighestLimbDecides)
{
    const __int128 nBase = static_cast<__int128>(1) << 64;
    const __int128 aPairs[][2] = {
        {2 * nBase, nBase + 5},    {nBase + 5, 2 * nBase},    {-2 * nBase, -(nBase + 5)},
        {-(nBase + 5), 2 * nBase}, {2 * nBase, -(nBase + 5)},
    };
    for (const auto& pair : aPairs)
    {
        const __int128 a = pair[0], b = pair[1];
        SCOPED_TRACE(Decimal(a) + " and " + Decimal(b));
        const CWideInt wa(a), wb(b);
        EXPECT_EQ(wa < wb, a < b);
        EXPECT_EQ(wb < wa, b < a);
        EXPECT_EQ(wa <= wb, a <= b);
        EXPECT_TRUE(wa - wb == CWideInt(a - b));
        EXPECT_TRUE(wb - wa == CWideInt(b - a));
        EXPECT_TRUE(wa + -wb == CWideInt(a - b));
        EXPECT_TRUE(-wb + wa == CWideInt(a - b));
        EXPECT_TRUE(wa + wb == CWideInt(a + b));
    }
}

// Beyond 128 bits: products of products keep their exact value, (x y)(z w) − (x z)(y w) is 0
// and moving the last unit changes the sign, with values near 2^125 each.
TEST(WideIntTest, ProductsBeyondOneHundredTwentyEightBitsStayExact)
{
    std::mt19937_64 rng(11);
    for (int n = 0; n < 2000; ++n)
    {
        auto big = [&]
        {
            const __int128 v = (static_cast<__int128>(rng() >> 3) << 64) | rng();
            return rng() % 2 ? v : -v;
        };
        const CWideInt x = big(), y = big(), z = big(), w = big();
        const CWideInt left = (x * y) * (z * w);
        const CWideInt right = (x * z) * (y * w);
        ASSERT_EQ((left - right).Sign(), 0);
        ASSERT_TRUE(left == right);
        ASSERT_EQ((left + CWideInt(1) - right).Sign(), 1);
        ASSERT_EQ((left - CWideInt(1) - right).Sign(), -1);
        ASSERT_TRUE(left - CWideInt(1) < right);
        ASSERT_EQ((x * x * x * x).Sign(), 1);
    }
    // 2^500 − 1 + 1 carries through every limb; taking 1 away borrows through them again.
    CWideInt p(1);
    for (int i = 0; i < 10; ++i)
        p = p * CWideInt(static_cast<__int128>(1) << 50);
    const CWideInt q = p - CWideInt(1);
    EXPECT_TRUE(q + CWideInt(1) == p);
    EXPECT_EQ(q.Sign(), 1);
    EXPECT_EQ((CWideInt(1) - p).Sign(), -1);
    EXPECT_EQ(static_cast<double>(p.ToLongDouble()), std::ldexp(1.0, 500));
}
} // namespace
