#pragma once
// The folders the program works in. Both end in "/".
#include <QFile>
#include <QString>

#include <string>

#include <sys/types.h>

namespace folders {

// A folder made for this run alone, held open from its making. Whatever is
// done to its name meanwhile (a link or another folder put in its place, a
// filesystem mounted inside it), Remove() reaches only that folder.
class RunFolder {
public:
    RunFolder() = default;
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Takes the folder just made at path; false, holding nothing, when what
    // is there now is no private folder of this user's.
    bool Hold(const QString& path);
    bool Held() const { return fd_ >= 0; }

    // Removes the files in the folder, through its own descriptor, never
    // following a link and never entering a folder (the run makes none: one
    // there may be another filesystem's), then the folder itself when its
    // name still leads to it and it is empty. Only once; it then holds nothing.
    void Remove();

private:
    void RemoveFiles() const;
    void RemoveFolderIfItsNameLeadsThere() const;

    QByteArray path_;
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// The per-user private temp folder: $TMPDIR (or /tmp) + "/tq_toolbox-<uid>",
// created with mode 0700. It is used only when it is a real directory owned by
// this user with no access for others; otherwise a fresh mkdtemp folder is
// made, which is this run's alone: fresh, when given, holds it then, and the
// run removes it through fresh as it ends. When not even that can be made, it
// is kNoTempFolder.
QString PrivateTempFolder(RunFolder* fresh = nullptr);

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
