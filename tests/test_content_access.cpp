// Copies of resources to files, the lines of text resources, and value splitting.
#include "content_access.h"
#include "file_write.h"
#include "other_lock_holder.h"
#include "qt_gbk.h"
#include "resource_index.h"
#include <QTemporaryDir>
#include <QTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using Pieces = QList<QByteArray>;

namespace {

// Encodes a UTF-8 literal as GBK bytes, so expected pieces and lines compare with what SplitString
// and SplitLines give back, which are GBK bytes.
QByteArray Gbk(const char* utf8) { return EncodeGbk(QString::fromUtf8(utf8)); }

// The open is not checked, so a path that cannot be opened reads as an empty array.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Truncate matters: without it a shorter write over a longer file would leave the old tail behind.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// Milliseconds that taking and letting go the folder's lock took.
qint64 TimeToLock(const QString& folder) {
    // The timed span holds both construction, where any wait happens, and destruction, which lets
    // the lock go.
    QElapsedTimer clock;
    clock.start();
    { const TempCopyLock lock(folder); }
    return clock.elapsed();
}

// Whether a new opening of the folder's lock file can have the lock now.
bool LockIsFree(const QString& folder) {
    // There is no O_CREAT, so a folder without its lock file yields false. flock locks belong to
    // the open file description, so this fresh open conflicts with a lock held through another
    // one, even in this process. LOCK_NB makes the probe fail at once instead of waiting, and the
    // close lets go any lock the probe took.
    const int fd = open(QFile::encodeName(folder + "tq_toolbox.lock").constData(), O_RDWR | O_CLOEXEC);
    const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) close(fd);
    return free;
}

}  // namespace

// Each slot ending in _data fills a table of rows. QtTest runs the slot of the same name once per
// row, and that slot reads the row's columns with QFETCH.
class ContentAccessTest : public QObject {
    Q_OBJECT
private slots:
    void splitsOnSeparator_data();
    void splitsOnSeparator();
    void neverSplitsInsideADoubleByteCharacter();
    void cutsLines_data();
    void cutsLines();
    void findsResourcesIgnoringCase_data();
    void findsResourcesIgnoringCase();
    void loadResTextOfMissingOrEmptyName();
    void extractWritesTheExactBytes();
    void extractReplacesALongerFileCompletely();
    void extractOfMissingResourceTouchesNothing();
    void extractToUnwritablePathFails();
    void newFileIsNeverWrittenThroughALink_data();
    void newFileIsNeverWrittenThroughALink();
    void tableCopyIsReadWholeAndStaysUntilRemoved();
    void failedTableCopyReadsWhatThePathHolds_data();
    void failedTableCopyReadsWhatThePathHolds();
    void lockHeldElsewhereIsWaitedForOncePerHolder();
    void lockIsTakenAgainOnItsOwnThread();
};

void ContentAccessTest::splitsOnSeparator_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Pieces>("pieces");

    QTest::newRow("a,b") << "甲,乙" << Pieces{Gbk("甲"), Gbk("乙")};
    QTest::newRow("a,,b") << "甲,,乙" << Pieces{Gbk("甲"), "", Gbk("乙")};
    // A trailing separator adds no empty piece, while a leading one does. A remainder of only
    // blanks or control characters is dropped. A remainder with other characters keeps its blanks,
    // and the full-width blank counts as such a character.
    QTest::newRow("a,b, trailing comma adds nothing") << "甲,乙," << Pieces{Gbk("甲"), Gbk("乙")};
    QTest::newRow(",a leading empty piece") << ",甲" << Pieces{"", Gbk("甲")};
    QTest::newRow("a, blank remainder adds nothing") << "甲, " << Pieces{Gbk("甲")};
    QTest::newRow("blanks kept inside pieces") << " a , b " << Pieces{" a ", " b "};
    QTest::newRow("a alone") << "甲" << Pieces{Gbk("甲")};
    QTest::newRow("empty text") << "" << Pieces{};
    QTest::newRow("one blank") << " " << Pieces{};
    QTest::newRow("control characters count as blank") << "a,\t\r\n" << Pieces{"a"};
    QTest::newRow("full-width blank is a piece") << "a,\u3000" << Pieces{"a", Gbk("\u3000")};
    QTest::newRow("remainder kept unstripped") << "a, b\t" << Pieces{"a", " b\t"};
}

void ContentAccessTest::splitsOnSeparator() {
    QFETCH(QString, text);
    QFETCH(Pieces, pieces);
    // SplitString takes decoded text and gives back GBK byte pieces, so the separator is matched
    // on characters, not on raw bytes.
    QCOMPARE(SplitString(text, ","), pieces);
}

void ContentAccessTest::neverSplitsInsideADoubleByteCharacter() {
    // "亅" is 0x81 0x7C in GBK: its second byte is "|".
    const QByteArray gbk = "a\x81\x7C" "b|c";
    // After decoding, 0x81 0x7C is one character, so only the lone "|" after "b" splits. A
    // byte-wise split would also cut inside that character.
    QCOMPARE(SplitString(DecodeGbk(gbk), "|"), (Pieces{"a\x81\x7C" "b", "c"}));
}

void ContentAccessTest::cutsLines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Pieces>("lines");

    // CR LF, LF alone and CR alone each count as one break. "a\r\r\nb" is a CR and then a CR LF,
    // which gives one empty line.
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << Pieces{"a", "b"};
    QTest::newRow("no break after last line") << QByteArray("a\r\nb\r\nc") << Pieces{"a", "b", "c"};
    QTest::newRow("final break adds no empty line") << QByteArray("a\r\nb\r\n") << Pieces{"a", "b"};
    QTest::newRow("LF alone") << QByteArray("a\nb") << Pieces{"a", "b"};
    QTest::newRow("CR alone") << QByteArray("a\rb") << Pieces{"a", "b"};
    QTest::newRow("CR CR LF yields one empty line") << QByteArray("a\r\r\nb") << Pieces{"a", "", "b"};
    QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\nb") << Pieces{"a", "", "b"};
    // The explicit length 9 keeps the bytes after the zero in the array. The split still stops at
    // the zero, so "c" and "d" never appear.
    QTest::newRow("zero byte ends the text") << QByteArray("a\r\nb\0c\r\nd", 9) << Pieces{"a", "b"};
    QTest::newRow("empty text") << QByteArray() << Pieces{};
    QTest::newRow("GBK bytes unchanged") << Gbk("注：先清小怪\r\n打法：") << Pieces{Gbk("注：先清小怪"), Gbk("打法：")};
}

void ContentAccessTest::cutsLines() {
    QFETCH(QByteArray, text);
    QFETCH(Pieces, lines);
    QCOMPARE(SplitLines(text), lines);
}

void ContentAccessTest::findsResourcesIgnoringCase_data() {
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("lower") << QByteArray("txt") << QByteArray("whatnews");
    QTest::newRow("upper") << QByteArray("TXT") << QByteArray("WHATNEWS");
    QTest::newRow("mixed") << QByteArray("Txt") << QByteArray("WhatNews");
}

void ContentAccessTest::findsResourcesIgnoringCase() {
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, name);
    // The kind and the name are both matched ignoring case. The bytes are checked against the file
    // in the source tree, found through TQ_SOURCE_DIR.
    const auto bytes = resources::Find(kind, name);
    QVERIFY(bytes.has_value());
    QCOMPARE(*bytes, ReadBytes(qEnvironmentVariable("TQ_SOURCE_DIR") + "/data/txt/WHATNEWS.txt"));
}

void ContentAccessTest::loadResTextOfMissingOrEmptyName() {
    // Only an exact name finds text: a trailing blank or a relative path gives the same empty
    // result as an unknown name. The known name gives a result of size 8.
    QVERIFY(LoadResText("", "txt").isEmpty());
    QVERIFY(LoadResText("no_such_guide", "txt").isEmpty());
    QVERIFY(LoadResText("whatnews ", "txt").isEmpty());
    QVERIFY(LoadResText("../txt/whatnews", "txt").isEmpty());
    QCOMPARE(LoadResText("whatnews", "txt").size(), 8);
}

void ContentAccessTest::extractWritesTheExactBytes() {
    QTemporaryDir dir;
    const QString path = dir.filePath("copy.txt");
    // The mixed-case name and kind must still write exactly the bytes that Find returns for the
    // lower-case ones.
    QVERIFY(ExtractResToFile("WhatNews", "TXT", path));
    QCOMPARE(ReadBytes(path), *resources::Find("txt", "whatnews"));
}

void ContentAccessTest::extractReplacesALongerFileCompletely() {
    QTemporaryDir dir;
    const QString path = dir.filePath("copy.txt");
    // The 100000-byte file is longer than the resource, so any leftover tail would make the
    // comparison fail.
    WriteBytes(path, QByteArray(100000, 'x'));
    QVERIFY(ExtractResToFile("whatnews", "txt", path));
    QCOMPARE(ReadBytes(path), *resources::Find("txt", "whatnews"));
}

void ContentAccessTest::extractOfMissingResourceTouchesNothing() {
    QTemporaryDir dir;
    const QString absent = dir.filePath("absent.ini");
    // A missing resource must fail before the target is opened: no file is created, and an
    // existing one keeps its bytes.
    QVERIFY(!ExtractResToFile("no_such_table", "ini", absent));
    QVERIFY(!QFile::exists(absent));

    const QString existing = dir.filePath("existing.ini");
    WriteBytes(existing, "keep me");
    QVERIFY(!ExtractResToFile("no_such_table", "ini", existing));
    QCOMPARE(ReadBytes(existing), QByteArray("keep me"));
}

void ContentAccessTest::extractToUnwritablePathFails() {
    QVERIFY(!ExtractResToFile("whatnews", "txt", "/nonexistent/dir/copy.txt"));
    QTemporaryDir dir;
    // Both targets fail: one has a missing parent folder, and the other is a folder.
    QVERIFY(!ExtractResToFile("whatnews", "txt", dir.path()));  // a folder cannot be written as a file
}

void ContentAccessTest::newFileIsNeverWrittenThroughALink_data() {
    QTest::addColumn<QString>("before");  // what is at the path
    QTest::newRow("nothing") << "";
    QTest::newRow("a file open to others") << "file";
    QTest::newRow("a link to a file") << "link";
    QTest::newRow("a link to nothing") << "dangling";
}

// The new file replaces whatever stood at its path, is its owner's only, and
// leaves the target of a link there untouched (or not made).
void ContentAccessTest::newFileIsNeverWrittenThroughALink() {
    QFETCH(QString, before);
    QTemporaryDir dir;
    const QString path = dir.filePath("tqver.ini");
    const QString target = dir.filePath("target.txt");
    if (before == "file") {
        WriteBytes(path, "an older and longer copy");
        // The mode here is 0666. An existing file opened in place keeps its mode, so the 0600
        // checked below shows the file was replaced.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
    }
    if (before == "link") WriteBytes(target, "keep me");
    // On Unix QFile::link makes a symbolic link at path. For "dangling" the target does not exist.
    if (before == "link" || before == "dangling") QVERIFY(QFile::link(target, path));
    QString reason;
    QVERIFY2(WriteNewFileBytes(path, "[ver]\r\nver=1.1\r\n", &reason), qPrintable(reason));
    QCOMPARE(ReadBytes(path), QByteArray("[ver]\r\nver=1.1\r\n"));
    QVERIFY(!QFileInfo(path).isSymLink());
    struct stat st {};
    // lstat looks at the path itself rather than a link's target. The mask 07777 drops the
    // file-type bits and keeps only the permission bits.
    QCOMPARE(lstat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    if (before == "link") QCOMPARE(ReadBytes(target), QByteArray("keep me"));
    if (before == "dangling") QVERIFY(!QFile::exists(target));
}

void ContentAccessTest::tableCopyIsReadWholeAndStaysUntilRemoved() {
    QTemporaryDir dir;
    const QString path = dir.filePath("tq_tools_card.ini");
    WriteBytes(path, "[older]\r\nkey=value\r\n");
    // The resource "card" replaces the older file at path. Ini reads the copy, which holds
    // parallel lists: one key list and one value list for each section.
    const TableCopy table("card", path);
    QVERIFY(table.Made());
    QCOMPARE(table.Path(), path);
    const TableContents cards = ReadTableContents(table.Ini());
    QCOMPARE(cards.sections.size(), 5);
    QCOMPARE(cards.sections.first(), Gbk("白色卡片属性"));
    QCOMPARE(cards.keys.size(), 5);
    QCOMPARE(cards.keys.first().mid(0, 2), Pieces({Gbk("僵尸"), Gbk("骷髅兵")}));
    QCOMPARE(cards.values.first().mid(0, 2), Pieces({"jiangshi", "kuloubing"}));
    QVERIFY(QFile::exists(path));
    // Remove deletes the copy. Until then it stays on disk after being read.
    table.Remove();
    QVERIFY(!QFile::exists(path));
}

void ContentAccessTest::failedTableCopyReadsWhatThePathHolds_data() {
    QTest::addColumn<QByteArray>("resource");
    QTest::addColumn<QString>("before");  // what is at the path
    QTest::addColumn<Pieces>("sections");
    // When the copy is not made, Ini reads whatever stands at the path: the older copy's single
    // section, or nothing when the path is empty or holds a folder.
    QTest::newRow("no such table, an older copy there") << QByteArray("no_such_table") << "older copy"
                                                        << Pieces{"older"};
    QTest::newRow("no such table, nothing there") << QByteArray("no_such_table") << "" << Pieces{};
    QTest::newRow("a folder in the copy's place") << QByteArray("card") << "folder" << Pieces{};
}

void ContentAccessTest::failedTableCopyReadsWhatThePathHolds() {
    QFETCH(QByteArray, resource);
    QFETCH(QString, before);
    QFETCH(Pieces, sections);
    QTemporaryDir dir;
    const QString path = dir.filePath("tq_tools_card.ini");
    if (before == "older copy") WriteBytes(path, "[older]\r\nkey=value\r\n");
    // A folder at the path makes the write fail even though the resource "card" exists.
    if (before == "folder") QVERIFY(QDir().mkdir(path));
    const TableCopy table(resource, path);
    QVERIFY(!table.Made());
    QCOMPARE(ReadTableContents(table.Ini()).sections, sections);
}

// The longest wait is a few seconds; after one gave up, copies go on at once
// while that holder keeps the lock, and a new holder is waited for again.
void ContentAccessTest::lockHeldElsewhereIsWaitedForOncePerHolder() {
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    {
        OtherLockHolder stopped(folder);
        QVERIFY(stopped.Holds());
        const qint64 first = TimeToLock(folder);
        // The range 2500 to 6000 ms bounds the single long wait while the lock is held by a
        // stopped holder.
        QVERIFY2(first >= 2500 && first < 6000, qPrintable(QString::number(first)));
        // While that same holder keeps the lock, five more copies each take the lock within 300 ms
        // instead of waiting again.
        for (int copy = 0; copy < 5; ++copy) {
            const qint64 again = TimeToLock(folder);
            QVERIFY2(again < 300, qPrintable(QString::number(again)));
        }
    }
    // The first holder's scope has ended, so this is a new holder, and it costs a full wait again.
    OtherLockHolder next(folder);
    QVERIFY(next.Holds());
    const qint64 forTheNext = TimeToLock(folder);
    QVERIFY2(forTheNext >= 2500 && forTheNext < 6000, qPrintable(QString::number(forTheNext)));
    // Once the holder lets go, the lock is taken at once and is really held: a probe fails while
    // it lives and succeeds after it ends.
    next.LetGo();
    QElapsedTimer clock;
    clock.start();
    {
        const TempCopyLock lock(folder);
        QVERIFY(clock.elapsed() < 300);
        QVERIFY(!LockIsFree(folder));
    }
    QVERIFY(LockIsFree(folder));
}

// A copy run inside another's, on the same thread, has the lock at once and
// keeps it held for the outer one until that ends.
void ContentAccessTest::lockIsTakenAgainOnItsOwnThread() {
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    {
        const TempCopyLock outer(folder);
        QVERIFY(!LockIsFree(folder));
        // The inner lock on the same thread is had at once, and ending it does not free the lock
        // the outer one still holds.
        const qint64 inner = TimeToLock(folder);
        QVERIFY2(inner < 300, qPrintable(QString::number(inner)));
        QVERIFY(!LockIsFree(folder));
    }
    QVERIFY(LockIsFree(folder));
}

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The moc include is needed because
// Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(ContentAccessTest)
#include "test_content_access.moc"
