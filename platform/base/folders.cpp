/*
 * Picks the program's temp folder and removes a folder made for one run. PrivateTempFolder first
 * tries a fixed per-user folder under the temp root and takes it only when IsPrivateFolder passes.
 * Otherwise it makes a fresh mkdtemp folder, which a given RunFolder then holds by an open
 * descriptor plus the device and inode it had. RunFolder::Remove works only after a successful
 * Hold: it unlinks the files through that descriptor, then removes the folder only while its name
 * still leads to the same device and inode.
 */
#include "folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace folders {

bool IsPrivateFolder(const QString& path) {
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    // lstat rather than stat, so a link to a folder fails the test; the 077 mask requires that no
    // group or other permission bit is set.
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

namespace {

// A relative $TMPDIR would put the temp copies in whatever folder the
// program was started from.
QString TempRoot() {
    const QByteArray env = qgetenv("TMPDIR");
    // For example, a TMPDIR of "tmp" falls back to "/tmp", and "/var/tmp//" becomes "/var/tmp";
    // the size check keeps a lone "/".
    QString root = env.startsWith('/') ? QFile::decodeName(env) : QStringLiteral("/tmp");
    while (root.size() > 1 && root.endsWith('/')) root.chop(1);
    return root;
}

QString WithSlash(QString path) { return path.endsWith('/') ? path : path + '/'; }

}  // namespace

QString PrivateTempFolder(RunFolder* fresh) {
    const QString root = TempRoot();
    const QString fixed = root + QStringLiteral("/tq_toolbox-%1").arg(getuid());
    mkdir(QFile::encodeName(fixed).constData(), 0700);  // fails harmlessly when it exists
    if (IsPrivateFolder(fixed)) return WithSlash(fixed);

    QByteArray pattern = QFile::encodeName(root + QStringLiteral("/tq_toolbox-XXXXXX"));
    if (mkdtemp(pattern.data()) == nullptr) return QString::fromLatin1(kNoTempFolder);
    const QString made = QFile::decodeName(pattern);
    // When what mkdtemp made can no longer be held as this user's private folder, no unheld path
    // is handed out.
    if (fresh && !fresh->Hold(made)) return QString::fromLatin1(kNoTempFolder);
    return WithSlash(made);
}

RunFolder::~RunFolder() {
    if (fd_ >= 0) close(fd_);
}

bool RunFolder::Hold(const QString& path) {
    path_ = QFile::encodeName(path);
    fd_ = open(path_.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    // The checks run on the opened descriptor, so the folder checked is the folder held; its
    // device and inode are kept so Remove can compare against them.
    if (fd_ >= 0 && fstat(fd_, &st) == 0 && st.st_uid == getuid() && (st.st_mode & 077) == 0) {
        device_ = st.st_dev;
        inode_ = st.st_ino;
        return true;
    }
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return false;
}

void RunFolder::Remove() {
    if (fd_ < 0) return;
    RemoveFiles();
    RemoveFolderIfItsNameLeadsThere();
    close(fd_);
    fd_ = -1;
}

void RunFolder::RemoveFiles() const {
    // fdopendir takes ownership of the descriptor it gets and closedir closes it, so a duplicate
    // is listed while fd_ stays open for fstatat and unlinkat.
    const int listed = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    DIR* dir = listed >= 0 ? fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0) close(listed);
        return;
    }
    // Names are collected first and unlinked only after the listing is closed, so the directory
    // does not change while readdir walks it.
    QList<QByteArray> files;
    while (const dirent* entry = readdir(dir)) {
        struct stat st {};
        if (fstatat(fd_, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode) &&
            st.st_dev == device_)
            files.append(entry->d_name);
    }
    closedir(dir);
    for (const QByteArray& name : files) unlinkat(fd_, name.constData(), 0);
}

void RunFolder::RemoveFolderIfItsNameLeadsThere() const {
    // The parent is opened by its path, and the entry's device and inode must match those recorded
    // in Hold before anything is removed.
    const QByteArray parent = QFile::encodeName(QFileInfo(QFile::decodeName(path_)).absolutePath());
    const int parentFd = open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) return;
    const QByteArray name = QFile::encodeName(QFileInfo(QFile::decodeName(path_)).fileName());
    struct stat st {};
    // Only an empty folder can be removed, so one put in its place meanwhile loses nothing.
    if (fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
        st.st_dev == device_ && st.st_ino == inode_)
        unlinkat(parentFd, name.constData(), AT_REMOVEDIR);
    close(parentFd);
}

QString RunningProgramPath() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString FolderOf(const QString& filePath) {
    return WithSlash(QFileInfo(filePath).absolutePath());
}

}  // namespace folders
