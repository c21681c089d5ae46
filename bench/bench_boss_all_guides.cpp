// The all-guides view of the largest boss area against reading its guide
// texts alone: what the view costs beyond the reading. For scale, the same
// lines appended to the text box one by one.
#include "bench_support.h"
#include "content_access.h"
#include "main.h"
#include "qt_gbk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Fifteen rounds, so the median taken below is the eighth fastest, at index 15 / 2 = 7.
constexpr int kRounds = 15;
// Each round calls the body forty times and divides by forty, so one round's figure is the mean
// time of a call in that round.
constexpr int kRepeats = 40;

// Median over the rounds of the time per call, in microseconds.
double MedianMicros(const std::function<void()>& body) {
    std::vector<double> rounds;
    for (int r = 0; r < kRounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kRepeats; ++i) body();
        // Nanoseconds over 1000 give microseconds, and over kRepeats the time of one call.
        rounds.push_back(timer.nsecsElapsed() / 1000.0 / kRepeats);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

// Finds the type and area whose guide list is longest. Only a strictly larger size replaces the
// best, so a tie keeps the earlier area.
void ChooseLargestArea(TForm_Main& window) {
    int bestType = 0, bestArea = 0;
    for (int t = 0; t < window.BossNames.size(); ++t)
        for (int a = 0; a < window.BossNames[t].size(); ++a)
            if (window.BossNames[t][a].size() > window.BossNames[bestType][bestArea].size()) {
                bestType = t;
                bestArea = a;
            }
    // The type is chosen and its handler run before the area index is set, since an area index
    // only has meaning within a type: BossNames is indexed by type, then area.
    window.Combo_Boss_type->setCurrentIndex(bestType);
    window.Combo_Boss_typeChange(window.Combo_Boss_type);
    window.Combo_Boss_area->setCurrentIndex(bestArea);
    window.Combo_Boss_areaSelect(window.Combo_Boss_area);
}

}  // namespace

int main(int argc, char** argv) {
    MainWindowBench bench(argc, argv);
    TForm_Main& window = bench.window;
    window.show();
    window.PageControl1->setCurrentWidget(window.TabSheet2);
    ChooseLargestArea(window);
    // Lets pending events run, so the tab change and the selections settle before any timing
    // starts.
    QApplication::processEvents();

    // The chosen area's guide names. Reading all their texts is the baseline the view is compared
    // with.
    const QList<QByteArray> guides = window.BossResNames[window.Combo_Boss_type->currentIndex()]
                                                        [window.Combo_Boss_area->currentIndex()];
    // sink adds up the text sizes so the reads are used; main returns 1 if it stays zero.
    qsizetype sink = 0;
    const double reading = MedianMicros([&] {
        for (const QByteArray& guide : guides) sink += LoadResText(guide, "txt").size();
    });
    const double view = MedianMicros([&] { window.Combo_Boss_NameSelect(window.Combo_Boss_Name); });

    const QByteArray separator = QByteArray("\xA1\xAA").repeated(10);
    QList<QByteArray> lines;
    // Each guide's lines are followed by the separator line and an empty line.
    for (const QByteArray& guide : guides) lines += LoadResText(guide, "txt") + QList<QByteArray>{separator, ""};
    const double perLine = MedianMicros([&] {
        window.Memo_Boss->clear();
        // One decode from GBK and one append per line, which is what the scale figure measures.
        for (const QByteArray& line : lines) window.Memo_Boss->appendPlainText(DecodeGbk(line));
    });

    std::printf("area %s: %d guides, %d lines shown\n", qPrintable(window.Combo_Boss_area->currentText()),
                static_cast<int>(guides.size()), window.Memo_Boss->document()->blockCount());
    std::printf("reading the guide texts alone: %8.1f us\n", reading);
    std::printf("all-guides view:               %8.1f us  (%.1f x the reading)\n", view, view / reading);
    std::printf("line by line, for scale:       %8.1f us  (%.1f x the view)\n", perLine, perLine / view);
    return sink > 0 ? 0 : 1;
}
