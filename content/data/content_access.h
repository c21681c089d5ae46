#pragma once
// Access to the content the program carries: copies of a resource to a file,
// the tables read from such copies, the lines of a text resource, and the
// splitting of table values. All text is GBK bytes; only SplitString decodes,
// and only to find the separator.
#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/types.h>

#include "profile_file.h"
#include "temp_copy_lock.h"

// Writes the resource's bytes, unchanged, to a new file of the given mode at
// path, replacing whatever is there (a link is replaced, never followed).
// False when the resource does not exist (nothing is written then) or the file
// cannot be created or fully written; writeError, when given, then receives the
// system's reason for the failed write (and stays empty for a missing resource).
// Never throws.
bool ExtractResToFile(const QByteArray& name, const QByteArray& kind, const QString& path,
                      QString* writeError = nullptr, mode_t mode = 0600);

// Removes a temp copy under the lock of its folder.
void RemoveTempCopy(const QString& path);

// A content table (an "ini" resource) copied to its fixed file in the temp
// folder and read there with the INI reads, under the temp-copy lock for as
// long as it lives. A reader that goes on when the copy was not made reads
// whatever the path holds: nothing, which reads as empty, or a copy left there
// earlier. The copy stays until Remove(), so the readers whose copy stays
// after use simply never call it; one that removes it only later, after its
// lock has gone, calls RemoveTempCopy.
class TableCopy {
public:
    TableCopy(const QByteArray& name, const QString& path);

    bool Made() const { return made_; }
    const QString& Path() const { return path_; }
    const ProfileFile& Ini() const { return ini_; }
    void Remove() const;

private:
    QString path_;
    TempCopyLock lock_;
    bool made_ = false;
    ProfileFile ini_;
};

// Copies the table to path and, when the copy was made, hands it to read
// while the copy's lock is held. The lock is gone on return, so that the
// caller may then show its box. Returns whether the copy was made.
template <typename Read>
bool ReadTableCopy(const QByteArray& name, const QString& path, Read read) {
    const TableCopy table(name, path);
    if (table.Made()) read(table);
    return table.Made();
}

// A table read whole: its sections, and per section its keys and their
// values, all GBK and in file order.
struct TableContents {
    QList<QByteArray> sections;
    QList<QList<QByteArray>> keys;
    QList<QList<QByteArray>> values;
};

TableContents ReadTableContents(const ProfileFile& table);

// The lines of a text resource, without their line ends (CR, LF or CR LF); a
// missing resource gives no lines.
QList<QByteArray> LoadResText(const QByteArray& name, const QByteArray& kind);

// The lines of a text, cut as LoadResText cuts them.
QList<QByteArray> SplitLines(const QByteArray& text);

// Splits text (characters) on separator (GBK) into GBK pieces. Inner pieces
// stay even when empty; the remainder after the last separator is kept only
// when something above U+0020 is left in it.
QList<QByteArray> SplitString(const QString& text, const QByteArray& separator);
