/*
 * Tests that the in-memory file and the disk file keep a position that each read and write moves
 * forward, and that reads return the count actually copied, with 0 at the end. They also check
 * that the disk file opens only regular files, and only for reading.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/DiskFile.h"
#include "platform/MemFile.h"
#include "support/TempDir.h"

TEST(MemFile, WriteReadAndSeek)
{
    CMemFile file;
    EXPECT_TRUE(file.Write("hello", 5));
    EXPECT_TRUE(file.Write(" you", 4));
    EXPECT_EQ(file.GetLength(), 9u);
    char buf[16] = {};
    // Write leaves the position after the last byte, so an immediate read copies nothing and
    // returns 0 rather than failing.
    EXPECT_EQ(file.Read(buf, sizeof buf), 0) << "the position is at the end";
    file.SeekToBegin();
    EXPECT_EQ(file.Read(buf, 4), 4);
    // This read asks for 12 bytes but only 5 remain after position 4, so it returns 5; the zero
    // fill of buf ends the string.
    EXPECT_EQ(file.Read(buf + 4, sizeof buf - 4), 5);
    EXPECT_EQ(std::string(buf), "hello you");
    file.SeekToBegin();
    EXPECT_TRUE(file.Write("J", 1)); // overwrites in place
    EXPECT_EQ(file.Bytes(), "Jello you");
}

TEST(DiskFile, ReadsRegularFilesOnly)
{
    CTempDir dir;
    WriteTestFile(dir.File("a.bin"), std::string("abc\0def", 7));
    CDiskFile file;
    ASSERT_TRUE(file.OpenRead(dir.File("a.bin")));
    EXPECT_EQ(file.GetLength(), 7u);
    char buf[8] = {};
    EXPECT_EQ(file.Read(buf, 8), 7);
    EXPECT_EQ(file.Read(buf, 8), 0);
    file.SeekToBegin();
    EXPECT_EQ(file.Read(buf, 2), 2);
    // A file opened by OpenRead refuses writes.
    EXPECT_FALSE(file.Write("x", 1));

    EXPECT_FALSE(file.OpenRead(dir.File("missing")));
    // A failed open leaves the object closed even though it was open before.
    EXPECT_FALSE(file.IsOpen());
    // A directory path is refused like any other non-regular file.
    EXPECT_FALSE(file.OpenRead(dir.Path()));
    // A FIFO without a writer would block a plain open; it is refused at once.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(file.OpenRead(dir.File("fifo")));
}
