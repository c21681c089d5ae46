#pragma once
// The GBK codec for Qt text: content stays GBK bytes until a widget takes it.
#include <QByteArray>
#include <QString>

QString DecodeGbk(const QByteArray& gbkBytes);
QByteArray EncodeGbk(const QString& text, bool* exact = nullptr);
