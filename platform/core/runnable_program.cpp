#include "runnable_program.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace runnable {

namespace {

// e_type and e_machine sit at the same offsets in both classes.
constexpr size_t kTypeOffset = 16;
constexpr size_t kMachineOffset = 18;

bool IsElf(std::string_view head) { return head.substr(0, SELFMAG) == std::string_view(ELFMAG, SELFMAG); }

size_t HeaderSize(unsigned char elfClass) {
    if (elfClass == ELFCLASS32) return sizeof(Elf32_Ehdr);
    if (elfClass == ELFCLASS64) return sizeof(Elf64_Ehdr);
    return 0;
}

unsigned Half(std::string_view head, size_t offset) {
    const auto low = static_cast<unsigned char>(head[offset]);
    const auto high = static_cast<unsigned char>(head[offset + 1]);
    return head[EI_DATA] == ELFDATA2LSB ? low | high << 8 : high | low << 8;
}

// A file header of the running program's class, byte order and machine, for
// an executable of either kind.
bool HeaderMatches(std::string_view head, std::string_view own) {
    if (!IsElf(head) || !IsElf(own) || own.size() < EI_NIDENT) return false;
    const size_t size = HeaderSize(static_cast<unsigned char>(head[EI_CLASS]));
    if (size == 0 || head.size() < size || own.size() < size) return false;
    if (head[EI_CLASS] != own[EI_CLASS] || head[EI_DATA] != own[EI_DATA] || head[EI_VERSION] != EV_CURRENT)
        return false;
    const unsigned type = Half(head, kTypeOffset);
    return (type == ET_EXEC || type == ET_DYN) && Half(head, kMachineOffset) == Half(own, kMachineOffset);
}

bool Inside(uint64_t offset, uint64_t length, uint64_t size) { return offset <= size && length <= size - offset; }

// Reads bytes of the file being checked: false when it holds fewer.
struct FileReader {
    uint64_t size;
    bool (*read)(const void* source, uint64_t offset, void* out, size_t length);
    const void* source;

    bool Read(uint64_t offset, void* out, size_t length) const {
        if (!Inside(offset, length, size)) return false;
        return length == 0 || read(source, offset, out, length);
    }
};

struct Elf64 {
    using Ehdr = Elf64_Ehdr;
    using Phdr = Elf64_Phdr;
    using Shdr = Elf64_Shdr;
};
struct Elf32 {
    using Ehdr = Elf32_Ehdr;
    using Phdr = Elf32_Phdr;
    using Shdr = Elf32_Shdr;
};

template <typename Elf>
bool SectionTableInside(const typename Elf::Ehdr& header, const FileReader& file) {
    using Shdr = typename Elf::Shdr;
    if (header.e_shoff == 0) return true;  // stripped of its section headers
    if (header.e_shentsize != sizeof(Shdr)) return false;
    uint64_t count = header.e_shnum;
    if (count == 0) {  // too many for the field: the first entry holds the count
        Shdr first{};
        if (!file.Read(header.e_shoff, &first, sizeof first)) return false;
        count = first.sh_size;
    }
    return count <= file.size / sizeof(Shdr) && Inside(header.e_shoff, count * sizeof(Shdr), file.size);
}

// The header was matched against the running program, so the file has this
// machine's byte order and its structures can be copied as they are.
template <typename Elf>
bool WholeElf(const FileReader& file) {
    using Phdr = typename Elf::Phdr;
    typename Elf::Ehdr header{};
    if (!file.Read(0, &header, sizeof header)) return false;
    if (header.e_phentsize != sizeof(Phdr) || header.e_phnum == 0 || header.e_phnum == PN_XNUM) return false;
    std::vector<Phdr> segments(header.e_phnum);
    if (!file.Read(header.e_phoff, segments.data(), segments.size() * sizeof(Phdr))) return false;
    bool loads = false;
    bool interpreter = false;
    // What the system loads to run the file: each must be there in full.
    for (const Phdr& segment : segments) {
        if (segment.p_type != PT_LOAD && segment.p_type != PT_INTERP) continue;
        if (!Inside(segment.p_offset, segment.p_filesz, file.size)) return false;
        loads = loads || segment.p_type == PT_LOAD;
        interpreter = interpreter || segment.p_type == PT_INTERP;
    }
    // A shared library is position-independent too, but names no interpreter.
    if (!loads || (header.e_type == ET_DYN && !interpreter)) return false;
    return SectionTableInside<Elf>(header, file);
}

bool IsProgram(const FileReader& file, std::string_view own) {
    std::string head(static_cast<size_t>(std::min<uint64_t>(file.size, kHeadBytes)), '\0');
    if (!file.Read(0, head.data(), head.size())) return false;
    if (head.substr(0, 2) == "#!") return true;
    if (!HeaderMatches(head, own)) return false;
    return head[EI_CLASS] == ELFCLASS64 ? WholeElf<Elf64>(file) : WholeElf<Elf32>(file);
}

bool ReadMemory(const void* source, uint64_t offset, void* out, size_t length) {
    std::memcpy(out, static_cast<const char*>(source) + offset, length);
    return true;
}

bool ReadDescriptor(const void* source, uint64_t offset, void* out, size_t length) {
    const int fd = *static_cast<const int*>(source);
    auto* to = static_cast<char*>(out);
    while (length > 0) {
        const ssize_t n = pread(fd, to, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        to += n;
        offset += static_cast<uint64_t>(n);
        length -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string OwnHead() {
    std::string head(kHeadBytes, '\0');
    const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t n = pread(fd, head.data(), head.size(), 0);
    close(fd);
    head.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return head;
}

bool IsProgramForThisMachine(std::string_view file, std::string_view own) {
    return IsProgram(FileReader{file.size(), &ReadMemory, file.data()}, own);
}

bool IsProgramFileForThisMachine(int fd, std::string_view own) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return IsProgram(FileReader{static_cast<uint64_t>(st.st_size), &ReadDescriptor, &fd}, own);
}

}  // namespace runnable
