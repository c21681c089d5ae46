// INI reading and writing: the rules every table, version file and hand-off file relies on.
#include "profile_file.h"
#include <QTemporaryDir>
#include <QTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using Names = std::vector<std::string>;
// Lets QTest columns and QFETCH carry a list of names, so expected section and key lists can be
// compared whole, in order.
Q_DECLARE_METATYPE(Names)

namespace {

// Writes the bytes exactly as given to t.ini in the folder, truncating any earlier file, and
// returns its path. The file is opened without QIODevice::Text, so CR and LF bytes reach the disk
// untranslated.
QString WriteFixture(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath("t.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

// Reads the file back as raw bytes, so the tests compare line ends byte for byte.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

}  // namespace

class ProfileFileTest : public QObject {
    Q_OBJECT
private slots:
    void readsValues_data();
    void readsValues();
    void listsNamesInFileOrder_data();
    void listsNamesInFileOrder();
    void capsValuesAt2047Bytes();
    void missingFileReadsAsEmpty();
    void nameListsStopAtTheirBuffer();
    void writes_data();
    void writes();
    void failedWriteKeepsTheFile_data();
    void failedWriteKeepsTheFile();
    void writeIntoAMissingFolderFails();
};

// Each row names the file's bytes, the section and key asked, and the value expected. readsValues
// passes "dflt" as the default, so an expected "dflt" means the key was not found.
void ProfileFileTest::readsValues_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");

    // The url line has blanks around its =, a trailing blank, and a second = inside the value, so
    // one fixture covers trimming and splitting.
    const QByteArray basic = "[ver]\r\nver=1.5\r\nurl = http://a/b?x=1 \r\n";
    QTest::newRow("plain") << basic << QByteArray("ver") << QByteArray("ver") << QByteArray("1.5");
    QTest::newRow("value trimmed, later = kept") << basic << QByteArray("ver") << QByteArray("url")
                                                << QByteArray("http://a/b?x=1");
    QTest::newRow("section and key ignore case") << basic << QByteArray("VER") << QByteArray("Ver")
                                                 << QByteArray("1.5");
    QTest::newRow("key asked with blanks") << basic << QByteArray("ver") << QByteArray("  ver\t")
                                           << QByteArray("1.5");
    QTest::newRow("missing key gives default") << basic << QByteArray("ver") << QByteArray("nope")
                                               << QByteArray("dflt");
    QTest::newRow("missing section gives default") << basic << QByteArray("x") << QByteArray("ver")
                                                   << QByteArray("dflt");
    // Only the blanks and tabs at the edges are dropped: " [ a b ] " names section "a b", and the
    // inner blanks of key and value stay.
    QTest::newRow("blanks and tabs around names") << QByteArray(" [ a b ] \r\n\t k k \t=\t v v \r\n")
                                                  << QByteArray("a b") << QByteArray("k k") << QByteArray("v v");
    QTest::newRow("first = ends the key") << QByteArray("[s]\r\nk=a=b,c|d\r\n") << QByteArray("s")
                                          << QByteArray("k") << QByteArray("a=b,c|d");
    // A line with no = defines no key, even though the next line holds a key.
    QTest::newRow("line without = gives nothing") << QByteArray("[s]\r\ntiming\r\nattack=x\r\n")
                                                  << QByteArray("s") << QByteArray("timing") << QByteArray("dflt");
    // The extra CR before CR LF must not end up in the value ("1,2", not "1,2" plus CR), and no
    // empty line between may hide the next key.
    QTest::newRow("CR CR LF reads as one line end") << QByteArray("[s]\r\na=1,2\r\r\nb=3\r\n") << QByteArray("s")
                                                    << QByteArray("a") << QByteArray("1,2");
    QTest::newRow("key after CR CR LF") << QByteArray("[s]\r\na=1,2\r\r\nb=3\r\n") << QByteArray("s")
                                        << QByteArray("b") << QByteArray("3");
    QTest::newRow("no line break after last line") << QByteArray("[s]\r\nk=last") << QByteArray("s")
                                                   << QByteArray("k") << QByteArray("last");
    // A key that is present with an empty value gives "", which is how a caller tells it apart
    // from a missing key.
    QTest::newRow("empty value is not the default") << QByteArray("[s]\r\nk=\r\n") << QByteArray("s")
                                                    << QByteArray("k") << QByteArray("");
    // Names and values are matched and returned as bytes, with no change of encoding.
    QTest::newRow("GBK bytes unconverted") << QByteArray("[\xB0\xE5\xBC\xD7]\r\n\xC3\xFB=\xD6\xB5\r\n")
                                           << QByteArray("\xB0\xE5\xBC\xD7") << QByteArray("\xC3\xFB")
                                           << QByteArray("\xD6\xB5");
    // The search stays within the asked section: k exists only under [a], so asking [b] gives the
    // default.
    QTest::newRow("key of another section not found") << QByteArray("[a]\r\nk=1\r\n[b]\r\nj=2\r\n")
                                                      << QByteArray("b") << QByteArray("k") << QByteArray("dflt");
}

void ProfileFileTest::readsValues() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const ProfileFile ini(WriteFixture(dir, file).toStdString());
    QCOMPARE(QByteArray::fromStdString(ini.ReadString(section.toStdString(), key.toStdString(), "dflt")), expected);
}

// ReadSections must list sections in file order, not sorted; keysOfFirst is what ReadSection gives
// for the first section listed.
void ProfileFileTest::listsNamesInFileOrder_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Names>("sections");
    QTest::addColumn<Names>("keysOfFirst");

    // [z] comes before [a] and keeps that place; the last line, k=3, has no line end.
    QTest::newRow("file order, blank lines ignored")
        << QByteArray("\r\n[z]\r\nb=1\r\n\r\na=2\r\n\r\n\r\n[a]\r\nk=3") << Names{"z", "a"} << Names{"b", "a"};
    QTest::newRow("lines before any section ignored") << QByteArray("x=1\r\n[s]\r\ny=2\r\n") << Names{"s"}
                                                      << Names{"y"};
    QTest::newRow("line without = is no key") << QByteArray("[s]\r\nplain text\r\nk=v\r\n") << Names{"s"}
                                              << Names{"k"};
    QTest::newRow("LF alone ends lines too") << QByteArray("[s]\nk=v\nj=w") << Names{"s"} << Names{"k", "j"};
    // With no sections, listsNamesInFileOrder does not call ReadSection.
    QTest::newRow("empty file") << QByteArray() << Names{} << Names{};
}

void ProfileFileTest::listsNamesInFileOrder() {
    QFETCH(QByteArray, file);
    QFETCH(Names, sections);
    QFETCH(Names, keysOfFirst);
    QTemporaryDir dir;
    const ProfileFile ini(WriteFixture(dir, file).toStdString());
    QCOMPARE(ini.ReadSections(), sections);
    if (!sections.empty()) QCOMPARE(ini.ReadSection(sections.front()), keysOfFirst);
}

// A 3000-byte value is read back as its first 2047 bytes.
void ProfileFileTest::capsValuesAt2047Bytes() {
    QTemporaryDir dir;
    const QByteArray longValue(3000, 'v');
    const ProfileFile ini(WriteFixture(dir, "[s]\r\nk=" + longValue + "\r\n").toStdString());
    // The default is "", so a key that was not found would give size 0 and fail the check.
    QCOMPARE(ini.ReadString("s", "k", "").size(), size_t(2047));
}

// A path in a folder that does not exist behaves as an empty file: no sections, no keys, and the
// default.
void ProfileFileTest::missingFileReadsAsEmpty() {
    const ProfileFile ini("/nonexistent/dir/none.ini");
    QVERIFY(ini.ReadSections().empty());
    QVERIFY(ini.ReadSection("s").empty());
    QCOMPARE(ini.ReadString("s", "k", ""), std::string());
}

// 2000 headers give a name list longer than the buffer, so only the leading names fit.
void ProfileFileTest::nameListsStopAtTheirBuffer() {
    QByteArray file;
    for (int i = 0; i < 2000; ++i) file += "[section_" + QByteArray::number(i) + "]\r\n";
    QTemporaryDir dir;
    const Names names = ProfileFile(WriteFixture(dir, file).toStdString()).ReadSections();
    // Counts one byte after each name plus one final byte. "section_0" takes 10 bytes, and the
    // kept names, counted this way, must fit the buffer.
    size_t bytes = 1;
    for (const auto& name : names) bytes += name.size() + 1;
    QVERIFY(names.size() < 2000);
    QVERIFY(bytes <= ProfileFile::kNameListBufferBytes);
    // The names kept are the first ones in the file, not a later run.
    QCOMPARE(names.front(), std::string("section_0"));
}

// Each row writes FileName=new.exe into [update]; an empty "before" means the file does not exist
// yet.
void ProfileFileTest::writes_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // A new file gets the section and key as passed, each line ended with CR LF.
    QTest::newRow("new file") << QByteArray() << QByteArray("[update]\r\nFileName=new.exe\r\n");
    // Section and key match without regard to case. The matched line is rewritten as
    // FileName=new.exe, without its blanks, and every other line, the comment included, stays byte
    // for byte.
    QTest::newRow("value replaced where it stands, rest kept")
        << QByteArray("; note\r\n[other]\r\nx = 1\r\n[Update]\r\nfilename = old.exe\r\nTargetName=/t\r\n")
        << QByteArray("; note\r\n[other]\r\nx = 1\r\n[Update]\r\nFileName=new.exe\r\nTargetName=/t\r\n");
    // A missing key goes right after the section's last key, ahead of the blank line that precedes
    // the next section.
    QTest::newRow("key added after the section's last key")
        << QByteArray("[update]\r\nTargetName=/t\r\n\r\n[z]\r\nq=1\r\n")
        << QByteArray("[update]\r\nTargetName=/t\r\nFileName=new.exe\r\n\r\n[z]\r\nq=1\r\n");
    // A final line with no line end gets CR LF before the new section is appended.
    QTest::newRow("section added at the end, missing line end supplied")
        << QByteArray("[z]\r\nq=1") << QByteArray("[z]\r\nq=1\r\n[update]\r\nFileName=new.exe\r\n");
    // Lines that the readers cut at a CR alone or an LF alone are written as they read.
    QTest::newRow("CR alone ends lines: value replaced")
        << QByteArray("[update]\rFileName=old.exe\rTargetName=/t\r")
        << QByteArray("[update]\rFileName=new.exe\r\nTargetName=/t\r");
    // Only the written line ends in CR LF; the existing lines keep their lone CR.
    QTest::newRow("CR alone ends lines: key added in its section")
        << QByteArray("[update]\rTargetName=/t\r[z]\rq=1")
        << QByteArray("[update]\rTargetName=/t\rFileName=new.exe\r\n[z]\rq=1");
    // A header missing its ] still counts as [update].
    QTest::newRow("header without ] on an LF line is found")
        << QByteArray("[update\nFileName=old.exe\n") << QByteArray("[update\nFileName=new.exe\r\n");
}

// After each write the reader opened beforehand still reads the old bytes whole, so the write must
// not change the file that reader holds open.
void ProfileFileTest::writes() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    // A path that was never written, so WriteString has to create the file.
    const QString path = before.isEmpty() ? dir.filePath("new.ini") : WriteFixture(dir, before);
    // A reader that opened the file before keeps what it opened, whole.
    QFile reader(path);
    if (!before.isEmpty()) QVERIFY(reader.open(QIODevice::ReadOnly));
    QVERIFY(ProfileFile(path.toStdString()).WriteString("update", "FileName", "new.exe"));
    QCOMPARE(ReadBytes(path), after);
    if (!before.isEmpty()) QCOMPARE(reader.readAll(), before);
    // Hidden files are listed too, so any file left beside the target, hidden or not, fails the
    // test.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
}

// What stands at the name the new text is written to first: the write fails
// and the file keeps its bytes, or a link there is replaced and not followed.
void ProfileFileTest::failedWriteKeepsTheFile_data() {
    QTest::addColumn<QString>("atTemporaryName");  // "", "folder" or "link"
    QTest::addColumn<bool>("written");
    QTest::newRow("nothing: written") << "" << true;
    QTest::newRow("a folder: not written") << "folder" << false;
    QTest::newRow("a link: written, its target untouched") << "link" << true;
}

// TempPathFor gives the name the new text is written to before it takes the file's place.
void ProfileFileTest::failedWriteKeepsTheFile() {
    QFETCH(QString, atTemporaryName);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QByteArray before = "[update]\r\nFileName=old.exe\r\n";
    const QString path = WriteFixture(dir, before);
    const QString temp = QString::fromStdString(ProfileFile::TempPathFor(path.toStdString()));
    const QString linked = dir.filePath("elsewhere");
    // A folder at that name makes the write fail. The file then keeps its old bytes, and the
    // folder is left where it stands.
    if (atTemporaryName == "folder") QVERIFY(QDir().mkpath(temp));
    // Copies the file to "elsewhere" and puts a symbolic link to that copy at the temporary name.
    // The write must replace the link, so the copy keeps the old bytes.
    if (atTemporaryName == "link") QVERIFY(QFile::copy(path, linked) && QFile::link(linked, temp));
    QCOMPARE(ProfileFile(path.toStdString()).WriteString("update", "FileName", "new.exe"), written);
    QCOMPARE(ReadBytes(path), written ? QByteArray("[update]\r\nFileName=new.exe\r\n") : before);
    if (atTemporaryName == "folder") QVERIFY(QFileInfo(temp).isDir());
    if (atTemporaryName == "link") QCOMPARE(ReadBytes(linked), before);
    // QFileInfo::exists follows links and reports false for a dangling one, so isSymLink checks
    // separately that no link is left.
    if (atTemporaryName != "folder") QVERIFY(!QFileInfo::exists(temp) && !QFileInfo(temp).isSymLink());
}

// With the folder missing, the write returns false and creates nothing.
void ProfileFileTest::writeIntoAMissingFolderFails() {
    QVERIFY(!ProfileFile("/nonexistent/dir/x.ini").WriteString("s", "k", "v"));
    QVERIFY(!QFile::exists("/nonexistent/dir/x.ini"));
}

// Runs the tests under a core application with no GUI.
QTEST_GUILESS_MAIN(ProfileFileTest)
#include "test_profile_file.moc"
