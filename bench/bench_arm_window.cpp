// The armour-set window's costs against a baseline of the same run: creating
// the window (five tables through the temp copy, the first picture) and
// showing every set's picture (temp copy, decode, delete), each against
// decoding the same pictures straight from memory.
#include "bench_support.h"
#include "arm.h"
#include "main.h"
#include "resource_index.h"

#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <cstdio>

namespace {

template <typename Work>
double MedianMs(int runs, Work work) {
    QList<double> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[runs / 2];
}

QList<QByteArray> AllPictureNames(const TForm_Arm& window) {
    QList<QByteArray> names;
    for (const auto& type : window.ArmResNames)
        for (const auto& level : type) names += level;
    return names;
}

void ShowEverySet(TForm_Arm& window) {
    for (int i = 0; i < window.ArmNames.size(); ++i) {
        window.Combo_Arm_type->setCurrentIndex(i);
        window.Combo_Arm_typeSelect();
        for (int j = 0; j < window.ArmNames[i].size(); ++j) {
            // The type's cascade has shown the first band's first set.
            if (j > 0) {
                window.Combo_Arm_Level->setCurrentIndex(j);
                window.Combo_Arm_LevelSelect();
            }
            for (int k = 1; k < window.ArmNames[i][j].size(); ++k) window.ListBox_Arm->setCurrentRow(k);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    MainWindowBench bench(argc, argv);
    TForm_Main& main = bench.window;
    constexpr int kRuns = 15;

    const QByteArray first = *resources::Find("jpg", "ban_lan_25buyue");
    const double decodeOne = MedianMs(kRuns, [&] { QImage::fromData(first, "JPG"); });
    const double create = MedianMs(kRuns, [&] {
        delete Form_Arm;
        Form_Arm = new TForm_Arm(main, &main);
    });

    QList<QByteArray> pictures;
    for (const QByteArray& name : AllPictureNames(*Form_Arm)) pictures.append(*resources::Find("jpg", name));
    const double decodeAll = MedianMs(kRuns, [&] {
        for (const QByteArray& bytes : pictures) QImage::fromData(bytes, "JPG");
    });
    const double showAll = MedianMs(kRuns, [&] { ShowEverySet(*Form_Arm); });

    std::printf("window creation    %8.2f ms   baseline decode of its first picture %6.2f ms   ratio %.1f\n",
                create, decodeOne, create / decodeOne);
    std::printf("all 149 sets shown %8.2f ms   baseline decode of the same pictures %6.2f ms   ratio %.2f\n",
                showAll, decodeAll, showAll / decodeAll);
    return 0;
}
