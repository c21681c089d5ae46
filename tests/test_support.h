#pragma once
// Shared test fixtures: the application set up as the program sets it up,
// boxes captured instead of shown, and URLs captured instead of opened.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDesktopServices>
#include <QList>
#include <QListWidget>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include "application.h"
#include "link_label.h"
#include "message_boxes.h"
#include "runnable_program.h"
#include "settings.h"

// Runs a Qt Test class inside an application initialised like the program's.
// Afterwards it lets start-up workers of the last windows, which free
// themselves once finished, do so before the application goes.
#define TQ_TEST_MAIN(TestClass)                          \
    int main(int argc, char** argv) {                    \
        QApplication app(argc, argv);                    \
        InitApplication(app);                            \
        TestClass test;                                  \
        const int failures = QTest::qExec(&test, argc, argv); \
        QTest::qWait(300);                               \
        return failures;                                 \
    }

// Collects every box the code under test asks for.
class BoxRecorder {
public:
    BoxRecorder() {
        SetBoxPresenter([this](const BoxRequest& r) { boxes.append(r); });
    }
    ~BoxRecorder() { SetBoxPresenter({}); }
    QList<BoxRequest> boxes;
};

// Collects every http and https URL handed to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder() {
        QDesktopServices::setUrlHandler("http", this, "open");
        QDesktopServices::setUrlHandler("https", this, "open");
    }
    ~UrlRecorder() override {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// Settings for a window under test: hosts that do not exist, and a temp
// folder of the test's own.
inline AppSettings TestSettings(const QString& tempDir) {
    AppSettings s;
    s.siteUrl = "http://site.test.invalid";
    s.forumUrl = "http://forum.test.invalid/forum-1824-1.html";
    s.feedbackUrl = "http://forum.test.invalid/thread-4386989-1-1.html";
    s.serverUrl = "http://127.0.0.1:9/";
    s.counterUrl = "http://127.0.0.1:9/assets/php/app/dede/tool_count.php?id=154534&tq&ff=";
    s.tempDir = tempDir.endsWith('/') ? tempDir : tempDir + '/';
    return s;
}

// A main window of `tempDir` as a user starts it: test settings, shown.
template <typename Window>
std::unique_ptr<Window> StartWindow(const QString& tempDir) {
    auto window = std::make_unique<Window>(TestSettings(tempDir));
    window->show();
    return window;
}

// Takes a folder away while it lives, so that whatever is read or written
// there fails as in a folder never made; puts it back afterwards.
class FolderAway {
public:
    explicit FolderAway(QString path) : path_(std::move(path)), away_(path_ + QStringLiteral(".away")) {
        QDir().rename(path_, away_);
    }
    ~FolderAway() { QDir().rename(away_, path_); }
    FolderAway(const FolderAway&) = delete;
    FolderAway& operator=(const FolderAway&) = delete;

private:
    const QString path_;
    const QString away_;
};

// Whether both start-up workers of a window have ended (a finished worker frees itself).
template <typename Window>
bool WorkersDone(const Window& window) {
    return (!window.Online->GetNewThread() || window.Online->GetNewThread()->isFinished()) &&
           (!window.Online->GetCountThread() || window.Online->GetCountThread()->isFinished());
}

// Waits until both start-up workers of a window have ended; false when they
// are still running after `ms`.
template <typename Window>
bool AwaitWorkers(const Window& window, int ms) {
    return QTest::qWaitFor([&] { return WorkersDone(window); }, ms);
}

// The links of a window's status bar that read `caption`, in the bar's order.
template <typename Window>
QList<LinkLabel*> StatusLinks(const Window& window, const QString& caption) {
    QList<LinkLabel*> found;
    for (LinkLabel* label : window.StatusBar1->template findChildren<LinkLabel*>())
        if (label->text() == caption) found.append(label);
    return found;
}

// The main window's news timer, found as the form finds it, by its name.
template <typename Online>
QTimer* NewsTimer(Online& online) {
    return online.template findChild<QTimer*>(QStringLiteral("Timer_OpenNews"));
}

// Sanitizer builds run several times slower; upper bounds on how long
// something may take are stretched by this factor there (TQ_TIME_SCALE).
inline qint64 Slack(qint64 ms) {
    const int scale = qEnvironmentVariableIntValue("TQ_TIME_SCALE");
    return ms * (scale > 1 ? scale : 1);
}

// A user's pick in a combo box: the selection moves, then the box reports the
// activation, which is what the handlers answer to.
inline void Pick(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

inline void PickText(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    Pick(combo, index);
}

// A user's pick in a list: the list reports the row change, by mouse or
// keyboard, as the pick.
inline void Pick(QListWidget* list, int row) { list->setCurrentRow(row); }

// A small ELF program for this machine, `bytes` long, that passes the
// whole-program check: the running program's file header made `type`, one
// loadable segment over the whole file, an interpreter segment when asked,
// no section headers, and a pattern after the headers. `change` may alter the
// header and the two program headers before they are written.
struct SmallElfParts {
    ElfW(Ehdr) header;
    ElfW(Phdr) load;
    ElfW(Phdr) interpreter;
};

template <typename Change>
QByteArray SmallElf(qsizetype bytes, Change change, bool withInterpreter = false) {
    static const char kInterpreter[] = "/lib/ld-test.so";
    QByteArray file(bytes, '\0');
    for (qsizetype i = 0; i < bytes; ++i) file[i] = char(i * 7 + 3);
    SmallElfParts parts{};
    const std::string own = runnable::OwnHead();
    std::memcpy(&parts.header, own.data(), std::min(own.size(), sizeof parts.header));
    parts.header.e_type = ET_EXEC;
    parts.header.e_phoff = sizeof parts.header;
    parts.header.e_phentsize = sizeof(ElfW(Phdr));
    parts.header.e_phnum = withInterpreter ? 2 : 1;
    parts.header.e_shoff = 0;
    parts.header.e_shnum = 0;
    parts.header.e_shstrndx = 0;
    parts.load.p_type = PT_LOAD;
    parts.load.p_flags = PF_R | PF_X;
    parts.load.p_filesz = parts.load.p_memsz = ElfW(Xword)(bytes);
    parts.load.p_align = 0x1000;
    const size_t interpreterAt = sizeof parts.header + 2 * sizeof(ElfW(Phdr));
    parts.interpreter.p_type = PT_INTERP;
    parts.interpreter.p_flags = PF_R;
    parts.interpreter.p_offset = interpreterAt;
    parts.interpreter.p_filesz = parts.interpreter.p_memsz = sizeof kInterpreter;
    change(parts);
    std::memcpy(file.data(), &parts.header, sizeof parts.header);
    std::memcpy(file.data() + sizeof parts.header, &parts.load, sizeof parts.load);
    if (withInterpreter) {
        std::memcpy(file.data() + sizeof parts.header + sizeof parts.load, &parts.interpreter, sizeof parts.interpreter);
        std::memcpy(file.data() + interpreterAt, kInterpreter, sizeof kInterpreter);
    }
    return file;
}

inline QByteArray SmallElf(qsizetype bytes) {
    return SmallElf(bytes, [](SmallElfParts&) {});
}

// The file of a shared library of this machine, loaded for the question;
// empty when there is none.
inline QString LoadedLibraryPath(const char* name) {
    void* handle = dlopen(name, RTLD_NOW);
    link_map* map = nullptr;
    const bool found = handle && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map;
    const QString path = found ? QFile::decodeName(map->l_name) : QString();
    if (handle) dlclose(handle);
    return path;
}
