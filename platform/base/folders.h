#pragma once
// The folders the program works in. Both end in "/".
#include <QFile>
#include <QString>

#include <string>

namespace folders {

// The per-user private temp folder: $TMPDIR (or /tmp) + "/tq_toolbox-<uid>",
// created with mode 0700. It is used only when it is a real directory owned by
// this user with no access for others; otherwise a fresh mkdtemp folder is
// made, which is this run's alone (fresh, when given, says which): the run
// removes it as it ends. When not even that can be made, it is kNoTempFolder.
QString PrivateTempFolder(bool* fresh = nullptr);

// The temp folder when no private one can be made: an absolute path below a
// device, where no file can ever be created, so that each temp copy fails as
// on a full disk and nothing lands in the working folder.
inline constexpr char kNoTempFolder[] = "/dev/null/";

// Whether path is a directory (not a link) owned by this user, closed to others.
bool IsPrivateFolder(const QString& path);

// The running executable's full path (/proc/self/exe).
QString RunningProgramPath();

// The folder that holds a file, ending in "/".
QString FolderOf(const QString& filePath);

// A path as the system's file calls take it (the local 8-bit file name).
inline std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace folders
