#include "folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace folders {

bool IsPrivateFolder(const QString& path) {
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

namespace {

// A relative $TMPDIR would put the temp copies in whatever folder the
// program was started from.
QString TempRoot() {
    const QByteArray env = qgetenv("TMPDIR");
    QString root = env.startsWith('/') ? QFile::decodeName(env) : QStringLiteral("/tmp");
    while (root.size() > 1 && root.endsWith('/')) root.chop(1);
    return root;
}

QString WithSlash(QString path) { return path.endsWith('/') ? path : path + '/'; }

}  // namespace

QString PrivateTempFolder(bool* fresh) {
    if (fresh) *fresh = false;
    const QString root = TempRoot();
    const QString fixed = root + QStringLiteral("/tq_toolbox-%1").arg(getuid());
    mkdir(QFile::encodeName(fixed).constData(), 0700);  // fails harmlessly when it exists
    if (IsPrivateFolder(fixed)) return WithSlash(fixed);

    QByteArray pattern = QFile::encodeName(root + QStringLiteral("/tq_toolbox-XXXXXX"));
    if (mkdtemp(pattern.data()) == nullptr) return QString::fromLatin1(kNoTempFolder);
    if (fresh) *fresh = true;
    return WithSlash(QFile::decodeName(pattern));
}

QString RunningProgramPath() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString FolderOf(const QString& filePath) {
    return WithSlash(QFileInfo(filePath).absolutePath());
}

}  // namespace folders
