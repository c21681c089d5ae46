// Faults on disk under the content tabs: each temp copy meets a temp folder
// that is full (a small tmpfs of the test's own, filled up) or a folder that
// stands at the copy's path, so the copy cannot be created. The program shows
// what its tabs say, keeps running, and once the fault is gone the same choice
// shows what a run without the fault shows. Start-up refuses a temp folder
// that is a link or belongs to another user.
#include "arm.h"
#include "card.h"
#include "folders.h"
#include "main.h"
#include "other_lock_holder.h"
#include "small_tmpfs.h"
#include "test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kCopyFailed = QStringLiteral("读取数据出错，请确认系统临时目录可写！");

enum class Fault { DiskFull, FolderAtPath };

QString ImageDigest(const QLabel* label) {
    const QImage image = label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    return QString::fromLatin1(QCryptographicHash::hash(
        QByteArrayView(image.constBits(), image.sizeInBytes()), QCryptographicHash::Md5).toHex());
}

// One program run on a temp folder, with the steps a person takes.
struct Session {
    QString temp;
    BoxRecorder boxes;
    std::unique_ptr<TForm_Main> main;

    explicit Session(const QString& tempDir) : temp(tempDir + '/') {}
    void Start() {
        main = std::make_unique<TForm_Main>(TestSettings(temp));
        main->show();
    }
    void Region(int number) {
        main->TabSheet_Map->findChild<QRadioButton*>(QStringLiteral("RB_Map_%1").arg(number))->click();
    }
    void OpenCards() { main->PageControl1->setCurrentWidget(main->TabSheet_Card); }
    void OpenArmour() { main->PageControl1->setCurrentWidget(main->TabSheet_arm); }

    // What the tabs and windows show, to compare one run with another.
    QStringList Shown() const {
        QStringList shown{QString::number(main->Combo_Boss_type->count()), main->Memo_Boss->toPlainText(),
                          main->RE_LianZhao->toPlainText(), main->LianZhaoVideoUrl};
        for (int i = 0; i < main->Combo_LianZhao_ZhaoShi->count(); ++i)
            shown << main->Combo_LianZhao_ZhaoShi->itemText(i);
        shown << QString::number(main->MapImages.size());
        for (const QLabel* label : main->MapLabels) shown << label->text();
        if (Form_Card) shown << QString::number(Form_Card->ListBox_Card->count()) << ImageDigest(Form_Card->Image_Card);
        if (Form_Arm) shown << QString::number(Form_Arm->ListBox_Arm->count()) << ImageDigest(Form_Arm->Image_Arm);
        return shown;
    }
};

using Step = std::function<void(Session&)>;

const QString kCopyFailedBox = "i " + kCopyFailed;

// One write of a temp copy: what leads up to it, the choice that writes it,
// that choice made again once the fault is gone (none for what is done once
// per run), and the boxes it shows ("<kind> <text>", an error box by the copy
// it names) on a full disk and with a folder at the copy's path.
struct Write {
    const char* name;
    const char* copy;
    Step before = {}, choice = {}, again = {};
    QStringList whenFull = {}, whenFolder = {};
    qint64 roomLeft = 0;  // free bytes of the full disk
};

void Start(Session& s) { s.Start(); }

const std::vector<Write>& Writes() {
    static const std::vector<Write> writes = {
        // Full at start-up, the map table fails too; the combo tab reads its empty copy silently.
        {.name = "boss index at start-up",
         .copy = "tq_tools_boss.ini",
         .choice = Start,
         .whenFull = {kCopyFailedBox, kCopyFailedBox},
         .whenFolder = {kCopyFailedBox}},
        {.name = "combo table, class choice",
         .copy = "tq_tools_lianzhao.ini",
         .before = Start,
         .choice = [](Session& s) { Pick(s.main->Combo_LianZhao_Zhiye, 2); },
         .again = [](Session& s) { Pick(s.main->Combo_LianZhao_Zhiye, 2); }},
        {.name = "combo table, combo choice",
         .copy = "tq_tools_lianzhao.ini",
         .before = [](Session& s) { s.Start(); Pick(s.main->Combo_LianZhao_Zhiye, 2); },
         .choice = [](Session& s) { Pick(s.main->Combo_LianZhao_ZhaoShi, 1); },
         .again = [](Session& s) { Pick(s.main->Combo_LianZhao_ZhaoShi, 1); }},
        {.name = "video table, all combos",
         .copy = "tq_tools_lianzhao_video.ini",
         .before = [](Session& s) { s.Start(); QFile::remove(s.temp + "tq_tools_lianzhao_video.ini"); },
         .choice = [](Session& s) { Pick(s.main->Combo_LianZhao_ZhaoShi, 0); },
         .again = [](Session& s) { Pick(s.main->Combo_LianZhao_ZhaoShi, 0); }},
        {.name = "map table, region choice",
         .copy = "tq_tools_map.ini",
         .before = Start,
         .choice = [](Session& s) { s.Region(8); },
         .again = [](Session& s) { s.Region(2); s.Region(8); },
         .whenFull = {kCopyFailedBox},
         .whenFolder = {kCopyFailedBox}},
        // One page left: the map table fits, its first thumbnail does not.
        {.name = "map thumbnail",
         .copy = "uxtools_temp.jpg",
         .before = Start,
         .choice = [](Session& s) { s.Region(8); },
         .again = [](Session& s) { s.Region(2); s.Region(8); },
         .whenFull = {"e"},
         .whenFolder = {"e"},
         .roomLeft = 4096},
        {.name = "card table, first opening",
         .copy = "tq_tools_card.ini",
         .before = Start,
         .choice = [](Session& s) { s.OpenCards(); },
         .whenFull = {QStringLiteral("p 初始化数据出错！")},
         .whenFolder = {QStringLiteral("p 初始化数据出错！")}},
        {.name = "card picture",
         .copy = "tq_tools_card.jpg",
         .before = [](Session& s) { s.Start(); s.OpenCards(); },
         .choice = [](Session&) { Form_Card->ListBox_Card->setCurrentRow(1); },
         .again = [](Session&) { Form_Card->ListBox_Card->setCurrentRow(0); Form_Card->ListBox_Card->setCurrentRow(1); },
         .whenFull = {"e"},
         .whenFolder = {"e"}},
        {.name = "armour table, first opening",
         .copy = "tq_tools_arm.ini",
         .before = Start,
         .choice = [](Session& s) { s.OpenArmour(); },
         .whenFull = {QStringLiteral("p 初始化数据失败")},
         .whenFolder = {QStringLiteral("p 初始化数据失败")}},
        {.name = "armour picture",
         .copy = "tq_tools_arm.jpg",
         .before = [](Session& s) { s.Start(); s.OpenArmour(); },
         .choice = [](Session&) { Form_Arm->ListBox_Arm->setCurrentRow(1); },
         .again = [](Session&) { Form_Arm->ListBox_Arm->setCurrentRow(0); Form_Arm->ListBox_Arm->setCurrentRow(1); },
         .whenFull = {"e"},
         .whenFolder = {"e"}},
    };
    return writes;
}

// The fixed names of the temp copies, as the writes above give them.
QStringList CopyNames() {
    QStringList names;
    for (const Write& w : Writes())
        if (!names.contains(QLatin1String(w.copy))) names << QLatin1String(w.copy);
    return names;
}

// A person's way through every tab and window: each step makes, reads and
// (mostly) removes temp copies.
std::vector<Step> Tour() {
    std::vector<Step> steps;
    for (int c = 0; c < 9; ++c) {
        steps.push_back([c](Session& s) { Pick(s.main->Combo_LianZhao_Zhiye, c); });
        steps.push_back([](Session& s) { Pick(s.main->Combo_LianZhao_ZhaoShi, 1); });
        steps.push_back([](Session& s) { Pick(s.main->Combo_LianZhao_ZhaoShi, 0); });
    }
    for (int region : {2, 3, 4, 5, 6, 7, 8, 9, 1}) steps.push_back([region](Session& s) { s.Region(region); });
    steps.push_back([](Session& s) { s.OpenCards(); });
    for (int type = 0; type < 5; ++type) {
        steps.push_back([type](Session&) { Pick(Form_Card->Combo_Card_type, type); });
        steps.push_back([](Session&) { Form_Card->ListBox_Card->setCurrentRow(Form_Card->ListBox_Card->count() - 1); });
    }
    steps.push_back([](Session& s) { s.OpenArmour(); });
    for (int type = 0; type < 5; ++type) {
        steps.push_back([type](Session&) { Pick(Form_Arm->Combo_Arm_type, type); });
        steps.push_back([](Session&) { Pick(Form_Arm->Combo_Arm_Level, 3); });
        steps.push_back([](Session&) { Form_Arm->ListBox_Arm->setCurrentRow(Form_Arm->ListBox_Arm->count() - 1); });
    }
    return steps;
}

// What each step of the tour shows, twice round, from the start on.
QList<QStringList> TakeTour(Session& s) {
    s.Start();
    QList<QStringList> shown{s.Shown()};
    for (int round = 0; round < 2; ++round) {
        for (const Step& step : Tour()) {
            step(s);
            shown << s.Shown();
        }
    }
    return shown;
}

// A box as "<kind> <text>": i information, p plain, e error (its text starts with the path).
QStringList BoxesOf(const BoxRecorder& recorder) {
    QStringList boxes;
    for (const BoxRequest& box : recorder.boxes) {
        const char kind = box.kind == BoxKind::Information ? 'i' : box.kind == BoxKind::Plain ? 'p' : 'e';
        boxes << QString(QLatin1Char(kind)) + ' ' + box.text;
    }
    return boxes;
}

void Run(Session& s, const Step& step) {
    if (step) step(s);
}

// A user other than the one running the test: nobody, or root when that is who runs it.
uid_t AnotherUser() { return getuid() == 65534 ? 0 : 65534; }

// A main window that finds its temp folder as the program does, below tmpdir.
std::unique_ptr<TForm_Main> StartWithTmpdir(const QString& tmpdir) {
    qputenv("TMPDIR", QFile::encodeName(tmpdir));
    AppSettings settings = TestSettings(QString());
    settings.tempDir.clear();
    auto window = std::make_unique<TForm_Main>(settings);
    qunsetenv("TMPDIR");
    return window;
}

}  // namespace

class DiskFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void everyTempCopyMeetsAFault_data();
    void everyTempCopyMeetsAFault();
    void aLinkAtACopysPathIsReplaced_data();
    void aLinkAtACopysPathIsReplaced();
    void startUpRefusesASharedTempFolder_data();
    void startUpRefusesASharedTempFolder();
    void noTempFolderFailsEachCopy();
    void secondInstanceOnTheSameFolderLosesNothing();
    void stoppedLockHolderCostsOneWait();
};

void DiskFaultsTest::everyTempCopyMeetsAFault_data() {
    QTest::addColumn<int>("write");
    QTest::addColumn<int>("fault");
    for (int i = 0; i < int(Writes().size()); ++i) {
        QTest::addRow("%s, disk full", Writes()[i].name) << i << int(Fault::DiskFull);
        QTest::addRow("%s, folder at the copy's path", Writes()[i].name) << i << int(Fault::FolderAtPath);
    }
}

void DiskFaultsTest::everyTempCopyMeetsAFault() {
    QFETCH(int, write);
    QFETCH(int, fault);
    const Write& w = Writes()[size_t(write)];
    const bool full = Fault(fault) == Fault::DiskFull;
    const QStringList boxes = full ? w.whenFull : w.whenFolder;
    SmallTmpfs disk("size=1m,mode=0700");
    QTemporaryDir plain;
    if (full && !disk.mounted()) QSKIP("mounting a tmpfs is not permitted here");

    // What a run without the fault shows after the same steps.
    QStringList expected;
    {
        QTemporaryDir clean;
        Session s(clean.path());
        Run(s, w.before);
        Run(s, w.choice);
        Run(s, w.again);
        expected = s.Shown();
        QVERIFY(s.boxes.boxes.isEmpty());
    }

    Session s(full ? disk.path() : plain.path());
    const QString copy = s.temp + w.copy;
    // A file of the user's beside the copies, which no fault may touch.
    QFile keep(s.temp + "keep.txt");
    QVERIFY(keep.open(QIODevice::WriteOnly) && keep.write("kept") == 4);
    keep.close();

    Run(s, w.before);
    s.boxes.boxes.clear();
    if (full) QVERIFY(disk.Fill(w.roomLeft));
    else QVERIFY(QDir().mkdir(copy));
    Run(s, w.choice);
    // The copy failed, and it shows: less than a run without the fault.
    QVERIFY(s.Shown() != expected);

    const QStringList shown = BoxesOf(s.boxes);
    QCOMPARE(shown.size(), boxes.size());
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        if (boxes[i] == "e") {
            // The default error display names the copy and the system's reason.
            QVERIFY2(shown[i].startsWith("e ") && shown[i].contains(copy), qPrintable(shown[i]));
            if (full) QVERIFY2(shown[i].contains("No space left on device"), qPrintable(shown[i]));
        } else {
            QCOMPARE(shown[i], boxes[i]);
        }
    }

    if (full) disk.Free();
    else QVERIFY(QDir().rmdir(copy));
    if (w.again) {
        s.boxes.boxes.clear();
        Run(s, w.again);
        QCOMPARE(BoxesOf(s.boxes), QStringList());
        QCOMPARE(s.Shown(), expected);
    }
    QFile kept(s.temp + "keep.txt");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
}

void DiskFaultsTest::aLinkAtACopysPathIsReplaced_data() {
    QTest::addColumn<int>("write");
    QTest::addColumn<bool>("dangling");
    for (int i = 0; i < int(Writes().size()); ++i) {
        QTest::addRow("%s, a link to a file", Writes()[i].name) << i << false;
        QTest::addRow("%s, a link to nothing", Writes()[i].name) << i << true;
    }
}

// A link put at a copy's path is replaced by the copy, never written
// through: its target keeps its bytes and mode, or is not made, and the
// choice shows what a run without the link shows.
void DiskFaultsTest::aLinkAtACopysPathIsReplaced() {
    QFETCH(int, write);
    QFETCH(bool, dangling);
    const Write& w = Writes()[size_t(write)];
    QStringList expected;
    {
        QTemporaryDir clean;
        Session s(clean.path());
        Run(s, w.before);
        Run(s, w.choice);
        expected = s.Shown();
    }
    QTemporaryDir temp, elsewhere;
    const QString target = elsewhere.filePath("target.txt");
    if (!dangling) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
        file.close();
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    }
    Session s(temp.path());
    Run(s, w.before);
    s.boxes.boxes.clear();
    const QString copy = s.temp + w.copy;
    QFile::remove(copy);
    QVERIFY(QFile::link(target, copy));
    Run(s, w.choice);
    QCOMPARE(BoxesOf(s.boxes), QStringList());
    QCOMPARE(s.Shown(), expected);
    if (dangling) {
        QVERIFY(!QFile::exists(target));
        return;
    }
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
    struct stat st {};
    QCOMPARE(stat(QFile::encodeName(target).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
}

void DiskFaultsTest::startUpRefusesASharedTempFolder_data() {
    QTest::addColumn<QString>("taken");
    QTest::newRow("symbolic link to another folder") << "link";
    QTest::newRow("folder of another user") << "other user";
    QTest::newRow("folder open to others") << "open";
}

// The program's own temp folder under $TMPDIR is taken; start-up makes a
// fresh private folder instead and writes nothing into the taken one.
void DiskFaultsTest::startUpRefusesASharedTempFolder() {
    QFETCH(QString, taken);
    QTemporaryDir root, elsewhere;
    const QString fixed = root.path() + QStringLiteral("/tq_toolbox-%1").arg(getuid());
    const QByteArray fixedPath = QFile::encodeName(fixed);
    if (taken == "link") {
        QVERIFY(QFile::link(elsewhere.path(), fixed));
    } else {
        QCOMPARE(mkdir(fixedPath, 0700), 0);
        if (taken != "other user") QCOMPARE(chmod(fixedPath, 0777), 0);
        else if (chown(fixedPath, AnotherUser(), AnotherUser()) != 0)  // only root may give a file away
            QSKIP(qPrintable(QStringLiteral("cannot give a folder to another user here: ") + qt_error_string(errno)));
    }

    BoxRecorder boxes;
    const auto main = StartWithTmpdir(root.path());
    TForm_Main& window = *main;

    QVERIFY2(window.State().TempDir.startsWith(root.path() + "/tq_toolbox-"), qPrintable(window.State().TempDir));
    QVERIFY(window.State().TempDir != fixed + '/');
    QVERIFY(window.State().TempDir.endsWith('/'));
    QVERIFY(folders::IsPrivateFolder(window.State().TempDir));
    // The copies went to the fresh folder: the tabs are filled, no box was shown.
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(window.Combo_Boss_type->count() > 0);
    QVERIFY(!window.MapImages.isEmpty());
    QVERIFY(QFile::exists(window.State().TempDir + "tq_tools_lianzhao_video.ini"));
    QCOMPARE(QDir(taken == "link" ? elsewhere.path() : fixed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

// Where no private temp folder can be made (TMPDIR is a file: not even root
// can make one there), each copy fails with the box of a failed copy, and
// nothing lands in the working folder.
void DiskFaultsTest::noTempFolderFailsEachCopy() {
    QTemporaryDir root, cwd;
    QFile notAFolder(root.filePath("file"));
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd.path()));
    BoxRecorder boxes;
    const auto main = StartWithTmpdir(notAFolder.fileName());
    TForm_Main& window = *main;
    QDir::setCurrent(before);

    QCOMPARE(window.State().TempDir, QString(folders::kNoTempFolder));
    window.show();
    // The boss index and the map table at start-up, then each tab's table.
    QCOMPARE(BoxesOf(boxes), (QStringList{kCopyFailedBox, kCopyFailedBox}));
    QCOMPARE(window.Combo_Boss_type->count(), 0);
    boxes.boxes.clear();
    window.findChild<QRadioButton*>(QStringLiteral("RB_Map_8"))->click();
    window.PageControl1->setCurrentWidget(window.TabSheet_Card);
    window.PageControl1->setCurrentWidget(window.TabSheet_arm);
    QCOMPARE(BoxesOf(boxes), (QStringList{kCopyFailedBox, QStringLiteral("p 初始化数据出错！"),
                                          QStringLiteral("p 初始化数据失败")}));
    QVERIFY(QDir(cwd.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// Another instance of the same user rewrites every copy with other bytes and
// removes it again, over and over, in the same temp folder. Each instance
// keeps to the lock around its copies, so a person's whole tour shows what
// it shows with the folder to itself, and no box.
void DiskFaultsTest::secondInstanceOnTheSameFolderLosesNothing() {
    QList<QStringList> expected;
    {
        QTemporaryDir alone;
        Session s(alone.path());
        expected = TakeTour(s);
        QCOMPARE(BoxesOf(s.boxes), QStringList());
    }

    QTemporaryDir shared;
    Session s(shared.path());
    QProcess rival;
    rival.start(QStringLiteral(TQ_TEMP_COPY_RIVAL), QStringList{s.temp} + CopyNames());
    QVERIFY(rival.waitForReadyRead(10000));
    const QList<QStringList> shown = TakeTour(s);
    QCOMPARE(rival.state(), QProcess::Running);
    rival.kill();
    rival.waitForFinished();

    QCOMPARE(BoxesOf(s.boxes), QStringList());
    QCOMPARE(shown.size(), expected.size());
    for (qsizetype i = 0; i < shown.size(); ++i) QCOMPARE(shown[i], expected[i]);
}

// Another instance stopped while it held the lock: the first copy waits for
// it, the longest wait, and no other copy of the tour waits again while it
// keeps the lock, so the window never stops answering for long.
void DiskFaultsTest::stoppedLockHolderCostsOneWait() {
    QTemporaryDir shared;
    Session s(shared.path());
    OtherLockHolder stopped(s.temp);
    QVERIFY(stopped.Holds());
    QElapsedTimer clock;
    clock.start();
    s.Start();
    QVERIFY2(clock.elapsed() < 3000 + Slack(1000), qPrintable(QString::number(clock.elapsed())));
    qint64 longest = 0;
    for (const Step& step : Tour()) {
        clock.restart();
        step(s);
        longest = std::max(longest, clock.elapsed());
    }
    QVERIFY2(longest < Slack(1000), qPrintable(QString::number(longest)));
    QCOMPARE(BoxesOf(s.boxes), QStringList());
}

TQ_TEST_MAIN(DiskFaultsTest)
#include "test_disk_faults.moc"
