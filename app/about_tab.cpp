// The about tab: its what's-new text.
#include "content_access.h"
#include "main.h"
#include "qt_gbk.h"

void TForm_Main::LoadWhatNews() {
    for (const QByteArray& line : LoadResText("whatnews", "txt")) Memo_WhatNews->appendPlainText(DecodeGbk(line));
}
