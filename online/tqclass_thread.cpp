#include "tqclass_thread.h"

#include "file_write.h"
#include "folders.h"
#include "http_client.h"
#include "main_online.h"
#include "profile_file.h"
#include "qt_gbk.h"
#include "version_text.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

namespace {

constexpr int kMaxTries = 2;
constexpr quint32 kCounterRandomBound = 9999999;
const QString kCopyName = QStringLiteral("tqver.ini");

}  // namespace

TThread_GetNew::TThread_GetNew(MainOnline* online)
    : online_(online),
      curVersion_(online->State().CurVersion),
      appDir_(online->State().AppDir),
      tempDir_(online->State().TempDir),
      serverUrl_(online->State().ServerUrl) {}

void TThread_GetNew::ShowStatus(const QString& text) {
    HandOver(*this, online_, [&text](MainOnline& online) { online.SetStatusText(0, text); });
}

void TThread_GetNew::run() {
    const QString version = VersionStatus(FormatVersion(curVersion_));
    for (;;) {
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
        HandOver(*this, online_, [this](MainOnline& online) { online.UpdateOffered(DownloadPageUrl); });
    } else {
        ShowStatus(version + QStringLiteral(" 已经是最新版! 欢迎使用!"));
    }
    HandOver(*this, online_, [](MainOnline& online) { online.CheckEnded(); });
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
        if (!QDir::isAbsolutePath(tempDir_) || !WriteNewFileBytes(copy, body)) return;
    }
    ReadVersionIni(copy);
    HandOver(*this, online_, [this](MainOnline& online) { online.NewsAddressRead(NewsUrl); });
    Fetched = true;
    QFile::remove(copy);
}

void TThread_GetNew::ReadVersionIni(const QString& path) {
    const ProfileFile ini(folders::LocalPath(path));
    const auto text = [&ini](const char* key) {
        return DecodeGbk(QByteArray::fromStdString(ini.ReadString("ver", key, "")));
    };
    LatestVersion = VersionFromText(ini.ReadString("ver", "ver", ""));
    UpdateTime = text("updatetime");
    DownloadPageUrl = text("url");
    NewsUrl = text("newsurl");
}

TThread_GetCount::TThread_GetCount(MainOnline* online, QString counterUrl)
    : online_(online), counterUrl_(std::move(counterUrl)) {}

void TThread_GetCount::run() {
    while (!Fetched && Tries < kMaxTries) {
        FetchCount();
        ++Tries;
    }
    if (!Fetched) return;
    const QString text = QStringLiteral("使用量：") + QString::number(Count);
    HandOver(*this, online_, [&text](MainOnline& online) { online.SetStatusText(2, text); });
}

void TThread_GetCount::FetchCount() {
    // The number only makes each request's address a new one.
    const quint32 r = QRandomGenerator::global()->bounded(kCounterRandomBound);
    QByteArray body;
    if (!FetchBody(counterUrl_ + QString::number(r), body)) return;
    const std::optional<qint32> count = CountFromText(body);
    Count = count.value_or(-1);
    Fetched = count.has_value();
}
