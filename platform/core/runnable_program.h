#pragma once
// Whether a file is a program for this machine: a script that begins with
// "#!", or an ELF executable whose class, byte order and machine are those of
// the running program. The new-version file carries no signature, so this
// catches a wrong file (an error page, a build for another machine), not a
// hostile server. Shared by the GUI program and the updater, so it uses
// nothing but the standard library and the system.
#include <cstddef>
#include <string>
#include <string_view>

namespace runnable {

// The longest ELF file header; what the check needs of a file's beginning.
constexpr size_t kHeadBytes = 64;

// The first kHeadBytes (or fewer) of the running program's own file
// (/proc/self/exe); empty when it cannot be read.
std::string OwnHead();

// Whether `head`, the beginning of a file, is a "#!" script or an ELF
// executable (fixed-address or position-independent) that matches `own`, the
// beginning of the running program.
bool IsProgramForThisMachine(std::string_view head, std::string_view own);

}  // namespace runnable
