#pragma once
// The program's named resources: a block of bytes found by kind ("ini",
// "txt", "jpg", "exe") and name, both ignoring ASCII case. They are carried by
// the Qt resource system under ":/res/<KIND>/<NAME>", stored in upper case.
#include <QByteArray>
#include <optional>

namespace resources {

// The bytes of the resource, unchanged, or nothing when there is none.
std::optional<QByteArray> Find(const QByteArray& kind, const QByteArray& name);

// Every stored name of the kind, in upper case.
QList<QByteArray> NamesOf(const QByteArray& kind);

}  // namespace resources
