#pragma once
// Whether a file looks like a whole program for this machine: a script whose
// "#!" line names an existing interpreter, or an ELF executable whose class,
// byte order and machine are those of the running program, whose program
// headers, loadable segments, interpreter name and section header table all
// lie inside the file (so that one cut short is refused), whose segments the
// system can map, whose entry point lies in one of them, and whose
// interpreter, when it names one, is an existing file. A position-independent
// file must name an interpreter or be marked an executable in its dynamic
// section (a static one is), so a shared library is refused. The headers
// cannot tell that a program starts; the updater finds that out by starting
// it. The new-version file carries no signature, so this catches a wrong file
// (an error page, a build for another machine, a cut transfer), not a hostile
// server. Shared by the GUI program and the updater, so it uses nothing but
// the standard library and the system.
#include <cstddef>
#include <string>
#include <string_view>

namespace runnable {

// The longest ELF file header.
constexpr size_t kHeadBytes = 64;

// The first kHeadBytes (or fewer) of the running program's own file
// (/proc/self/exe); empty when it cannot be read.
std::string OwnHead();

// `file` is a whole file's bytes; `own` the beginning of the running program.
bool IsProgramForThisMachine(std::string_view file, std::string_view own);

// The same for the open regular file `fd`, read where it stands (its offset
// stays), so that what is checked is what a copy from it gives.
bool IsProgramFileForThisMachine(int fd, std::string_view own);

}  // namespace runnable
