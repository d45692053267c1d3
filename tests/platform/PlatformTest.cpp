/*
 * Tests the Windows-style platform layer on a POSIX system: colour and rectangle helpers, a
 * message-box hook that records calls and replays queued answers, GBK and UTF-8 conversion, and an
 * INI profile with Windows lookup rules. It also covers file helpers that refuse non-regular files
 * and replace files atomically, the user data folder, and the performance counter.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/DiskFile.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "platform/ProfileIni.h"
#include "platform/TextCodec.h"
#include "platform/Timing.h"
#include "platform/Types.h"
#include "support/Fifo.h"
#include "support/TempDir.h"

TEST(Types, ColorRefIsBgr)
{
    // RGB puts red in the low byte and blue in the high byte, so 0x12, 0x34, 0x56 packs to
    // 0x563412.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
    // 0xFF0000 therefore holds only blue: red reads 0 and blue 0xFF.
    EXPECT_EQ(GetRValue(0xFF0000), 0x00);
    EXPECT_EQ(GetBValue(0xFF0000), 0xFF);
}

TEST(Types, RectRightAndBottomAreExclusive)
{
    CRect rc(0, 0, 10, 5);
    EXPECT_TRUE(rc.PtInRect(CPoint(0, 0)));
    EXPECT_TRUE(rc.PtInRect(CPoint(9, 4)));
    // x = 10 equals right and y = 5 equals bottom, so both points fall outside.
    EXPECT_FALSE(rc.PtInRect(CPoint(10, 4)));
    EXPECT_FALSE(rc.PtInRect(CPoint(9, 5)));

    CRect u;
    u.UnionRect(CRect(), CRect(2, 2, 4, 4)); // an empty operand is ignored
    EXPECT_EQ(u, CRect(2, 2, 4, 4));
    CRect i;
    // The two rectangles share only the edge x = 2; since right is exclusive, nothing overlaps and
    // IntersectRect returns false.
    EXPECT_FALSE(i.IntersectRect(CRect(0, 0, 2, 2), CRect(2, 0, 4, 2)));
}

TEST(MessageBox, RecorderSeesTextAndGivesScriptedAnswers)
{
    CMessageBoxRecorder rec;
    rec.QueueAnswer(IDYES);
    // The queued IDYES is used up by this first call.
    EXPECT_EQ(AfxMessageBox("确定?", MB_YESNO), IDYES);
    // Without a scripted answer a question gets the cautious default.
    EXPECT_EQ(AfxMessageBox("again?", MB_YESNO), IDNO);
    // With no style given and nothing queued, the call returns IDOK.
    EXPECT_EQ(AfxMessageBox("note"), IDOK);
    // Every call is recorded, whether its answer came from the queue or not.
    ASSERT_EQ(rec.Texts().size(), 3u);
    EXPECT_EQ(rec.Texts()[0], "确定?");
    EXPECT_EQ(rec.Calls()[1].nType, static_cast<UINT>(MB_YESNO));
    // A call without a caption records an empty one.
    EXPECT_EQ(rec.Calls()[1].strCaption, "");
}

TEST(MessageBox, CaptionReachesTheHook)
{
    CMessageBoxRecorder rec;
    rec.QueueAnswer(IDCANCEL);
    EXPECT_EQ(AfxMessageBox("保存?", MB_YESNOCANCEL, "确认关闭"), IDCANCEL);
    ASSERT_EQ(rec.Calls().size(), 1u);
    EXPECT_EQ(rec.Calls()[0].strCaption, "确认关闭");
}

TEST(MessageBox, ChooseTextFollowsLanguage)
{
    EXPECT_EQ(ChooseText(0, "中", "en"), "中");
    EXPECT_EQ(ChooseText(1, "中", "en"), "en");
    // Any language other than 0, even a negative one, picks the English text.
    EXPECT_EQ(ChooseText(-3, "中", "en"), "en");
}

TEST(TextCodec, Gb2312RoundTrip)
{
    const std::string gbk = "\xD6\xD0\xCE\xC4 A"; // 中文 A
    bool bExact = false;
    // bExact reports whether every byte converted without a substitute.
    EXPECT_EQ(GbkToUtf8(gbk, &bExact), "中文 A");
    EXPECT_TRUE(bExact);
    EXPECT_EQ(Utf8ToGbk("中文 A", &bExact), gbk);
    EXPECT_TRUE(bExact);
}

TEST(TextCodec, BadBytesBecomeQuestionMarks)
{
    bool bExact = true;
    // A lone lead byte at the end and an emoji that GBK cannot hold.
    EXPECT_EQ(GbkToUtf8("A\xD6", &bExact), "A?");
    EXPECT_FALSE(bExact);
    // The four-byte UTF-8 sequence becomes one '?', not four.
    EXPECT_EQ(Utf8ToGbk("x\xF0\x9F\x98\x80y", &bExact), "x?y");
    EXPECT_FALSE(bExact);
    // The flag pointer may be left out.
    EXPECT_EQ(GbkToUtf8(""), "");
}

TEST(ProfileIni, WindowsLookupRules)
{
    CProfileIni ini;
    ini.LoadFromText("; comment\r\n[Para]\r\n  Language = 1 \r\nName=\"quoted value\"\r\n"
                     "Bad=abc\r\nNeg=-12xyz\r\nHex=0x1F\r\n[Other]\r\nLanguage=7\r\n");
    // Section and key names match without regard to case, and spaces around the value are trimmed,
    // so "  Language = 1 " gives 1; each section keeps its own keys, so Other gives 7.
    EXPECT_EQ(ini.GetInt("PARA", "language", 5), 1);
    EXPECT_EQ(ini.GetInt("Other", "LANGUAGE", 5), 7);
    EXPECT_EQ(ini.GetInt("Para", "Missing", 5), 5);
    EXPECT_EQ(ini.GetInt("NoSection", "Language", 9), 9);
    // A value that begins with no digits gives 0, not the default; "-12xyz" yields its leading
    // -12, and a 0x prefix reads hex, so 0x1F is 31.
    EXPECT_EQ(ini.GetInt("Para", "Bad", 5), 0);
    EXPECT_EQ(ini.GetInt("Para", "Neg", 5), -12);
    EXPECT_EQ(ini.GetInt("Para", "Hex", 5), 31);
    // Surrounding double quotes are stripped from the value.
    EXPECT_EQ(ini.GetString("para", "name", ""), "quoted value");
    EXPECT_EQ(ini.GetString("para", "nothing", "dflt"), "dflt");
}

TEST(ProfileIni, EmptyIntegerValueGivesTheDefault)
{
    // Regression: "Key=" read as 0, where a profile read gives the caller's default.
    CProfileIni ini;
    ini.LoadFromText("[Para]\r\nEmpty=\r\nBlank=   \r\nQuoted=\"\"\r\nZero=0\r\n");
    // An empty value, one of only spaces, or an empty quoted pair all give the default 40, while
    // an explicit 0 gives 0.
    EXPECT_EQ(ini.GetInt("Para", "Empty", 40), 40);
    EXPECT_EQ(ini.GetInt("Para", "Blank", 40), 40);
    EXPECT_EQ(ini.GetInt("Para", "Quoted", 40), 40);
    EXPECT_EQ(ini.GetInt("Para", "Zero", 40), 0);
}

TEST(ProfileIni, WriteKeepsOtherLinesAndKeySpelling)
{
    CProfileIni ini;
    ini.LoadFromText("; keep me\n[Para]\nDISP_SIZE_X=1500\n\n[Tail]\nA=1\n");
    // The existing key is found without regard to case and keeps its stored spelling; a new key
    // goes after the section's last key and before the blank line, a new section is appended at
    // the end, and ToText writes CRLF line ends.
    ini.WriteInt("para", "disp_size_x", 2000);
    ini.WriteString("Para", "NewKey", "v");
    ini.WriteString("Fresh", "K", "1");
    EXPECT_EQ(ini.ToText(), "; keep me\r\n[Para]\r\nDISP_SIZE_X=2000\r\nNewKey=v\r\n\r\n[Tail]\r\n"
                            "A=1\r\n[Fresh]\r\nK=1\r\n");
    ini.DeleteKey("PARA", "newkey");
    EXPECT_FALSE(ini.HasKey("Para", "NewKey"));
}

TEST(ProfileIni, MissingFileIsEmptyAndSaveRoundTrips)
{
    CTempDir dir;
    CProfileIni ini;
    // Loading a file that does not exist succeeds with no entries, so reads give their defaults.
    ASSERT_TRUE(ini.Load(dir.File("setting.ini")));
    EXPECT_EQ(ini.GetInt("Para", "Language", 3), 3);
    ini.WriteInt("Para", "Language", 1);
    ASSERT_TRUE(ini.Save(dir.File("setting.ini")));
    CProfileIni again;
    ASSERT_TRUE(again.Load(dir.File("setting.ini")));
    EXPECT_EQ(again.GetInt("Para", "Language", 3), 1);
}

TEST(FileUtil, AtomicWriteReplacesAndFailureKeepsOldFile)
{
    CTempDir dir;
    const std::string path = dir.File("a.bin");
    ASSERT_TRUE(WriteFileAtomic(path, "old"));
    // The content holds a NUL, so the write has to go by length; the old content is fully
    // replaced.
    ASSERT_TRUE(WriteFileAtomic(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(ReadTestFile(path), std::string("new\0bytes", 9));

    std::string err;
    // A write into a folder that does not exist fails and fills err.
    EXPECT_FALSE(WriteFileAtomic(dir.File("missing/dir/a.bin"), "x", &err));
    EXPECT_FALSE(err.empty());
}

TEST(FileUtil, ReadWholeFileRespectsTheCap)
{
    CTempDir dir;
    WriteTestFile(dir.File("f"), std::string(100, 'x'));
    std::string bytes, err;
    // The cap is inclusive: 100 bytes fit a cap of 100 but not 99, and a failed read leaves bytes
    // empty.
    EXPECT_TRUE(ReadWholeFile(dir.File("f"), bytes, 100));
    EXPECT_EQ(bytes.size(), 100u);
    EXPECT_FALSE(ReadWholeFile(dir.File("f"), bytes, 99, &err));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(ReadWholeFile(dir.File("nope"), bytes, 99, &err));
    EXPECT_FALSE(ReadWholeFile(dir.Path(), bytes, 99, &err)); // a folder is not a file
}

TEST(FileUtil, ReadFileHeadTakesTheFirstBytesOfAnySize)
{
    CTempDir dir;
    WriteTestFile(dir.File("f"), "abcdef");
    std::string bytes;
    EXPECT_TRUE(ReadFileHead(dir.File("f"), bytes, 4));
    EXPECT_EQ(bytes, "abcd");
    EXPECT_TRUE(ReadFileHead(dir.File("f"), bytes, 10));
    EXPECT_EQ(bytes, "abcdef"); // shorter than asked: the caller decides
    EXPECT_FALSE(ReadFileHead(dir.Path(), bytes, 4));
}

// Opening a named pipe used to wait for a writer forever (the GUI thread hung on a
// project, frame or .mv3 file that was a FIFO); every read path refuses it at once.
TEST(FileUtil, ANamedPipeIsRefusedAtOnce)
{
    CTempDir dir;
    CFifo fifo(dir.File("pipe"));
    std::string bytes, err;
    // The helper returns -1 and an error naming the refusal.
    EXPECT_EQ(OpenFileForReading(fifo.Path(), &err), -1);
    EXPECT_NE(err.find("not a regular file"), std::string::npos);
    EXPECT_FALSE(ReadWholeFile(fifo.Path(), bytes, 100));
    EXPECT_FALSE(ReadFileHead(fifo.Path(), bytes, 100));
    CDiskFile file;
    EXPECT_FALSE(file.OpenRead(fifo.Path()));
    // False means no reader waited on the pipe long enough for the watchdog to release it.
    EXPECT_FALSE(fifo.ReaderBlocked());
}

TEST(FileUtil, AnOpenedFileReadsBlocking)
{
    CTempDir dir;
    WriteTestFile(dir.File("f"), "x");
    const int fd = OpenFileForReading(dir.File("f"));
    ASSERT_GE(fd, 0);
    // O_NONBLOCK must be clear on the returned descriptor so later reads block as usual.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    ::close(fd);
}

TEST(FileUtil, UserDataDirFollowsXdgConfigHome)
{
    CTempDir dir;
    const char* pszOld = std::getenv("XDG_CONFIG_HOME");
    // The old value is kept so it can be put back after the test.
    std::string strOld = pszOld ? pszOld : "";
    ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    // UserDataDir is the configured folder plus the program's subfolder, ending in a slash.
    EXPECT_EQ(UserDataDir(), dir.Path() + "tavi/");
    EXPECT_TRUE(WriteFileAtomic(UserDataDir() + "x", "1")); // the folder was created
    ::setenv("XDG_CONFIG_HOME", strOld.c_str(), 1);
    // FolderOf keeps everything up to and including the last slash; with no slash it gives "".
    EXPECT_EQ(FolderOf("/a/b/c.ini"), "/a/b/");
    EXPECT_EQ(FolderOf("c.ini"), "");
}

TEST(Timing, CounterIsMonotonic)
{
    const auto a = QueryPerformanceCounter();
    Sleep(2);
    const auto b = QueryPerformanceCounter();
    // A 2 ms sleep must move the counter by at least one millisecond of ticks, frequency / 1000.
    EXPECT_GE(b - a, QueryPerformanceFrequency() / 1000);
}
