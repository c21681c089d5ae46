// The platform layer's small services: folders, URL opening, digests,
// version text and message boxes.
#include "folders.h"
#include "md5_file.h"
#include "message_boxes.h"
#include "test_support.h"
#include "url_opener.h"
#include "version_text.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void formatsVersions_data();
    void formatsVersions();
    void opensOnlyTrimmedWebAddresses_data();
    void opensOnlyTrimmedWebAddresses();
    void digestsFiles();
    void tempFolderIsPrivate();
    void tempFolderRefusesALinkOrAnOpenFolder_data();
    void tempFolderRefusesALinkOrAnOpenFolder();
    void programFolderEndsInSlash();
    void boxesCarryTheirKindAndCaption();
};

void PlatformTest::formatsVersions_data() {
    QTest::addColumn<double>("version");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.0") << 1.0 << "1.0";
    QTest::newRow("2") << 2.0 << "2.0";
    QTest::newRow("1.25") << 1.25 << "1.25";
    QTest::newRow("1.05") << 1.05 << "1.05";
    QTest::newRow("1.0001") << 1.0001 << "1.0";
    QTest::newRow("1.2346 rounds") << 1.2346 << "1.235";
    QTest::newRow("0.9999 rounds up") << 0.9999 << "1.0";
    QTest::newRow("-1 (not read)") << -1.0 << "-1.0";
    QTest::newRow("0") << 0.0 << "0.0";
}

void PlatformTest::formatsVersions() {
    QFETCH(double, version);
    QFETCH(QString, text);
    QCOMPARE(FormatVersion(version), text);
}

void PlatformTest::opensOnlyTrimmedWebAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");
    QTest::newRow("http") << "http://a.test/x" << "http://a.test/x";
    QTest::newRow("https") << "https://a.test/x?y=1" << "https://a.test/x?y=1";
    QTest::newRow("blanks, tabs and line breaks trimmed") << " \t\r\nhttp://a.test/x \r\n" << "http://a.test/x";
    QTest::newRow("upper-case scheme") << "HTTP://a.test/" << "http://a.test/";
    QTest::newRow("file scheme refused") << "file:///etc/passwd" << "";
    QTest::newRow("javascript refused") << "javascript:alert(1)" << "";
    QTest::newRow("command-like text refused") << "; rm -rf /" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("no host") << "http://" << "";
}

void PlatformTest::opensOnlyTrimmedWebAddresses() {
    QFETCH(QString, address);
    QFETCH(QString, opened);
    UrlRecorder recorder;
    QCOMPARE(OpenWebAddress(address), !opened.isEmpty());
    if (opened.isEmpty()) {
        QVERIFY(recorder.urls.isEmpty());
    } else {
        QCOMPARE(recorder.urls.size(), 1);
        QCOMPARE(recorder.urls.first(), QUrl(opened));
    }
}

void PlatformTest::digestsFiles() {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("abc");
    file.close();
    QCOMPARE(Md5OfFile(path), QString("900150983cd24fb0d6963f7d28e17f72"));

    const QString emptyDigest = "d41d8cd98f00b204e9800998ecf8427e";
    QCOMPARE(Md5OfFile(dir.filePath("missing")), emptyDigest);
    QCOMPARE(Md5OfFile(dir.path()), emptyDigest);  // a folder cannot be mapped

    QFile self(QCoreApplication::applicationFilePath());
    self.open(QIODevice::ReadOnly);
    QCOMPARE(Md5OfFile(self.fileName()),
             QString::fromLatin1(QCryptographicHash::hash(self.readAll(), QCryptographicHash::Md5).toHex()));
}

void PlatformTest::tempFolderIsPrivate() {
    QTemporaryDir root;
    qputenv("TMPDIR", root.path().toLocal8Bit());
    const QString folder = folders::PrivateTempFolder();
    qunsetenv("TMPDIR");
    QCOMPARE(folder, root.path() + QStringLiteral("/tq_toolbox-%1/").arg(getuid()));
    QVERIFY(folders::IsPrivateFolder(folder));
}

void PlatformTest::tempFolderRefusesALinkOrAnOpenFolder_data() {
    QTest::addColumn<bool>("asLink");
    QTest::newRow("symbolic link") << true;
    QTest::newRow("folder open to others") << false;
}

void PlatformTest::tempFolderRefusesALinkOrAnOpenFolder() {
    QFETCH(bool, asLink);
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    const QString fixed = root.path() + QStringLiteral("/tq_toolbox-%1").arg(getuid());
    if (asLink) {
        QVERIFY(QFile::link(elsewhere.path(), fixed));
    } else {
        QVERIFY(mkdir(QFile::encodeName(fixed).constData(), 0777) == 0);
        chmod(QFile::encodeName(fixed).constData(), 0777);
    }
    qputenv("TMPDIR", root.path().toLocal8Bit());
    const QString folder = folders::PrivateTempFolder();
    qunsetenv("TMPDIR");
    QVERIFY(!folder.isEmpty());
    QVERIFY(folder != fixed + '/');
    QVERIFY(folder.startsWith(root.path() + "/tq_toolbox-"));
    QVERIFY(folders::IsPrivateFolder(folder));
}

void PlatformTest::programFolderEndsInSlash() {
    QCOMPARE(folders::FolderOf("/opt/tq/tq_toolbox"), QString("/opt/tq/"));
    QCOMPARE(folders::RunningProgramPath(), QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

void PlatformTest::boxesCarryTheirKindAndCaption() {
    BoxRecorder recorder;
    ShowInformationBox(nullptr, "text", "错误");
    ShowPlainMessage("plain");
    ShowHandOverBox(nullptr, "hand over");
    ShowDefaultError(CannotCreateFileText("/x/y", "Permission denied"));
    QCOMPARE(recorder.boxes.size(), 4);
    QCOMPARE(recorder.boxes[0].kind, BoxKind::Information);
    QCOMPARE(recorder.boxes[0].caption, QString("错误"));
    QCOMPARE(recorder.boxes[1].caption, QString("Telbrisk工具箱"));
    QCOMPARE(recorder.boxes[2].caption, QString("提示"));
    QCOMPARE(recorder.boxes[3].kind, BoxKind::Error);
    QCOMPARE(recorder.boxes[3].caption, QString("Telbrisk工具箱"));
    QVERIFY(recorder.boxes[3].text.contains("/x/y"));
    QVERIFY(recorder.boxes[3].text.contains("Permission denied"));
}

TQ_TEST_MAIN(PlatformTest)
#include "test_platform.moc"
