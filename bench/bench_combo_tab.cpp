// Times the combo tab's choices against a baseline measured in the same run:
// one copy of the largest combo table to the temp folder and the read of its
// section names, which every choice does at least once.
#include "bench_support.h"
#include "content_access.h"
#include "main.h"
#include "folders.h"
#include "profile_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kRounds = 100;
constexpr int kBatches = 9;
constexpr int kKuangdao = 2;

// The median over several batches, so that one slow batch (the file system
// flushing, another process) does not make the figure.
double MicrosecondsPerRound(const std::function<void()>& round) {
    round();  // warm-up
    std::vector<double> batches;
    for (int b = 0; b < kBatches; ++b) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kRounds; ++i) round();
        batches.push_back(timer.nsecsElapsed() / 1000.0 / kRounds);
    }
    std::sort(batches.begin(), batches.end());
    return batches[kBatches / 2];
}

void Report(const char* what, double micros, double baseline) {
    std::printf("%-34s %9.1f us  %6.1fx baseline\n", what, micros, micros / baseline);
}

}  // namespace

int main(int argc, char* argv[]) {
    MainWindowBench bench(argc, argv);
    TForm_Main& window = bench.window;

    const QString path = bench.temp.filePath("baseline.ini");
    const double baseline = MicrosecondsPerRound([&] {
        ExtractResToFile("lianzhao_kuangdao", "ini", path);
        (void)ProfileFile(folders::LocalPath(path)).ReadSections();
    });
    window.Combo_LianZhao_Zhiye->setCurrentIndex(kKuangdao);
    const double classChoice =
        MicrosecondsPerRound([&] { window.Combo_LianZhao_ZhiyeSelect(window.Combo_LianZhao_Zhiye); });
    window.Combo_LianZhao_ZhaoShi->setCurrentIndex(12);
    const double comboChoice =
        MicrosecondsPerRound([&] { window.Combo_LianZhao_ZhaoShiSelect(window.Combo_LianZhao_ZhaoShi); });

    Report("baseline: copy + section names", baseline, baseline);
    Report("class choice (kuangdao, 13 combos)", classChoice, baseline);
    Report("single combo choice (215-byte one)", comboChoice, baseline);
    return 0;
}
