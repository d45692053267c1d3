// The record list keeps records in blocks; whatever the mix of record sizes, growing last
// records and block edges, it must hand back exactly what was put in.
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "import/HpglInstructionList.h"

namespace
{
using RefRecord = std::pair<UINT, std::vector<int>>;

void ExpectSame(const CHpglInstructionList& list, const std::vector<RefRecord>& ref)
{
    ASSERT_EQ(list.size(), ref.size());
    std::size_t nValues = 0;
    std::size_t i = 0;
    for (const HpglInstruction rec : list)
    {
        SCOPED_TRACE(::testing::Message() << "record " << i);
        ASSERT_EQ(rec.nType, ref[i].first);
        ASSERT_EQ(std::vector<int>(rec.arrParams.begin(), rec.arrParams.end()), ref[i].second);
        nValues += ref[i].second.size();
        ++i;
    }
    EXPECT_EQ(list.ParamCount(), nValues);
    if (!ref.empty())
    {
        EXPECT_EQ(list.back().nType, ref.back().first);
        EXPECT_EQ(list[ref.size() / 2].arrParams.size(), ref[ref.size() / 2].second.size());
    }
}

TEST(HpglInstructionList, HoldsWhatWasAppended)
{
    std::mt19937 rng(4242);
    CHpglInstructionList list;
    std::vector<RefRecord> ref;
    int nNext = 0;
    for (int nStep = 0; nStep < 200000; ++nStep)
    {
        const unsigned nKind = rng() % 100;
        if (nKind < 45 || ref.empty())
        {
            // Mostly short records, now and then a long one, rarely one larger than a block.
            std::size_t nCount = rng() % 5;
            if (rng() % 500 == 0)
                nCount = 1000 + rng() % 20000;
            std::vector<int> values(nCount);
            for (int& v : values)
                v = nNext++;
            const UINT nType = HI_POINTS + rng() % 5;
            if (rng() % 2)
            {
                list.Append(nType, values);
            }
            else
            {
                int* p = list.AppendUninitialized(nType, nCount);
                for (std::size_t k = 0; k < nCount; ++k)
                    p[k] = values[k];
            }
            ref.emplace_back(nType, std::move(values));
        }
        else if (nKind < 46)
        {
            // A reader with a sink drops what it handed over; the last record stays and
            // may still grow.
            ExpectSame(list, ref);
            list.DropAllButLast();
            ref.erase(ref.begin(), ref.end() - 1);
            ExpectSame(list, ref);
        }
        else
        {
            // The last record grows pair by pair, across block edges too.
            list.AppendPairToBack(nNext, -nNext);
            ref.back().second.push_back(nNext);
            ref.back().second.push_back(-nNext);
            ++nNext;
        }
    }
    ExpectSame(list, ref);

    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.ParamCount(), 0u);
    list.AppendPairToBack(1, 2); // nothing to grow
    EXPECT_TRUE(list.empty());
    list.Append(HI_PAGE);
    list.AppendPairToBack(1, 2);
    ExpectSame(list, {{HI_PAGE, {1, 2}}});
}

TEST(HpglInstructionList, OneRecordGrowsBeyondManyBlocks)
{
    CHpglInstructionList list;
    list.Append(HI_MOVE, {7, 8});
    list.Append(HI_POINTS);
    std::vector<int> values;
    for (int i = 0; i < 100000; ++i)
    {
        list.AppendPairToBack(i, i + 1);
        values.push_back(i);
        values.push_back(i + 1);
    }
    list.Append(HI_PEN, {3});
    ExpectSame(list, {{HI_MOVE, {7, 8}}, {HI_POINTS, values}, {HI_PEN, {3}}});
}
} // namespace
