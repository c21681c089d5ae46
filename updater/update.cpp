// The console updater: waits for the main program to end, replaces its
// executable with the new-version file named in the hand-off INI beside
// itself, and starts it. It never writes to its console and always exits
// with 0. It refuses, touching nothing, a hand-off whose FileName is not a
// bare name of a regular file that is a whole program for this machine (the
// updater itself is none), or whose TargetName is not a full path to a
// program file or to nothing, and a hand-off that another updater is already
// carrying out. Where a hand-off it took cannot replace the program, it
// starts the program it kept, as the user was told the program would
// restart; and where the new program does not start, it puts the old one
// back and starts that.
#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>

#include "gbk.h"
#include "hand_off.h"
#include "os.h"
#include "profile_file.h"
#include "runnable_program.h"

namespace {

constexpr int kMaxReplaceAttempts = 11;
// How long a new program is watched after its start.
constexpr int kStartWatchMs = 3000;

bool HasUpdateIni(const std::string& folder) { return os::Exists(folder + handoff::kIniName); }

// A bare file name of the own folder: no folder part, no way up or out.
bool IsBareName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The target is replaced and then run, so it must be a full path, and what
// stands there now must be a program file, or nothing.
bool IsReplaceableTarget(const std::string& target) {
    return !target.empty() && target.front() == '/' && os::IsAbsentOrRunnable(target);
}

// The old program may still be ending: the first attempt is always made, then
// one every 150 ms until the staged copy has moved. Each attempt renames the
// staged copy over the target, which replaces the old program in one step, so
// the target path always holds a whole program. True once it has moved.
bool ReplaceWithRetries(const std::string& staged, const std::string& target) {
    int attempts = 0;
    bool moved = false;
    while (!moved && attempts < kMaxReplaceAttempts) {
        std::rename(staged.c_str(), target.c_str());
        ++attempts;
        os::SleepMs(150);
        moved = !os::Exists(staged);
    }
    return moved;
}

// Stages the new program beside the target and renames it into place: true
// once it has moved. No room for the staged copy, or a target held through
// every attempt, leaves the old program where it is.
bool MoveIntoPlace(const os::Fd& program, const std::string& target) {
    const auto staged = os::StageBeside(program, target);
    if (!staged) return false;
    if (ReplaceWithRetries(*staged, target)) return true;
    unlink(staged->c_str());
    return false;
}

// Starts the program at the target; where it does not start, or ends within
// kStartWatchMs by a signal or as a program that could not be loaded, the
// old program kept at `kept` goes back in its place and is started instead.
// A new program that keeps running, or ends normally, stays.
void StartOrPutBack(const std::string& target, const std::optional<std::string>& kept) {
    const pid_t started = os::Start(target);
    const bool failed = started < 0 || os::FailsWithin(started, kStartWatchMs);
    if (!kept) return;
    if (!failed) unlink(kept->c_str());
    else if (std::rename(kept->c_str(), target.c_str()) == 0) os::Start(target);
}

void RunUpdate() {
    os::SleepMs(1000);
    const std::string folder = os::OwnFolder();
    if (folder.empty() || !HasUpdateIni(folder)) return;

    // Of two updaters started on one hand-off, only the one that takes the
    // lock acts, and it holds the lock until it ends.
    const os::Fd handOff = os::LockExclusive(folder + handoff::kIniName);
    if (!handOff.valid()) return;

    const ProfileFile ini(folder + handoff::kIniName);
    const std::string fileName = gbk::ToUtf8(ini.ReadString(handoff::kSection, handoff::kFileNameKey, ""));
    const std::string target = gbk::ToUtf8(ini.ReadString(handoff::kSection, handoff::kTargetNameKey, ""));
    if (!IsBareName(fileName) || !IsReplaceableTarget(target)) return;

    // Nothing is replaced unless a full copy of the new program already waits
    // beside the target (a missing new-version file ends here). The hand-off
    // INI is no program, and it is never deleted; the updater itself is no
    // new version.
    const std::string newFile = folder + fileName;
    if (os::SameFile(newFile, ini.path()) || os::SameFile(newFile, "/proc/self/exe")) return;
    // Checked and copied through one descriptor: what passed is what is staged.
    const os::Fd program = os::OpenRegular(newFile);
    if (!program.valid() || !runnable::IsProgramFileForThisMachine(program.get(), runnable::OwnHead())) return;

    // The old program is kept beside the target until the new one has shown
    // that it starts. Where it cannot be kept or the new one cannot be moved
    // into place, the old program stays and is started again.
    const bool hadProgram = os::Exists(target);
    const std::optional<std::string> kept = hadProgram ? os::KeepBeside(target) : std::nullopt;
    const bool moved = (kept || !hadProgram) && MoveIntoPlace(program, target);
    if (kept && !moved) unlink(kept->c_str());
    // The new-version file goes once it is in place, unless it is the target
    // itself (the program was started from it).
    if (moved && !os::SameFile(newFile, target)) unlink(newFile.c_str());

    os::SleepMs(100);
    if (moved) StartOrPutBack(target, kept);
    else os::Start(target);
}

}  // namespace

int main() {
    try {
        RunUpdate();
    } catch (...) {
        // Out of memory at most; the updater still ends quietly.
    }
    return 0;
}
