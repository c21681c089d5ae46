// The platform layer's small services: folders, URL opening, digests,
// version text, message boxes, program starts, the check that a file is a
// program for this machine, and the style the application draws with.
#include "folders.h"
#include "md5_file.h"
#include "message_boxes.h"
#include "process_start.h"
#include "runnable_program.h"
#include "elf_builders.h"
#include "test_support.h"
#include "url_opener.h"
#include "version_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QProxyStyle>
#include <QStyleOption>

#include <elf.h>

#include <sys/stat.h>
#include <unistd.h>

// Qt Test runs these private slots as test cases in the order they are declared, and each `_data`
// slot fills the rows that the slot of the same name without the suffix fetches once per row.
class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    // First: later cases load image-format plugins.
    void menuBarLoadsNoImagePlugin();
    void overflowIconIsThePickedStyles_data();
    void overflowIconIsThePickedStyles();
    void formatsVersions_data();
    void formatsVersions();
    void opensOnlyTrimmedWebAddresses_data();
    void opensOnlyTrimmedWebAddresses();
    void digestsFiles();
    void digestsWhereOpenSslHasNoMd5();
    void tempFolderIsPrivate();
    void tempFolderRefusesALinkOrAnOpenFolder_data();
    void tempFolderRefusesALinkOrAnOpenFolder();
    void tempFolderIsNeverRelative();
    void tempFolderWhereNoneCanBeMadeHoldsNoFile();
    void programsStartOnlyByAbsolutePath();
    void programThatCannotStartGivesTheReason_data();
    void programThatCannotStartGivesTheReason();
    void programForThisMachine_data();
    void programForThisMachine();
    void programFolderEndsInSlash();
    void boxesCarryTheirKindAndCaption();
};

namespace {

// The image-format plugins mapped into this process.
QStringList LoadedImagePlugins() {
    // Each line of the maps file ends with the path of the mapped file, if any. A plugin shows up
    // on several lines, one per mapped segment, so a path is added only once.
    QFile maps("/proc/self/maps");
    // Returning one explanatory entry instead of an empty list makes the caller's comparison with
    // an empty list fail and print the reason.
    if (!maps.open(QIODevice::ReadOnly)) return {"/proc/self/maps unreadable"};
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // For a line with no path, the text taken here holds no "/imageformats/", so such lines
        // drop out below.
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (path.contains("/imageformats/") && !plugins.contains(path)) plugins.append(path);
    }
    return plugins;
}

}  // namespace

// Qt's own overflow icon goes through QIcon::addFile, which loads every
// image-format plugin to identify a PNG.
void PlatformTest::menuBarLoadsNoImagePlugin() {
    // Showing the bar and waiting until it is exposed makes it lay out and paint, so any icon it
    // asks the style for has been loaded before the maps are read.
    QMenuBar bar;
    bar.addMenu(QStringLiteral("文件(&F)"));
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QCOMPARE(LoadedImagePlugins(), QStringList());
}

void PlatformTest::overflowIconIsThePickedStyles_data() {
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

// The application's style is expected to own a QProxyStyle child whose base style is Qt's own. The
// toolbar extension icon from the application's style must match that base style's icon in sizes
// and in every pixel, for both layout directions.
void PlatformTest::overflowIconIsThePickedStyles() {
    QFETCH(Qt::LayoutDirection, direction);
    QStyleOption option;
    option.direction = direction;
    const auto* picked = QApplication::style()->findChild<QProxyStyle*>();
    // Without a proxy style among the style's children there is nothing to compare against, so the
    // case stops here.
    QVERIFY(picked);
    const auto kind = QStyle::SP_ToolBarHorizontalExtensionButton;
    const QIcon ours = QApplication::style()->standardIcon(kind, &option);
    const QIcon qts = picked->baseStyle()->standardIcon(kind, &option);
    QCOMPARE(ours.availableSizes(), qts.availableSizes());
    // An icon with no sizes would make the pixel loop below pass without checking anything.
    QVERIFY(!qts.availableSizes().isEmpty());
    // Both pixmaps are converted to one pixel format, so that only the pixels are compared and not
    // how each image happens to be stored.
    for (const QSize& size : qts.availableSizes())
        QCOMPARE(ours.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
                 qts.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32));
}

// Rows show the rule FormatVersion must keep: at most three decimals, rounded, with trailing zeros
// dropped but always at least one decimal. For example, 1.2346 rounds to 1.235, 1.0001 rounds to
// 1.000 and shows as "1.0", and 0.9999 carries into the whole number as "1.0".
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
    // -1 is what a version that was not read holds, and it is still shown as a number, with one
    // decimal.
    QTest::newRow("-1 (not read)") << -1.0 << "-1.0";
    QTest::newRow("0") << 0.0 << "0.0";
}

void PlatformTest::formatsVersions() {
    QFETCH(double, version);
    QFETCH(QString, text);
    QCOMPARE(FormatVersion(version), text);
}

// Only http and https addresses with a host are opened, after surrounding blanks, tabs and line
// breaks are trimmed. Anything else gives no open at all, marked here by an empty expected
// address.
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
    // The recorder collects the addresses that would be opened, so no browser is started while the
    // recorder lives.
    UrlRecorder recorder;
    // OpenWebAddress must report true exactly when it opened something, and then it must open
    // exactly one address, equal to the expected one.
    QCOMPARE(OpenWebAddress(address), !opened.isEmpty());
    if (opened.isEmpty()) {
        QVERIFY(recorder.urls.isEmpty());
    } else {
        QCOMPARE(recorder.urls.size(), 1);
        QCOMPARE(recorder.urls.first(), QUrl(opened));
    }
}

// The first check uses a fixed three-byte file whose digest is written out. The loop then compares
// Md5OfFile with Qt's own MD5 over the same bytes.
void PlatformTest::digestsFiles() {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("abc");
    file.close();
    QCOMPARE(Md5OfFile(path), QString("900150983cd24fb0d6963f7d28e17f72"));

    // Files that end at, just past or before the reading block's bounds.
    for (const qsizetype size : {0, 65535, 65536, 65537, 3 * 65536}) {
        // Every byte is set by the loop below, so leaving the array uninitialised is enough.
        QByteArray bytes(size, Qt::Uninitialized);
        // The bytes depend on their position, so a block read at the wrong offset, or read twice,
        // changes the digest.
        for (qsizetype i = 0; i < size; ++i) bytes[i] = char(i * 7 + i / 251);
        // Truncate matters for the first size, 0, because the file still holds "abc" from above.
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        file.close();
        QCOMPARE(Md5OfFile(path), QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
    }

    const QString emptyDigest = "d41d8cd98f00b204e9800998ecf8427e";
    // A missing file and a folder both give the emptyDigest value, not an empty string or an
    // error.
    QCOMPARE(Md5OfFile(dir.filePath("missing")), emptyDigest);
    QCOMPARE(Md5OfFile(dir.path()), emptyDigest);  // a folder cannot be read

    // The test program's own executable is a real file spanning many reading blocks.
    QFile self(QCoreApplication::applicationFilePath());
    self.open(QIODevice::ReadOnly);
    QCOMPARE(Md5OfFile(self.fileName()),
             QString::fromLatin1(QCryptographicHash::hash(self.readAll(), QCryptographicHash::Md5).toHex()));
}

// Under an OpenSSL configuration that offers no MD5 (the base provider
// alone, as a FIPS-only one would), digestsFiles passes all the same.
void PlatformTest::digestsWhereOpenSslHasNoMd5() {
    // The child is this same test program run with only digestsFiles, under an OpenSSL
    // configuration that activates the base provider alone.
    QTemporaryDir dir;
    QFile config(dir.filePath("openssl.cnf"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("openssl_conf = init\n[init]\nproviders = providers\n[providers]\nbase = base\n"
                 "[base]\nactivate = 1\n");
    config.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // OPENSSL_CONF applies only to the child's environment, so this process keeps its own OpenSSL
    // setup.
    environment.insert("OPENSSL_CONF", config.fileName());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"digestsFiles"});
    // The child may take up to 60 seconds to finish. On failure its standard output, which holds
    // Qt Test's report, becomes the failure message.
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
}

// With TMPDIR set to a fresh folder, the private folder is "tq_toolbox-" plus the user id, placed
// under that folder and ending in a slash. For example, with user id 1000 it is root +
// "/tq_toolbox-1000/".
void PlatformTest::tempFolderIsPrivate() {
    QTemporaryDir root;
    qputenv("TMPDIR", root.path().toLocal8Bit());
    const QString folder = folders::PrivateTempFolder();
    // TMPDIR is unset right after the call, so later cases see the normal environment.
    qunsetenv("TMPDIR");
    QCOMPARE(folder, root.path() + QStringLiteral("/tq_toolbox-%1/").arg(getuid()));
    QVERIFY(folders::IsPrivateFolder(folder));
}

void PlatformTest::tempFolderRefusesALinkOrAnOpenFolder_data() {
    QTest::addColumn<bool>("asLink");
    QTest::newRow("symbolic link") << true;
    QTest::newRow("folder open to others") << false;
}

// The fixed name is taken in advance, either by a symbolic link to another folder or by a folder
// writable by everyone. PrivateTempFolder must then return some other private folder under the
// same root that starts with the same prefix.
void PlatformTest::tempFolderRefusesALinkOrAnOpenFolder() {
    QFETCH(bool, asLink);
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    const QString fixed = root.path() + QStringLiteral("/tq_toolbox-%1").arg(getuid());
    if (asLink) {
        QVERIFY(QFile::link(elsewhere.path(), fixed));
    } else {
        // mkdir's mode is cut by the umask, so the chmod after it is what actually opens the
        // folder to others.
        QVERIFY(mkdir(QFile::encodeName(fixed).constData(), 0777) == 0);
        chmod(QFile::encodeName(fixed).constData(), 0777);
    }
    qputenv("TMPDIR", root.path().toLocal8Bit());
    const QString folder = folders::PrivateTempFolder();
    qunsetenv("TMPDIR");
    QVERIFY(!folder.isEmpty());
    // The returned name ends in a slash, so it is compared with the fixed name plus a slash.
    QVERIFY(folder != fixed + '/');
    QVERIFY(folder.startsWith(root.path() + "/tq_toolbox-"));
    QVERIFY(folders::IsPrivateFolder(folder));
}

// A relative $TMPDIR would put the temp copies in the current folder.
void PlatformTest::tempFolderIsNeverRelative() {
    // The current folder is moved to an empty temporary folder, so anything created relative to it
    // would show up in the last check.
    QTemporaryDir cwd;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd.path()));
    qputenv("TMPDIR", "relative");
    const QString folder = folders::PrivateTempFolder();
    qunsetenv("TMPDIR");
    // The current folder is restored before any check, so a failing check does not leave later
    // cases running in the wrong place.
    QDir::setCurrent(before);
    // A relative TMPDIR is ignored and /tmp is used instead.
    QVERIFY2(folder.startsWith("/tmp/tq_toolbox-"), qPrintable(folder));
    QVERIFY(folders::IsPrivateFolder(folder));
    QVERIFY(QDir(cwd.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// Neither the fixed folder nor a fresh one can be made below a file, not
// even by root; no file can be written into what comes back instead.
void PlatformTest::tempFolderWhereNoneCanBeMadeHoldsNoFile() {
    // TMPDIR names a plain file, so making any folder below it fails whatever the user's rights.
    // PrivateTempFolder must then return kNoTempFolder, which is absolute and ends in a slash but
    // is not private.
    QTemporaryDir root;
    const QString notAFolder = root.filePath("file");
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    const QString folder = folders::PrivateTempFolder();
    qunsetenv("TMPDIR");
    QCOMPARE(folder, QString(folders::kNoTempFolder));
    QVERIFY(QDir::isAbsolutePath(folder) && folder.endsWith('/'));
    QVERIFY(!folders::IsPrivateFolder(folder));
    QFile copy(folder + "tq_tools_boss.ini");
    QVERIFY(!copy.open(QIODevice::WriteOnly));
}

// A bare name would be found on PATH, where a program may have been planted.
void PlatformTest::programsStartOnlyByAbsolutePath() {
    QTemporaryDir bin;
    const QString marker = bin.filePath("ran");
    const QString planted = bin.filePath("tq_planted");
    QFile script(planted);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The marker path is put in single quotes so the shell takes it as one word. Each run of the
    // script appends a line to the marker.
    script.write("#!/bin/sh\necho ran >> '" + QFile::encodeName(marker) + "'\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // The planted program's folder goes first on PATH and also becomes the current folder. Both a
    // bare name and a "./" name could then reach it, and StartDetachedProgram must refuse both.
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    const QString before = QDir::currentPath();
    QDir::setCurrent(bin.path());
    QVERIFY(!StartDetachedProgram("tq_planted"));
    QVERIFY(!StartDetachedProgram("./tq_planted"));
    QDir::setCurrent(before);
    qputenv("PATH", path);
    // The pause gives any wrongly started program time to write the marker before its absence is
    // checked.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(marker));
    // The absolute path must start the same script, and QTRY_VERIFY keeps checking until the
    // detached program has written the marker.
    QVERIFY(StartDetachedProgram(planted));
    QTRY_VERIFY(QFile::exists(marker));
}

// A program that cannot start says so, with the system's reason, even to root.
void PlatformTest::programThatCannotStartGivesTheReason_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no run permission") << "file" << "Permission denied";
    QTest::newRow("a folder") << "folder" << "Permission denied";
    QTest::newRow("nothing there") << "missing" << "No such file or directory";
}

// "file" is a script without run permission, "folder" is a folder at the program's path, and
// "missing" creates nothing. The error text must contain the matching system reason.
void PlatformTest::programThatCannotStartGivesTheReason() {
    QFETCH(QString, what);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString program = dir.filePath("tq_program");
    if (what == "folder") QVERIFY(QDir().mkpath(program));
    if (what == "file") {
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly) && script.write("#!/bin/sh\n") > 0);
        script.close();
        // Only the owner's read and write bits are kept, and there is no execute bit for anyone.
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }
    QString error;
    QVERIFY(!StartDetachedProgram(program, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

namespace {

// A file that cannot be opened reads as an empty array.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The running program's own file, whole.
QByteArray OwnFile() { return ReadAll(QStringLiteral("/proc/self/exe")); }

// A small program with one identification byte changed.
QByteArray SmallElfWithIdent(int index, char value) {
    // The identification bytes are the first EI_NIDENT bytes of the header, so the index is one of
    // the EI_ constants.
    QByteArray file = SmallElf(1000);
    file[index] = value;
    return file;
}

// A small position-independent program without an interpreter whose dynamic
// section holds DT_FLAGS_1 with `flags`, as a static one (DF_1_PIE) or a
// shared library (none) has it.
QByteArray NoInterpreterWithFlags(ElfW(Xword) flags) {
    // Offset 512 lies inside the 1000-byte file. The program header that would otherwise be the
    // interpreter is turned into PT_DYNAMIC, so the file has no PT_INTERP.
    constexpr ElfW(Off) kDynamicAt = 512;
    // DT_NULL ends the dynamic section, so DT_FLAGS_1 is its only entry.
    const ElfW(Dyn) entries[] = {{DT_FLAGS_1, {flags}}, {DT_NULL, {0}}};
    QByteArray file = SmallElf(1000, [&](SmallElfParts& p) {
        p.header.e_type = ET_DYN;
        p.interpreter.p_type = PT_DYNAMIC;
        p.interpreter.p_offset = p.interpreter.p_vaddr = kDynamicAt;
        p.interpreter.p_filesz = p.interpreter.p_memsz = sizeof entries;
    }, true);
    // The entries are copied in after the file is built, at the offset the PT_DYNAMIC header
    // points to.
    std::memcpy(file.data() + kDynamicAt, entries, sizeof entries);
    return file;
}

// A small program with an interpreter whose name is changed to one no file has.
QByteArray InterpreterNamingNoFile() {
    QByteArray file = SmallElf(1000, [](SmallElfParts&) {}, true);
    const QByteArray name = QByteArray::fromStdString(OwnInterpreter());
    // The new name has the same length as the old one, "/" followed by 'x's, so every offset and
    // size in the file stays valid. For example, a 10-byte name becomes "/" plus 9 'x'.
    file.replace(file.indexOf(name), name.size(), QByteArray(name.size() - 1, 'x').prepend('/'));
    return file;
}

}  // namespace

void PlatformTest::programForThisMachine_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("program");
    // The first EI_NIDENT bytes of the running program give its class and byte order, and the rows
    // below flip them.
    const QByteArray own = OwnFile();
    const QByteArray ident = own.left(EI_NIDENT);
    using Parts = SmallElfParts;
    const auto elf = [](auto change) { return SmallElf(1000, change); };
    // Byte 18 is where e_machine starts in an ELF header. Whichever of x86-64 and AArch64 SmallElf
    // does not write is used as the other machine.
    const unsigned otherMachine = SmallElf(1000).at(18) == char(EM_X86_64) ? EM_AARCH64 : EM_X86_64;
    QTest::newRow("the running program") << own << true;
    // Cutting the running program short, even by one byte, must make it fail, because its segments
    // would then reach past the end of the file.
    QTest::newRow("the running program cut in half") << own.left(own.size() / 2) << false;
    QTest::newRow("the running program, its header alone") << own.left(qsizetype(runnable::kHeadBytes)) << false;
    QTest::newRow("the running program without its last byte") << own.chopped(1) << false;
    const QByteArray library = ReadAll(LoadedLibraryPath("libz.so.1"));
    QVERIFY2(library.startsWith("\x7f" "ELF"), "libz.so.1 is not there to be read");
    // A shared library is position-independent like a program, but it must not count as one.
    QTest::newRow("a shared library (libz.so.1)") << library << false;
    QTest::newRow("fixed-address executable") << SmallElf(1000) << true;
    QTest::newRow("position-independent executable") << SmallElf(1000, [](Parts& p) { p.header.e_type = ET_DYN; }, true)
                                                    << true;
    QTest::newRow("position-independent, no interpreter") << elf([](Parts& p) { p.header.e_type = ET_DYN; }) << false;
    QTest::newRow("script") << QByteArray("#!/bin/sh\nexec true\n") << true;
    QTest::newRow("object file") << elf([](Parts& p) { p.header.e_type = ET_REL; }) << false;
    QTest::newRow("core dump") << elf([](Parts& p) { p.header.e_type = ET_CORE; }) << false;
    QTest::newRow("another machine") << elf([otherMachine](Parts& p) { p.header.e_machine = otherMachine; }) << false;
    QTest::newRow("another class")
        << SmallElfWithIdent(EI_CLASS, ident[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64) << false;
    QTest::newRow("another byte order")
        << SmallElfWithIdent(EI_DATA, ident[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB) << false;
    QTest::newRow("unknown ELF version") << SmallElfWithIdent(EI_VERSION, 2) << false;
    QTest::newRow("a segment beyond the end") << elf([](Parts& p) { p.load.p_filesz += 1; }) << false;
    QTest::newRow("a segment whose end overflows") << elf([](Parts& p) { p.load.p_offset = ~ElfW(Off)(0); })
                                                       << false;
    QTest::newRow("interpreter beyond the end")
        << SmallElf(1000, [](Parts& p) { p.interpreter.p_offset = 995; }, true) << false;
    const auto withInterpreter = [](qsizetype bytes, auto change) { return SmallElf(bytes, change, true); };
    QTest::newRow("interpreter name without its closing zero")
        << withInterpreter(1000, [](Parts& p) { p.interpreter.p_filesz -= 1; }) << false;
    // A size of 1 holds only the closing zero, so the name would be empty, just as with size 0.
    QTest::newRow("interpreter of size 0") << withInterpreter(1000, [](Parts& p) { p.interpreter.p_filesz = 0; })
                                           << false;
    QTest::newRow("interpreter of size 1") << withInterpreter(1000, [](Parts& p) { p.interpreter.p_filesz = 1; })
                                           << false;
    QTest::newRow("interpreter longer than a path")
        << withInterpreter(8000, [](Parts& p) { p.interpreter.p_filesz = PATH_MAX + 1; }) << false;
    QTest::newRow("interpreter naming no file") << InterpreterNamingNoFile() << false;
    QTest::newRow("a loadable segment misaligned") << elf([](Parts& p) {
        // Moving the segment to offset 1 while shrinking it to 999 bytes keeps it inside the file.
        // Only its alignment differs from the base case.
        p.load.p_offset = 1;
        p.load.p_filesz = p.load.p_memsz = 999;
    }) << false;
    QTest::newRow("more of a segment in the file than in memory")
        << elf([](Parts& p) { p.load.p_memsz = p.load.p_filesz - 1; }) << false;
    // Memory larger than the file part is allowed, because the rest of the segment is filled with
    // zeros when loaded.
    QTest::newRow("a segment larger in memory") << elf([](Parts& p) { p.load.p_memsz = 0x10000; }) << true;
    QTest::newRow("entry point outside every segment") << elf([](Parts& p) { p.header.e_entry = 5000; }) << false;
    QTest::newRow("static position-independent, marked") << NoInterpreterWithFlags(DF_1_PIE) << true;
    QTest::newRow("position-independent, no interpreter, unmarked") << NoInterpreterWithFlags(DF_1_NOW) << false;
    const QByteArray staticPie = ReadAll(QStringLiteral(TQ_STATIC_PIE_PROGRAM));
    QVERIFY2(!staticPie.isEmpty(), TQ_STATIC_PIE_PROGRAM);
    QTest::newRow("a static-pie build") << staticPie << true;
    QTest::newRow("no loadable segment") << elf([](Parts& p) { p.load.p_type = PT_NOTE; }) << false;
    QTest::newRow("no program headers") << elf([](Parts& p) { p.header.e_phnum = 0; }) << false;
    QTest::newRow("program headers beyond the end") << elf([](Parts& p) { p.header.e_phoff = 990; }) << false;
    QTest::newRow("program headers of another size") << elf([](Parts& p) { p.header.e_phentsize = 32; }) << false;
    QTest::newRow("section headers inside") << elf([](Parts& p) {
        // Two section headers end exactly at byte 1000, so they fit. Below, moving them one header
        // later makes the second one end past the file.
        p.header.e_shoff = 1000 - 2 * sizeof(ElfW(Shdr));
        p.header.e_shnum = 2;
        p.header.e_shentsize = sizeof(ElfW(Shdr));
    }) << true;
    QTest::newRow("section headers beyond the end") << elf([](Parts& p) {
        p.header.e_shoff = 1000 - sizeof(ElfW(Shdr));
        p.header.e_shnum = 2;
        p.header.e_shentsize = sizeof(ElfW(Shdr));
    }) << false;
    // Forty bytes is shorter than a full ELF header of either class.
    QTest::newRow("header cut short") << SmallElf(1000).left(40) << false;
    QTest::newRow("magic alone") << QByteArray("\x7f" "ELF") << false;
    QTest::newRow("HTML error page") << QByteArray("<!DOCTYPE html><html><body>502 Bad Gateway</body></html>")
                                     << false;
    QTest::newRow("script, blank before the interpreter and an argument") << QByteArray("#! /bin/sh -e\ntrue\n") << true;
    QTest::newRow("script without a line end") << QByteArray("#!/bin/sh") << true;
    // With CR LF line ends, the interpreter name would end in a carriage return, and no such file
    // exists.
    QTest::newRow("script with CR LF") << QByteArray("#!/bin/sh\r\nexec true\r\n") << false;
    QTest::newRow("script naming no interpreter file") << QByteArray("#!/nonexistent\n") << false;
    QTest::newRow("script of \"#!\" alone") << QByteArray("#!") << false;
    // The first line holds only blanks after "#!", and an interpreter on a later line does not
    // count.
    QTest::newRow("script of blanks after \"#!\"") << QByteArray("#!  \t\n/bin/sh\n") << false;
    QTest::newRow("script naming a folder") << QByteArray("#!/tmp\n") << false;
    QTest::newRow("script whose interpreter comes after what is read")
        << "#!" + QByteArray(300, ' ') + "/bin/sh\n" << false;
    // The file must begin with "#!" itself, so a byte order mark in front makes it fail.
    QTest::newRow("login page with BOM") << QByteArray("\xef\xbb\xbf#!/bin/sh") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("zeros") << QByteArray(64, '\0') << false;
}

// The same answer from the bytes in memory and from an open file.
void PlatformTest::programForThisMachine() {
    QFETCH(QByteArray, file);
    QFETCH(bool, program);
    // OwnHead is the running program's first kHeadBytes, the reference both checks compare
    // against.
    QCOMPARE(runnable::OwnHead().size(), runnable::kHeadBytes);
    QCOMPARE(runnable::IsProgramForThisMachine(std::string_view(file.constData(), size_t(file.size())),
                                               runnable::OwnHead()),
             program);
    QTemporaryDir dir;
    QFile copy(dir.filePath("candidate"));
    QVERIFY(copy.open(QIODevice::ReadWrite) && copy.write(file) == file.size() && copy.flush());
    // The offset is moved first, and it must still be 3 afterwards. The file check therefore reads
    // from the file's start without leaving the descriptor's offset changed.
    QVERIFY(copy.seek(3));
    QCOMPARE(runnable::IsProgramFileForThisMachine(copy.handle(), runnable::OwnHead()), program);
    QCOMPARE(lseek(copy.handle(), 0, SEEK_CUR), off_t(3));
}

void PlatformTest::programFolderEndsInSlash() {
    // FolderOf keeps the trailing slash, and RunningProgramPath is the canonical path, with links
    // resolved.
    QCOMPARE(folders::FolderOf("/opt/tq/tq_toolbox"), QString("/opt/tq/"));
    QCOMPARE(folders::RunningProgramPath(), QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

void PlatformTest::boxesCarryTheirKindAndCaption() {
    // The recorder collects the boxes in call order instead of showing them, so the indexes below
    // follow the four calls.
    BoxRecorder recorder;
    ShowInformationBox(nullptr, "text", "错误");
    ShowPlainMessage("plain");
    ShowHandOverBox(nullptr, "hand over");
    ShowDefaultError(CannotCreateFileText("/x/y", "Permission denied"));
    QCOMPARE(recorder.boxes.size(), 4);
    QCOMPARE(recorder.boxes[0].kind, BoxKind::Information);
    QCOMPARE(recorder.boxes[0].caption, QString("错误"));
    // A plain message and a default error take the application's caption. An information box keeps
    // the caption it is given, and the hand-over box has its own caption.
    QCOMPARE(recorder.boxes[1].caption, QString("Telbrisk工具箱"));
    QCOMPARE(recorder.boxes[2].caption, QString("提示"));
    QCOMPARE(recorder.boxes[3].kind, BoxKind::Error);
    QCOMPARE(recorder.boxes[3].caption, QString("Telbrisk工具箱"));
    // The default error text for a file that cannot be created carries both the path and the
    // system's reason.
    QVERIFY(recorder.boxes[3].text.contains("/x/y"));
    QVERIFY(recorder.boxes[3].text.contains("Permission denied"));
}

TQ_TEST_MAIN(PlatformTest)
#include "test_platform.moc"
