// The about tab: its what's-new text.
#include "content_access.h"
#include "main.h"
#include "qt_gbk.h"

void TForm_Main::LoadWhatNews() {
    // A memo's text runs close to its frame; Qt's default margin of 4 pixels
    // would leave less width than the lines of the text are written for.
    Memo_WhatNews->document()->setDocumentMargin(2);
    for (const QByteArray& line : LoadResText("whatnews", "txt")) Memo_WhatNews->appendPlainText(DecodeGbk(line));
}
