/*
 * Tests a binary archive that writes numbers little-endian and writes counts and string lengths
 * with escape prefixes. Objects are written as tagged records: a new class as its name and schema,
 * a known class as its index, and an object already written as its index. Three small serialisable
 * classes give records to store and read back: a curve of points, a piece owning curves, and a
 * node owning any object. Helper functions build the expected bytes by hand, so each test compares
 * exact output. FailureOf runs a read that must throw and yields its cause, so malformed, cut,
 * shared and deeply nested input are each checked for the right refusal.
 */
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <limits>

namespace
{
// Stand-ins for the document's two classes, with short records of the same kind.
class CCurve : public CObject
{
    DECLARE_SERIAL(CCurve)
public:
    int m_nTool = 1;
    std::vector<CPoint> m_aPts;

    // A curve record is the tool as four bytes, then the point array, in the layout CurveRecord
    // builds. Loading reads the same fields in the same order.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar << m_nTool;
            ar.WritePoints(m_aPts);
        }
        else
        {
            ar >> m_nTool;
            ar.ReadPoints(m_aPts);
        }
    }
};
// Schema 1 is the one this class reads; a CCurve tagged with schema 0 or 2 is refused with
// badSchema.
IMPLEMENT_SERIAL(CCurve, CObject, 1)

class CPiece : public CObject
{
    DECLARE_SERIAL(CPiece)
public:
    int m_nMaxX = 0;
    std::vector<std::unique_ptr<CCurve>> m_arrCurves;

    // A piece record is its maximum X followed by the curve array: a count, then one tagged object
    // per curve. So the nested curves take indices after the piece's own.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar << m_nMaxX;
            ar.WriteObjectArray(m_arrCurves);
        }
        else
        {
            ar >> m_nMaxX;
            ar.ReadObjectArray(m_arrCurves);
        }
    }
};
IMPLEMENT_SERIAL(CPiece, CObject, 1)

// A class whose record holds another object of any class, to nest records at will.
class CNode : public CObject
{
    DECLARE_SERIAL(CNode)
public:
    std::unique_ptr<CObject> m_pChild;

    // The child is written as a full tagged object, null included, and read back with no expected
    // class, so chains of nodes give nesting of any depth.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar.WriteObject(m_pChild.get());
        else
            m_pChild = ar.ReadObject(nullptr);
    }
};
IMPLEMENT_SERIAL(CNode, CObject, 1)

std::string Bytes(std::initializer_list<int> aBytes)
{
    std::string s;
    for (int b : aBytes)
        s.push_back(static_cast<char>(b));
    return s;
}

// Low byte first: 0x1234 gives 34 12.
std::string Word(unsigned w)
{
    return Bytes({int(w & 0xFF), int((w >> 8) & 0xFF)});
}
// Low word first, so 70000 (0x11170) gives 70 11 01 00.
std::string Dword(unsigned long dw)
{
    return Word(dw & 0xFFFF) + Word((dw >> 16) & 0xFFFF);
}

// The new-class tag 0xFFFF, then the schema word, the name length as a word and the name bytes,
// with no terminator.
std::string NewClass(const char* pszName, unsigned nSchema = 1)
{
    std::string strName(pszName);
    return Word(0xFFFF) + Word(nSchema) + Word(unsigned(strName.size())) + strName;
}

// A curve record: tool, then its points.
std::string CurveRecord(int nTool, std::initializer_list<CPoint> aPts = {})
{
    // Values are cast to unsigned, so a negative coordinate is stored as its two's complement: -3
    // as 0xFFFFFFFD.
    std::string s = Dword(static_cast<unsigned>(nTool)) + Word(unsigned(aPts.size()));
    for (const CPoint& pt : aPts)
        s += Dword(static_cast<unsigned>(pt.x)) + Dword(static_cast<unsigned>(pt.y));
    return s;
}

std::unique_ptr<CCurve> MakeCurve(int nTool, std::vector<CPoint> aPts = {})
{
    auto p = std::make_unique<CCurve>();
    p->m_nTool = nTool;
    p->m_aPts = std::move(aPts);
    return p;
}

// A default-constructed archive stores. The callback writes into it and TakeBuffer hands over the
// bytes.
std::string Stored(const std::function<void(CArchive&)>& write)
{
    CArchive ar;
    write(ar);
    return ar.TakeBuffer();
}

// Runs a read and returns the cause of the exception it must throw.
CArchiveException::Cause FailureOf(const std::string& strBytes,
                                   const std::function<void(CArchive&)>& read)
{
    // An archive built from bytes loads from them.
    CArchive ar(strBytes);
    try
    {
        read(ar);
    }
    catch (const CArchiveException& e)
    {
        EXPECT_STRNE(e.what(), "");
        return e.m_cause;
    }
    // A read that returns normally fails the test; generic is returned only to give the caller a
    // value.
    ADD_FAILURE() << "read succeeded";
    return CArchiveException::generic;
}

TEST(ArchiveTest, NumbersAreLittleEndian)
{
    std::string s = Stored(
        [](CArchive& ar)
        {
            // Each value takes its own width: BOOL four bytes, the double 1.0 ending in F0 3F, the
            // float 0.5 as 00 00 00 3F, and a point as two signed DWORDs.
            ar << BYTE(0xAB) << WORD(0x1234) << int(-2) << DWORD(0xDEADBEEF) << BOOL(TRUE) << 1.0
               << 0.5f << CPoint(1, -1);
        });
    EXPECT_EQ(s, Bytes({0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE, 0x01,
                        0x00, 0x00, 0x00, 0,    0,    0,    0,    0,    0,    0xF0, 0x3F, 0,
                        0,    0,    0x3F, 0x01, 0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF}));

    CArchive ar(s);
    BYTE by = 0;
    WORD w = 0;
    int n = 0;
    DWORD dw = 0;
    BOOL b = FALSE;
    double d = 0;
    float f = 0;
    CPoint pt;
    ar >> by >> w >> n >> dw >> b >> d >> f >> pt;
    EXPECT_EQ(by, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(n, -2);
    EXPECT_EQ(dw, 0xDEADBEEFu);
    EXPECT_EQ(b, TRUE);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(pt, CPoint(1, -1));
    // Nothing is left over, so every read took exactly the bytes its write made.
    EXPECT_TRUE(ar.IsAtEnd());
}

// A word holds counts up to 0xFFFE. Because 0xFFFF is the escape, a count of 0xFFFF itself already
// needs the word 0xFFFF and a DWORD.
TEST(ArchiveTest, CountsUseTheEscapeFromFFFF)
{
    const struct
    {
        std::size_t nCount;
        std::string strBytes;
    } aCases[] = {
        {0, Word(0)},
        {0xFFFE, Word(0xFFFE)},
        {0xFFFF, Word(0xFFFF) + Dword(0xFFFF)},
        {70000, Word(0xFFFF) + Dword(70000)},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.nCount);
        EXPECT_EQ(Stored([&](CArchive& ar) { ar.WriteCount(c.nCount); }), c.strBytes);
        // The items must be there for the count to be believed.
        const std::string strWithItems = c.strBytes + std::string(c.nCount, '\0');
        CArchive ar(strWithItems);
        EXPECT_EQ(ar.ReadCount(1), c.nCount);
        if (c.nCount > 0)
        {
            // Without its last byte the data holds one item fewer than the count, so ReadCount
            // throws. A zero count has no item to drop.
            const std::string strShort = strWithItems.substr(0, strWithItems.size() - 1);
            CArchive arShort(strShort);
            EXPECT_THROW(arShort.ReadCount(1), CArchiveException);
        }
    }
}

// Lengths below 0xFF take one byte. From 0xFF on, the byte 0xFF is followed by a word up to
// 0xFFFD. From 0xFFFE on, it is followed by the word 0xFFFF and a DWORD, because the word 0xFFFE
// marks a wide string.
TEST(ArchiveTest, StringLengthPrefixes)
{
    const struct
    {
        std::size_t nLen;
        std::string strPrefix;
    } aCases[] = {
        {0, Bytes({0})},
        {4, Bytes({4})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF}) + Word(255)},
        {0xFFFD, Bytes({0xFF}) + Word(0xFFFD)},
        {0xFFFE, Bytes({0xFF}) + Word(0xFFFF) + Dword(0xFFFE)},
        {70000, Bytes({0xFF}) + Word(0xFFFF) + Dword(70000)},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.nLen);
        const std::string str(c.nLen, 'x');
        const std::string strBytes = Stored([&](CArchive& ar) { ar << str; });
        EXPECT_EQ(strBytes, c.strPrefix + str);
        CArchive ar(strBytes);
        std::string strRead;
        ar >> strRead;
        EXPECT_EQ(strRead, str);
        EXPECT_TRUE(ar.IsAtEnd());
    }
    // A string literal is stored the same way as a std::string.
    EXPECT_EQ(Stored([](CArchive& ar) { ar << "TKSN"; }), Bytes({4, 'T', 'K', 'S', 'N'}));
}

TEST(ArchiveTest, WideStringsAreConvertedToTheCodePage)
{
    // After the marker 0xFF 0xFFFE comes a character count, in the same byte, word or DWORD form,
    // and then that many 16-bit units. These are converted to the code page: one wide character
    // may become two bytes, and a lone surrogate becomes '?'.
    const struct
    {
        const char* pszName;
        std::string strBytes;
        std::string strExpected;
    } aCases[] = {
        {"short", Bytes({0xFF}) + Word(0xFFFE) + Bytes({3}) + Word('T') + Word(0x4E2D) + Word('K'),
         "T\xD6\xD0K"},
        {"empty", Bytes({0xFF}) + Word(0xFFFE) + Bytes({0}), ""},
        {"word length", Bytes({0xFF}) + Word(0xFFFE) + Bytes({0xFF}) + Word(1) + Word('A'), "A"},
        {"dword length",
         Bytes({0xFF}) + Word(0xFFFE) + Bytes({0xFF}) + Word(0xFFFF) + Dword(1) + Word('A'), "A"},
        {"lone surrogate", Bytes({0xFF}) + Word(0xFFFE) + Bytes({1}) + Word(0xD800), "?"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CArchive ar(c.strBytes);
        // Starting from "old" shows that the read replaces the string, so the empty case ends
        // empty.
        std::string str = "old";
        ar >> str;
        EXPECT_EQ(str, c.strExpected);
        EXPECT_TRUE(ar.IsAtEnd());
    }
}

TEST(ArchiveTest, PointArrays)
{
    const std::vector<CPoint> aPts = {{1, 2}, {-3, 40000}};
    const std::string s = Stored([&](CArchive& ar) { ar.WritePoints(aPts); });
    EXPECT_EQ(s, Word(2) + Dword(1) + Dword(2) + Dword(0xFFFFFFFD) + Dword(40000));
    std::vector<CPoint> aRead;
    CArchive ar(s);
    ar.ReadPoints(aRead);
    EXPECT_EQ(aRead, aPts);

    // 70000 points need the escaped count, a six-byte header, then eight bytes a point: 6 + 8 ×
    // 70000 bytes.
    const std::vector<CPoint> aMany(70000, CPoint(5, 6));
    const std::string sMany = Stored([&](CArchive& ar2) { ar2.WritePoints(aMany); });
    EXPECT_EQ(sMany.substr(0, 6), Word(0xFFFF) + Dword(70000));
    EXPECT_EQ(sMany.size(), 6u + 8u * 70000u);
    CArchive arMany(sMany);
    arMany.ReadPoints(aRead);
    EXPECT_EQ(aRead, aMany);
}

// A curve, a piece of two curves, then a second curve: class and object indices come from
// one counter, and a record's nested objects number after the record's own object.
TEST(ArchiveTest, ClassAndObjectTagsShareOneCounter)
{
    auto pCurve1 = MakeCurve(1, {{1, 2}});
    auto pPiece = std::make_unique<CPiece>();
    pPiece->m_nMaxX = 7;
    pPiece->m_arrCurves.push_back(MakeCurve(3));
    pPiece->m_arrCurves.push_back(MakeCurve(4));
    auto pCurve2 = MakeCurve(2);

    // The expected bytes show the tags: 0xFFFF starts a new class, and 0x8000 plus an index names
    // a known class (0x8001 for CCurve). A plain index word refers back to an object (7 for the
    // second curve, 6 for the piece's second curve), and 0 is null.
    const std::string s = Stored(
        [&](CArchive& ar)
        {
            ar.WriteObject(pCurve1.get()); // class 1, object 2
            ar.WriteObject(pPiece.get());  // class 3, object 4, curves 5 and 6
            ar.WriteObject(pCurve2.get()); // object 7
            ar.WriteObject(pCurve2.get()); // already written: a back-reference
            ar.WriteObject(pPiece->m_arrCurves[1].get());
            ar.WriteObject(nullptr);
        });
    const std::string strExpected = NewClass("CCurve") + CurveRecord(1, {{1, 2}}) +
                                    NewClass("CPiece") + Dword(7) + Word(2) + Word(0x8001) +
                                    CurveRecord(3) + Word(0x8001) + CurveRecord(4) + Word(0x8001) +
                                    CurveRecord(2) + Word(7) + Word(6) + Word(0);
    EXPECT_EQ(s, strExpected);

    // Everything up to the back-references reads back.
    CArchive ar(s);
    // Reading stops before the back-references, since loading refuses an object named twice with
    // objectShared.
    auto pRead1 = ar.ReadObjectAs<CCurve>();
    auto pReadPiece = ar.ReadObjectAs<CPiece>();
    auto pRead2 = ar.ReadObjectAs<CCurve>();
    ASSERT_TRUE(pRead1 && pRead2 && pReadPiece);
    EXPECT_EQ(pRead1->m_aPts, pCurve1->m_aPts);
    EXPECT_EQ(pRead2->m_nTool, 2);
    EXPECT_EQ(pReadPiece->m_nMaxX, 7);
    ASSERT_EQ(pReadPiece->m_arrCurves.size(), 2u);
    EXPECT_EQ(pReadPiece->m_arrCurves[1]->m_nTool, 4);
    EXPECT_EQ(pReadPiece->m_arrCurves[1]->GetRuntimeClass(), RUNTIME_CLASS(CCurve));
}

// The archive finds every object it wrote, however many: the table of written objects grows
// as they come.
TEST(ArchiveTest, EveryObjectWrittenAgainIsABackReference)
{
    std::vector<std::unique_ptr<CCurve>> aCurves;
    for (int i = 0; i < 5000; ++i)
        aCurves.push_back(MakeCurve(i));
    CArchive ar;
    for (const auto& p : aCurves) // class 1, curves 2 .. 5001
        ar.WriteObject(p.get());
    const std::size_t nFirstPass = ar.GetBuffer().size();
    std::string strExpected;
    // Writing the curves again in reverse must give each one's first index, curve i being object i
    // + 2.
    for (std::size_t i = aCurves.size(); i-- > 0;)
    {
        ar.WriteObject(aCurves[i].get());
        strExpected += Word(static_cast<unsigned>(i) + 2);
    }
    EXPECT_EQ(ar.GetBuffer().substr(nFirstPass), strExpected);
}

// A writer that promises to write no object twice gets the same bytes without the table.
TEST(ArchiveTest, ObjectsWrittenOnceGiveTheSameBytes)
{
    std::vector<std::unique_ptr<CCurve>> aCurves;
    for (int i = 0; i < 300; ++i)
        aCurves.push_back(MakeCurve(i, {{i, -i}}));
    CPiece piece;
    piece.m_arrCurves.push_back(MakeCurve(7));
    const auto write = [&](bool bOnce)
    {
        CArchive ar;
        // With this promise the archive keeps no table of written objects but still counts
        // indices, so the bytes match because no object repeats.
        if (bOnce)
            ar.SetObjectsWrittenOnce();
        ar.WriteObjectArray(aCurves);
        ar.WriteObject(&piece);
        return ar.TakeBuffer();
    };
    EXPECT_EQ(write(true), write(false));
}

// Once 0x7FFE indices are used, class-index tags and object references take the escape
// 0x7FFF followed by a DWORD; tags of earlier classes keep the short form.
TEST(ArchiveTest, BigIndicesUseTheEscapeTag)
{
    // 32765 curves plus their class use indices 1 to 0x7FFE, so the next class lands on 0x7FFF,
    // the escape value itself.
    std::vector<std::unique_ptr<CCurve>> aCurves;
    for (int i = 0; i < 32765; ++i)
        aCurves.push_back(MakeCurve(i));
    CPiece piece1;
    CPiece piece2;
    piece2.m_arrCurves.push_back(MakeCurve(9));
    CArchive arStore;
    for (const auto& p : aCurves) // class 1, curves 2 .. 32766
        arStore.WriteObject(p.get());
    const std::size_t nTail = arStore.GetBuffer().size();
    arStore.WriteObject(&piece1); // class 0x7FFF, object 0x8000
    arStore.WriteObject(&piece2); // object 0x8001, its curve 0x8002
    arStore.WriteObject(&piece1);
    arStore.WriteObject(aCurves[5].get()); // object 7
    const std::string s = arStore.TakeBuffer();

    // The piece class is new, so it still takes 0xFFFF. The second piece needs the big tag:
    // 0x7FFF, then 0x80000000 plus the class index 0x7FFF. Its curve's class 1 keeps the short
    // 0x8001. The back-reference to object 0x8000 is big, while object 7 stays a word.
    EXPECT_EQ(s.substr(nTail), NewClass("CPiece") + Dword(0) + Word(0) + Word(0x7FFF) +
                                   Dword(0x80007FFF) + Dword(0) + Word(1) + Word(0x8001) +
                                   CurveRecord(9) + Word(0x7FFF) + Dword(0x8000) + Word(7));

    CArchive ar(s);
    for (int i = 0; i < 32765; ++i)
        ASSERT_EQ(ar.ReadObjectAs<CCurve>()->m_nTool, i);
    EXPECT_TRUE(ar.ReadObjectAs<CPiece>());
    auto pPiece = ar.ReadObjectAs<CPiece>();
    ASSERT_TRUE(pPiece);
    ASSERT_EQ(pPiece->m_arrCurves.size(), 1u);
    EXPECT_EQ(pPiece->m_arrCurves[0]->m_nTool, 9);
    // The big-form back-reference is understood: it names the first piece.
    try
    {
        // The big back-reference decodes to the first piece, which has already been read, so it is
        // refused as shared.
        ar.ReadObjectAs<CPiece>();
        ADD_FAILURE() << "a shared object was accepted";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::objectShared);
    }
}

// Each case pairs bytes and a read with the one cause it must throw. The 0x8000 flag keeps class
// indices apart from object indices, so naming an object as a class, or a class as an object, is
// badIndex.
TEST(ArchiveTest, MalformedInputIsRefused)
{
    using E = CArchiveException;
    const std::string strCurve = NewClass("CCurve") + CurveRecord(1);
    // A piece with maximum X 0 and no curves. Its last two bytes are the curve count, which later
    // cases cut off and replace.
    const std::string strPiece = NewClass("CPiece") + Dword(0) + Word(0);
    auto readCurve = [](CArchive& ar) { ar.ReadObjectAs<CCurve>(); };
    auto readTwoCurves = [](CArchive& ar)
    {
        ar.ReadObjectAs<CCurve>();
        ar.ReadObjectAs<CCurve>();
    };
    auto readAny = [](CArchive& ar) { ar.ReadObject(nullptr); };
    auto readString = [](CArchive& ar)
    {
        std::string str;
        ar >> str;
    };
    auto readPoints = [](CArchive& ar)
    {
        std::vector<CPoint> a;
        ar.ReadPoints(a);
    };
    const struct
    {
        const char* pszName;
        std::string strBytes;
        std::function<void(CArchive&)> read;
        E::Cause cause;
    } aCases[] = {
        {"empty input", "", readCurve, E::endOfFile},
        {"half a word", Bytes({1}),
         [](CArchive& ar)
         {
             // One byte where a word needs two.
             WORD w;
             ar >> w;
         },
         E::endOfFile},
        {"point count beyond the data", Word(0xFFFF) + Dword(0xFFFFFFFF), readPoints, E::badCount},
        {"point count one too many", Word(2) + Dword(0) + Dword(0) + Dword(0), readPoints,
         E::badCount},
        {"string longer than the data", Bytes({0xFF}) + Word(0xFFFF) + Dword(0xFFFFFFF0),
         readString, E::badCount},
        {"string 64-bit length", Bytes({0xFF}) + Word(0xFFFF) + Dword(0xFFFFFFFF), readString,
         E::badCount},
        {"wide string odd byte short", Bytes({0xFF}) + Word(0xFFFE) + Bytes({2, 'A', 0, 'B'}),
         readString, E::badCount},
        {"wide marker twice", Bytes({0xFF}) + Word(0xFFFE) + Bytes({0xFF}) + Word(0xFFFE),
         readString, E::badCount},
        {"unknown class", NewClass("CFoo") + CurveRecord(1), readAny, E::badClass},
        {"class name too long", NewClass(std::string(65, 'C').c_str()), readAny, E::badClass},
        {"empty class name", NewClass(""), readAny, E::badClass},
        {"class name cut", Word(0xFFFF) + Word(1) + Word(6) + "CCu", readAny, E::endOfFile},
        {"not serialisable class", NewClass("CObject", 0xFFFF), readAny, E::badClass},
        {"schema 2", NewClass("CCurve", 2) + CurveRecord(1), readCurve, E::badSchema},
        {"schema 0", NewClass("CCurve", 0) + CurveRecord(1), readCurve, E::badSchema},
        {"class index never defined", Word(0x8001) + CurveRecord(1), readCurve, E::badIndex},
        {"class index zero", Word(0x8000), readCurve, E::badIndex},
        {"class index of an object", strCurve + Word(0x8002) + CurveRecord(1), readTwoCurves,
         E::badIndex},
        {"big class index never defined", Word(0x7FFF) + Dword(0x80007FFF), readCurve, E::badIndex},
        {"big tag cut", Word(0x7FFF) + Word(1), readCurve, E::endOfFile},
        {"object not read yet", Word(5), readCurve, E::badIndex},
        {"object index of a class", strCurve + Word(1), readTwoCurves, E::badIndex},
        {"big object index not read", Word(0x7FFF) + Dword(0x12345), readCurve, E::badIndex},
        {"object read earlier", strCurve + Word(2), readTwoCurves, E::objectShared},
        {"object of the wrong class read earlier", strPiece + Word(2),
         [](CArchive& ar)
         {
             // The piece becomes object 2, so the Word(2) after it names a piece where a curve is
             // asked for. That is reported as badClass rather than objectShared.
             ar.ReadObject(nullptr);
             ar.ReadObjectAs<CCurve>();
         },
         E::badClass},
        {"piece where a curve is expected", strPiece, readCurve, E::badClass},
        {"known class, wrong kind", strCurve + Word(0x8001) + CurveRecord(2),
         [](CArchive& ar)
         {
             // The second record's tag 0x8001 names the known CCurve class where a CPiece is
             // wanted.
             ar.ReadObjectAs<CCurve>();
             ar.ReadObjectAs<CPiece>();
         },
         E::badClass},
        {"curve inside a piece's curve list is a piece",
         NewClass("CPiece") + Dword(0) + Word(1) + NewClass("CPiece") + Dword(0) + Word(0),
         [](CArchive& ar) { ar.ReadObjectAs<CPiece>(); }, E::badClass},
        {"null curve inside a piece", strPiece.substr(0, strPiece.size() - 2) + Word(1) + Word(0),
         [](CArchive& ar) { ar.ReadObjectAs<CPiece>(); }, E::badIndex},
        {"piece's curve count beyond the data",
         strPiece.substr(0, strPiece.size() - 2) + Word(3) + Word(0x8001),
         [](CArchive& ar) { ar.ReadObjectAs<CPiece>(); }, E::badCount},
        {"reading from a storing archive", "",
         [](CArchive&)
         {
             // The archive passed in goes unused. A default-constructed archive stores, and
             // extracting from it throws with cause generic.
             CArchive arStore;
             int n;
             arStore >> n;
         },
         E::generic},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(FailureOf(c.strBytes, c.read), c.cause);
    }
}

// Every cut of a valid stream fails cleanly, with no object leaked (ASan checks).
TEST(ArchiveTest, EveryTruncationIsRefused)
{
    auto pPiece = std::make_unique<CPiece>();
    pPiece->m_arrCurves.push_back(MakeCurve(3, {{1, 2}, {3, 4}}));
    pPiece->m_arrCurves.push_back(MakeCurve(4, {{5, 6}}));
    const std::string s = Stored(
        [&](CArchive& ar)
        {
            ar << std::string("TKSN");
            ar.WriteObject(pPiece.get());
        });
    // Every prefix shorter than the whole stream, the empty one included, must fail. endOfFile
    // comes from a read past the end, and badCount from a count the remaining bytes cannot hold.
    for (std::size_t n = 0; n < s.size(); ++n)
    {
        SCOPED_TRACE(n);
        const CArchiveException::Cause cause = FailureOf(s.substr(0, n),
                                                         [](CArchive& ar)
                                                         {
                                                             std::string str;
                                                             ar >> str;
                                                             ar.ReadObjectAs<CPiece>();
                                                         });
        EXPECT_TRUE(cause == CArchiveException::endOfFile || cause == CArchiveException::badCount)
            << cause;
    }
}

TEST(ArchiveTest, FailedArrayReadKeepsTheList)
{
    std::vector<std::unique_ptr<CCurve>> aCurves;
    aCurves.push_back(MakeCurve(7));
    // Two curves are announced, but the second tag names class 1 with no record after it, so the
    // read fails partway.
    const std::string s = Word(2) + NewClass("CCurve") + CurveRecord(1) + Word(0x8001);
    CArchive ar(s);
    EXPECT_THROW(ar.ReadObjectArray(aCurves), CArchiveException);
    // The earlier contents survive the failed read instead of being replaced by the one curve
    // read.
    ASSERT_EQ(aCurves.size(), 1u);
    EXPECT_EQ(aCurves[0]->m_nTool, 7);
}

// Regression: hostile nesting must not exhaust the stack.
TEST(ArchiveTest, DeepNestingIsRefused)
{
    // A chain of 201 nodes nests beyond the archive's depth limit, so loading it must throw
    // tooDeep.
    auto pRoot = std::make_unique<CNode>();
    CNode* pLast = pRoot.get();
    for (int i = 0; i < 200; ++i)
    {
        pLast->m_pChild = std::make_unique<CNode>();
        pLast = static_cast<CNode*>(pLast->m_pChild.get());
    }
    const std::string s = Stored([&](CArchive& ar) { ar.WriteObject(pRoot.get()); });
    EXPECT_EQ(FailureOf(s, [](CArchive& ar) { ar.ReadObject(nullptr); }),
              CArchiveException::tooDeep);
    // Nesting within the limit reads.
    CNode shallow;
    // Two levels load, the child's class found by its stored name.
    shallow.m_pChild = std::make_unique<CNode>();
    const std::string s2 = Stored([&](CArchive& ar) { ar.WriteObject(&shallow); });
    CArchive ar(s2);
    auto p = ar.ReadObjectAs<CNode>();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->m_pChild && p->m_pChild->IsKindOf(RUNTIME_CLASS(CNode)));
}

TEST(ArchiveTest, RegistryFindsClassesByName)
{
    // Find looks a class up by the name its macros registered and gives nullptr for an unknown
    // one. IsKindOf follows the base chain, so a curve is a CObject but not a CPiece.
    EXPECT_EQ(CRuntimeClass::Find("CCurve"), RUNTIME_CLASS(CCurve));
    EXPECT_EQ(CRuntimeClass::Find("CPiece"), RUNTIME_CLASS(CPiece));
    EXPECT_EQ(CRuntimeClass::Find("CFoo"), nullptr);
    CCurve curve;
    EXPECT_TRUE(curve.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(curve.IsKindOf(RUNTIME_CLASS(CPiece)));
}
} // namespace
