// A card pick copies the picture to the temp folder, decodes it from there and
// deletes the copy. This measures a pick against the decode alone, from the
// resource's bytes in memory, over the same cards in the same run.
#include <QElapsedTimer>
#include <QImage>
#include <cstdio>

#include "bench_support.h"
#include "card.h"
#include "main.h"
#include "resource_index.h"

namespace {

constexpr int kRounds = 10;
constexpr int kRepeats = 7;  // alternated; the fastest of each is kept

double MicrosPerPick(TForm_Card& window) {
    const int cards = window.CardNames[0].size();
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < kRounds; ++round)
        for (int j = 0; j < cards; ++j) window.ListBox_Card->setCurrentRow((j + 1) % cards);
    return timer.nsecsElapsed() / 1000.0 / (kRounds * cards);
}

double MicrosPerDecode(const TForm_Card& window) {
    QList<QByteArray> pictures;
    for (const QByteArray& name : window.CardResNames[0]) pictures.append(*resources::Find("jpg", name));
    QElapsedTimer timer;
    timer.start();
    qint64 pixels = 0;
    for (int round = 0; round < kRounds; ++round)
        for (const QByteArray& bytes : pictures) pixels += QImage::fromData(bytes, "jpg").width();
    const double micros = timer.nsecsElapsed() / 1000.0 / (kRounds * pictures.size());
    return pixels > 0 ? micros : -1.0;
}

}  // namespace

int main(int argc, char** argv) {
    MainWindowBench bench(argc, argv);
    TForm_Main& main = bench.window;
    main.Btn_ShowCardFormClick();

    double decode = 1e12;
    double pick = 1e12;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        decode = qMin(decode, MicrosPerDecode(*Form_Card));
        pick = qMin(pick, MicrosPerPick(*Form_Card));
    }
    std::printf("decode from memory (baseline): %8.1f us per picture\n", decode);
    std::printf("card pick (copy, decode, delete): %8.1f us per picture\n", pick);
    std::printf("ratio pick / baseline: %.2f\n", pick / decode);
    return decode > 0 ? 0 : 1;  // a picture that decodes to nothing makes the figures void
}
