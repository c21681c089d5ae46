#pragma once
// Builders of ELF files for the whole-program check and the updater's tests:
// small programs for this machine, and the files of its shared libraries.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include "runnable_program.h"

// The interpreter the running program names.
inline std::string OwnInterpreter() {
    std::string name;
    dl_iterate_phdr([](dl_phdr_info* info, size_t, void* out) {
        for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
            if (info->dlpi_phdr[i].p_type == PT_INTERP)
                *static_cast<std::string*>(out) = reinterpret_cast<const char*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
        return 1;  // the running program comes first
    }, &name);
    return name;
}

// A small ELF program for this machine, `bytes` long, that passes the
// whole-program check: the running program's file header made `type`, one
// loadable segment over the whole file holding the entry point, an interpreter
// segment (the running program's interpreter) when asked, no section headers,
// and a pattern after the headers. `change` may alter the header and the two
// program headers before they are written.
struct SmallElfParts {
    ElfW(Ehdr) header;
    ElfW(Phdr) load;
    ElfW(Phdr) interpreter;
};

template <typename Change>
QByteArray SmallElf(qsizetype bytes, Change change, bool withInterpreter = false) {
    const std::string interpreterName = OwnInterpreter();
    const qsizetype interpreterBytes = qsizetype(interpreterName.size() + 1);
    QByteArray file(bytes, '\0');
    for (qsizetype i = 0; i < bytes; ++i) file[i] = char(i * 7 + 3);
    SmallElfParts parts{};
    const std::string own = runnable::OwnHead();
    std::memcpy(&parts.header, own.data(), std::min(own.size(), sizeof parts.header));
    parts.header.e_type = ET_EXEC;
    parts.header.e_entry = ElfW(Addr)(bytes / 2);
    parts.header.e_phoff = sizeof parts.header;
    parts.header.e_phentsize = sizeof(ElfW(Phdr));
    parts.header.e_phnum = withInterpreter ? 2 : 1;
    parts.header.e_shoff = 0;
    parts.header.e_shnum = 0;
    parts.header.e_shstrndx = 0;
    parts.load.p_type = PT_LOAD;
    parts.load.p_flags = PF_R | PF_X;
    parts.load.p_filesz = parts.load.p_memsz = ElfW(Xword)(bytes);
    parts.load.p_align = 0x1000;
    const size_t interpreterAt = sizeof parts.header + 2 * sizeof(ElfW(Phdr));
    parts.interpreter.p_type = PT_INTERP;
    parts.interpreter.p_flags = PF_R;
    parts.interpreter.p_offset = interpreterAt;
    parts.interpreter.p_filesz = parts.interpreter.p_memsz = ElfW(Xword)(interpreterBytes);
    change(parts);
    std::memcpy(file.data(), &parts.header, sizeof parts.header);
    std::memcpy(file.data() + sizeof parts.header, &parts.load, sizeof parts.load);
    if (withInterpreter) {
        std::memcpy(file.data() + sizeof parts.header + sizeof parts.load, &parts.interpreter, sizeof parts.interpreter);
        std::memcpy(file.data() + interpreterAt, interpreterName.c_str(), size_t(interpreterBytes));
    }
    return file;
}

inline QByteArray SmallElf(qsizetype bytes) {
    return SmallElf(bytes, [](SmallElfParts&) {});
}

// The file of a shared library of this machine, loaded for the question;
// empty when there is none.
inline QString LoadedLibraryPath(const char* name) {
    void* handle = dlopen(name, RTLD_NOW);
    link_map* map = nullptr;
    const bool found = handle && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map;
    const QString path = found ? QFile::decodeName(map->l_name) : QString();
    if (handle) dlclose(handle);
    return path;
}
