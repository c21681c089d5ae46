/*
 * Formats a version number as trimmed decimal text and prefixes it for the status bar.
 */
#include "version_text.h"

QString FormatVersion(double version) {
    QString text = QString::number(version, 'f', 3);
    while (text.endsWith('0') && !text.endsWith(".0")) text.chop(1);
    if (text == "-0.0") text = "0.0";
    return text;
}

QString VersionStatus(const QString& version) { return QStringLiteral("  版本:V") + version; }
