/*
 * Turns embedded resources into files and lists for the content windows. A resource becomes a file
 * written under its folder's TempCopyLock, a table is read whole into parallel lists, and text is
 * cut into lines or GBK pieces. Copies, reads and removals in one folder share that lock, so
 * another instance cannot rewrite a fixed-name copy between them.
 */
#include "content_access.h"

#include "file_write.h"
#include "folders.h"
#include "qt_gbk.h"
#include "resource_index.h"

#include <QFile>

void RemoveTempCopy(const QString& path) {
    const TempCopyLock lock(folders::FolderOf(path));
    QFile::remove(path);
}

bool ExtractResToFile(const QByteArray& name, const QByteArray& kind, const QString& path,
                      QString* writeError, mode_t mode) {
    const auto bytes = resources::Find(kind, name);
    return bytes && WriteNewFileBytes(path, *bytes, writeError, mode);
}

TableCopy::TableCopy(const QByteArray& name, const QString& path)
    : path_(path), lock_(folders::FolderOf(path)), ini_(folders::LocalPath(path)) {
    // In the body, so that the copy is made under the lock whatever the members' order.
    made_ = ExtractResToFile(name, "ini", path);
}

void TableCopy::Remove() const { RemoveTempCopy(path_); }

TableContents ReadTableContents(const ProfileFile& table) {
    TableContents contents;
    // Each section appends to all three lists together, so keys[i][j] always pairs with
    // values[i][j] under sections[i]; a missing value reads as empty.
    for (const std::string& section : table.ReadSections()) {
        QList<QByteArray> keys;
        QList<QByteArray> values;
        for (const std::string& key : table.ReadSection(section)) {
            keys.append(QByteArray::fromStdString(key));
            values.append(QByteArray::fromStdString(table.ReadString(section, key, "")));
        }
        contents.sections.append(QByteArray::fromStdString(section));
        contents.keys.append(keys);
        contents.values.append(values);
    }
    return contents;
}

QList<QByteArray> SplitLines(const QByteArray& text) {
    QList<QByteArray> lines;
    // A zero byte ends the text.
    const qsizetype end = text.contains('\0') ? text.indexOf('\0') : text.size();
    qsizetype start = 0;
    // Example: "a\r\nb\n\nc" gives "a", "b", "", "c". Only the LF right after a CR is skipped, so
    // two LFs in a row make an empty line.
    for (qsizetype i = 0; i < end; ++i) {
        const char c = text.at(i);
        if (c != '\r' && c != '\n') continue;
        lines.append(text.mid(start, i - start));
        if (c == '\r' && i + 1 < end && text.at(i + 1) == '\n') ++i;
        start = i + 1;
    }
    // A text ending in a line end leaves start == end, so no empty last line is added; an empty
    // text gives no lines.
    if (start < end) lines.append(text.mid(start, end - start));
    return lines;
}

QList<QByteArray> LoadResText(const QByteArray& name, const QByteArray& kind) {
    const auto bytes = resources::Find(kind, name);
    return bytes ? SplitLines(*bytes) : QList<QByteArray>();
}

namespace {

bool IsBlankRemainder(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0x20) return false;
    return true;
}

}  // namespace

QList<QByteArray> SplitString(const QString& text, const QByteArray& separator) {
    QList<QByteArray> pieces;
    const QString sep = DecodeGbk(separator);
    QString rest = text;
    // An empty separator would match at every position, so the loop is skipped and the whole text
    // is the remainder.
    if (!sep.isEmpty()) {
        // The separator is searched among characters, so it never matches inside a double-byte one.
        for (qsizetype at = rest.indexOf(sep); at >= 0; at = rest.indexOf(sep)) {
            pieces.append(EncodeGbk(rest.left(at)));
            rest.remove(0, at + sep.size());
        }
    }
    // Example: "a;;b; " with separator ";" gives "a", "", "b"; the remainder " " has nothing above
    // U+0020 and is dropped.
    if (!IsBlankRemainder(rest)) pieces.append(EncodeGbk(rest));
    return pieces;
}
