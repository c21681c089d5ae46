/*
 * Checks an address and hands it to the desktop only when, once trimmed, it parses strictly as an
 * http or https URL with a host. WebAddressToOpen does the check, and OpenWebAddress opens what it
 * returns.
 */
#include "url_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

QString TrimControlAndBlank(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20) ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20) --end;
    return text.mid(begin, end - begin);
}

}  // namespace

QString WebAddressToOpen(const QString& address) {
    const QString trimmed = TrimControlAndBlank(address);
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Refuses a URL with an empty host, such as "http:foo", and any other scheme.
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) return QString();
    return trimmed;
}

bool OpenWebAddress(const QString& address) {
    const QString target = WebAddressToOpen(address);
    if (target.isEmpty()) return false;
    // The trimmed text is parsed with the same strict mode, so the URL opened is the one that was
    // checked.
    QDesktopServices::openUrl(QUrl(target, QUrl::StrictMode));
    return true;
}
