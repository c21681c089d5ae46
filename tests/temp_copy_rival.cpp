// A second instance's hand on the temp copies, for test_disk_faults: under
// the lock that every instance takes, it rewrites each named copy in the
// folder with bytes that are neither a table of the program nor a picture,
// then removes them all, over and over until it is killed. It says "ready"
// once it has been round once.
//     temp_copy_rival <folder ending in "/"> <copy name>...
#include "content_access.h"
#include "file_write.h"

#include <QFile>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const QString folder = QFile::decodeName(argv[1]);
    QStringList names;
    for (int i = 2; i < argc; ++i) names << QFile::decodeName(argv[i]);
    const QByteArray rivalBytes = "[rival]\r\nrival=1\r\n";
    for (bool first = true;; first = false) {
        {
            const TempCopyLock lock(folder);
            for (const QString& name : names) WriteNewFileBytes(folder + name, rivalBytes);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        {
            const TempCopyLock lock(folder);
            for (const QString& name : names) QFile::remove(folder + name);
        }
        if (first) {
            std::puts("ready");
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
