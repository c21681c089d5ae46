// Times the choice of an eight-place map region (table copy, INI reads, eight
// thumbnail copies, decodes and deletes, sixteen tiles) against decoding the
// same eight JPEGs straight from memory. Goal: within 1.5x of the decoding.
#include "bench_support.h"
#include "main.h"
#include "resource_index.h"

#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// In each of the 300 rounds one region choice and one decoding of the eight JPEGs are timed in
// turn, so a change of load moves both alike.
constexpr int kRounds = 300;

const char* const kPlaces[] = {"nantianmen", "shenxiaofeiqueshang", "shenxiaofeiquexia", "moguobianchui",
                               "lingxiaodian", "yaochi", "mowanggong", "jiuyoushenyuan"};

template <typename Work>
qint64 Nanoseconds(Work work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

// Takes the samples by copy because nth_element reorders them. For an even count it picks the
// upper middle value: with 300 samples, index 150.
double MedianMicroseconds(std::vector<qint64> samples) {
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2] / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    MainWindowBench bench(argc, argv);
    TForm_Main& form = bench.window;

    std::vector<QByteArray> jpegs;
    for (const char* place : kPlaces) jpegs.push_back(resources::Find("jpg", place).value());

    std::vector<qint64> choice, decoding;
    int decoded = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Each round calls the same handler with RB_Map_8 as its sender.
        choice.push_back(Nanoseconds([&] { form.RB_Map_2Click(form.RB_Map_8); }));
        decoding.push_back(Nanoseconds([&] {
            // decoded counts the images that are not null; each round should add eight.
            for (const QByteArray& jpeg : jpegs) decoded += !QImage::fromData(jpeg, "JPG").isNull();
        }));
    }
    // After all rounds the region must hold eight labels and every decode must have worked.
    // Otherwise no figures are printed.
    if (form.MapLabels.size() != 8 || decoded != 8 * kRounds) {
        std::fprintf(stderr, "bench_map_region: the region or the decoding failed\n");
        return 1;
    }
    const double choiceUs = MedianMicroseconds(choice);
    const double decodingUs = MedianMicroseconds(decoding);
    std::printf("region choice (8 places):   %8.1f us median of %d\n", choiceUs, kRounds);
    std::printf("bare decoding of 8 JPEGs:   %8.1f us median of %d\n", decodingUs, kRounds);
    // Choice time over decoding time, compared with the 1.5x goal.
    std::printf("ratio: %.2fx (goal: within 1.50x)\n", choiceUs / decodingUs);
    return 0;
}
