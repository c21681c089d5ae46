/*
 * Builds a Qt resource path from a kind and a name, then reads the bytes stored there or lists the
 * files beside it. StoredPath refuses empty parts and any byte that is not an ASCII letter, digit
 * or "_". It upper-cases letters and joins the parts as ":/res/KIND/NAME". Find reads the file at
 * that path, and NamesOf lists the kind's folder.
 */
#include "resource_index.h"

#include <QDir>
#include <QFile>

namespace {

// Stored names hold only ASCII letters, digits and "_"; anything else cannot
// name a resource (and so can never reach outside the resource tree).
bool IsStoredNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::optional<QString> StoredPath(const QByteArray& kind, const QByteArray& name) {
    if (kind.isEmpty() || name.isEmpty()) return std::nullopt;
    QByteArray path = ":/res/";
    for (const QByteArray& part : {kind, name}) {
        for (char c : part) {
            if (!IsStoredNameChar(c)) return std::nullopt;
            path += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
        path += '/';
    }
    // Drops the "/" left after the name, so "ini", "a" gives ":/res/INI/A".
    path.chop(1);
    return QString::fromLatin1(path);
}

}  // namespace

namespace resources {

std::optional<QByteArray> Find(const QByteArray& kind, const QByteArray& name) {
    const auto path = StoredPath(kind, name);
    if (!path) return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

QList<QByteArray> NamesOf(const QByteArray& kind) {
    QList<QByteArray> names;
    const auto path = StoredPath(kind, "X");
    if (!path) return names;
    // The placeholder "X" and its "/" are the last two bytes, so ":/res/INI/X" becomes the folder
    // ":/res/INI".
    const QDir dir(path->left(path->size() - 2));
    for (const QString& entry : dir.entryList(QDir::Files, QDir::Name)) names.append(entry.toLatin1());
    return names;
}

}  // namespace resources
