/*
 * Runs the version check and the usage-count fetch, each with at most two attempts through
 * FetchBody. The version reply is written to a file so that ProfileFile can read it as an INI, and
 * the copy is removed afterwards. The final status of the check depends on Fetched and on
 * LatestVersion, and every report goes to the UI thread by a signal inside Synchronize.
 */
#include "tqclass_thread.h"

#include "file_write.h"
#include "folders.h"
#include "http_client.h"
#include "profile_file.h"
#include "qt_gbk.h"
#include "version_text.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace {

constexpr int kMaxTries = 2;
// bounded gives 0 to 9999998, appended to the counter address.
constexpr quint32 kCounterRandomBound = 9999999;
const QString kCopyName = QStringLiteral("tqver.ini");

}  // namespace

TThread_GetNew::TThread_GetNew(const MainState& state)
    : curVersion_(state.CurVersion), appDir_(state.AppDir), tempDir_(state.TempDir), serverUrl_(state.ServerUrl) {}

void TThread_GetNew::ShowStatus(const QString& text) {
    Synchronize([&] { emit statusTextChanged(0, text); });
}

void TThread_GetNew::run() {
    const QString version = VersionStatus(FormatVersion(curVersion_));
    for (;;) {
        // Shown before the exit test, so with two failures the text is shown three times, and at
        // least once on any path.
        ShowStatus(version + QStringLiteral(" 正在检测新版本....."));
        if (Fetched || Tries >= kMaxTries) break;
        FetchVersionInfo();
        ++Tries;
    }
    if (!Fetched) {
        ShowStatus(version);
    } else if (LatestVersion == -1.0) {
        ShowStatus(version + QStringLiteral(" 检测新版本失败."));
    } else if (LatestVersion > curVersion_) {
        ShowStatus(version + QStringLiteral(" 最新版:V") + FormatVersion(LatestVersion) + QStringLiteral(" (") +
                   UpdateTime + QStringLiteral(")"));
        Synchronize([this] { emit updateOffered(DownloadPageUrl); });
    } else {
        ShowStatus(version + QStringLiteral(" 已经是最新版! 欢迎使用!"));
    }
    // Emitted on every path, so the news timer starts even when nothing was fetched.
    Synchronize([this] { emit checkEnded(); });
}

void TThread_GetNew::FetchVersionInfo() {
    QByteArray body;
    if (!FetchBody(serverUrl_ + QStringLiteral("tq_ver.ini"), body)) return;
    // The copy is made beside the program, or, where this user cannot write
    // there (an installed program), in the private temp folder. One that
    // cannot be made at all makes this a failed attempt, so that the check
    // still comes to its end and starts the news timer.
    QString copy = appDir_ + kCopyName;
    if (!WriteNewFileBytes(copy, body)) {
        copy = tempDir_ + kCopyName;
        // An empty or relative temp folder is not used, so the copy never lands relative to the
        // working directory.
        if (!QDir::isAbsolutePath(tempDir_) || !WriteNewFileBytes(copy, body)) return;
    }
    ReadVersionIni(copy);
    Synchronize([this] { emit newsAddressRead(NewsUrl); });
    Fetched = true;
    // Removed only after the INI has been read and reported.
    QFile::remove(copy);
}

void TThread_GetNew::ReadVersionIni(const QString& path) {
    const ProfileFile ini(folders::LocalPath(path));
    const auto text = [&ini](const char* key) {
        // Text values are decoded from GBK, while "ver" is parsed from its raw bytes.
        return DecodeGbk(QByteArray::fromStdString(ini.ReadString("ver", key, "")));
    };
    LatestVersion = VersionFromText(ini.ReadString("ver", "ver", ""));
    UpdateTime = text("updatetime");
    DownloadPageUrl = text("url");
    NewsUrl = text("newsurl");
}

TThread_GetCount::TThread_GetCount(QString counterUrl) : counterUrl_(std::move(counterUrl)) {}

void TThread_GetCount::run() {
    while (!Fetched && Tries < kMaxTries) {
        FetchCount();
        ++Tries;
    }
    if (!Fetched) return;
    const QString text = QStringLiteral("使用量：") + QString::number(Count);
    // Capturing text by reference holds because Synchronize waits until the emission has run.
    Synchronize([&text, this] { emit statusTextChanged(2, text); });
}

void TThread_GetCount::FetchCount() {
    // The number only makes each request's address a new one.
    const quint32 r = QRandomGenerator::global()->bounded(kCounterRandomBound);
    QByteArray body;
    if (!FetchBody(counterUrl_ + QString::number(r), body)) return;
    const std::optional<qint32> count = CountFromText(body);
    // An unreadable body leaves Fetched false, so the loop in run tries again while tries remain.
    Count = count.value_or(-1);
    Fetched = count.has_value();
}
