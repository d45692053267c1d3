// CWideInt is a signed integer of up to 512 bits for exact geometric predicates whose
// products outgrow 128 bits: the points where two segments meet have rational coordinates,
// and deciding on which side of an edge, or how far from it, such a point lies takes products
// of several of them. Sign and magnitude, the magnitude in as many 64-bit limbs as it needs,
// so that the common small values cost little; the caller keeps results below 2^512.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

class CWideInt
{
public:
    CWideInt() = default;
    // Implicit, so that 128-bit values mix freely with wide ones.
    CWideInt(__int128 v) : m_bNegative(v < 0)
    {
        // The magnitude of the most negative value still fits the unsigned type.
        const unsigned __int128 u =
            v < 0 ? ~static_cast<unsigned __int128>(v) + 1 : static_cast<unsigned __int128>(v);
        m_a[0] = static_cast<std::uint64_t>(u);
        m_a[1] = static_cast<std::uint64_t>(u >> 64);
        m_n = m_a[1] ? 2 : (m_a[0] ? 1 : 0);
    }

    friend CWideInt operator+(const CWideInt& a, const CWideInt& b)
    {
        if (a.m_bNegative == b.m_bNegative)
            return AddMagnitudes(a, b, a.m_bNegative);
        // Opposite signs: the larger magnitude wins.
        if (CompareMagnitudes(a, b) >= 0)
            return SubtractMagnitudes(a, b, a.m_bNegative);
        return SubtractMagnitudes(b, a, b.m_bNegative);
    }

    CWideInt operator-() const
    {
        CWideInt r = *this;
        r.m_bNegative = m_n != 0 && !m_bNegative;
        return r;
    }

    friend CWideInt operator-(const CWideInt& a, const CWideInt& b) { return a + (-b); }

    friend CWideInt operator*(const CWideInt& a, const CWideInt& b)
    {
        CWideInt r;
        if (a.m_n == 0 || b.m_n == 0)
            return r;
        for (std::size_t i = 0; i < a.m_n; ++i)
        {
            unsigned __int128 carry = 0;
            std::size_t j = 0;
            for (; j < b.m_n && i + j < kLimbs; ++j)
            {
                const unsigned __int128 t =
                    static_cast<unsigned __int128>(a.m_a[i]) * b.m_a[j] + r.m_a[i + j] + carry;
                r.m_a[i + j] = static_cast<std::uint64_t>(t);
                carry = t >> 64;
            }
            if (i + j < kLimbs)
                r.m_a[i + j] = static_cast<std::uint64_t>(carry);
        }
        r.m_n = static_cast<std::uint32_t>(std::min<std::size_t>(kLimbs, a.m_n + b.m_n));
        r.Trim();
        r.m_bNegative = r.m_n != 0 && a.m_bNegative != b.m_bNegative;
        return r;
    }

    // −1, 0 or 1.
    int Sign() const { return m_n == 0 ? 0 : (m_bNegative ? -1 : 1); }

    friend bool operator<(const CWideInt& a, const CWideInt& b) { return (a - b).Sign() < 0; }
    friend bool operator<=(const CWideInt& a, const CWideInt& b) { return (a - b).Sign() <= 0; }
    friend bool operator==(const CWideInt& a, const CWideInt& b)
    {
        return a.m_bNegative == b.m_bNegative && CompareMagnitudes(a, b) == 0;
    }

    // The nearest long double, for estimates only.
    long double ToLongDouble() const
    {
        long double v = 0;
        for (std::size_t i = m_n; i-- > 0;)
            v = v * 18446744073709551616.0L + static_cast<long double>(m_a[i]);
        return m_bNegative ? -v : v;
    }

private:
    static constexpr std::size_t kLimbs = 8;

    void Trim()
    {
        while (m_n > 0 && m_a[m_n - 1] == 0)
            --m_n;
    }

    static int CompareMagnitudes(const CWideInt& a, const CWideInt& b)
    {
        if (a.m_n != b.m_n)
            return a.m_n < b.m_n ? -1 : 1;
        for (std::size_t i = a.m_n; i-- > 0;)
        {
            if (a.m_a[i] != b.m_a[i])
                return a.m_a[i] < b.m_a[i] ? -1 : 1;
        }
        return 0;
    }

    static CWideInt AddMagnitudes(const CWideInt& a, const CWideInt& b, bool bNegative)
    {
        CWideInt r;
        const std::size_t n = std::max(a.m_n, b.m_n);
        unsigned __int128 carry = 0;
        std::size_t i = 0;
        for (; i < n; ++i)
        {
            const unsigned __int128 s = static_cast<unsigned __int128>(a.m_a[i]) + b.m_a[i] + carry;
            r.m_a[i] = static_cast<std::uint64_t>(s);
            carry = s >> 64;
        }
        if (carry && i < kLimbs)
            r.m_a[i++] = 1;
        r.m_n = static_cast<std::uint32_t>(i);
        r.Trim();
        r.m_bNegative = bNegative && r.m_n != 0;
        return r;
    }

    // |a| − |b| for |a| ≥ |b|.
    static CWideInt SubtractMagnitudes(const CWideInt& a, const CWideInt& b, bool bNegative)
    {
        CWideInt r;
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < a.m_n; ++i)
        {
            const unsigned __int128 d =
                static_cast<unsigned __int128>(a.m_a[i]) - b.m_a[i] - borrow;
            r.m_a[i] = static_cast<std::uint64_t>(d);
            borrow = static_cast<std::uint64_t>(d >> 64) & 1;
        }
        r.m_n = a.m_n;
        r.Trim();
        r.m_bNegative = bNegative && r.m_n != 0;
        return r;
    }

    std::array<std::uint64_t, kLimbs> m_a{};
    std::uint32_t m_n = 0; // limbs in use: the highest is not zero
    bool m_bNegative = false;
};
