#include "runnable_program.h"

#include <algorithm>
#include <cerrno>
#include <climits>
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
    if (!IsElf(head) || !IsElf(own) || head.size() < EI_NIDENT || own.size() < EI_NIDENT) return false;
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
    using Dyn = Elf64_Dyn;
};
struct Elf32 {
    using Ehdr = Elf32_Ehdr;
    using Phdr = Elf32_Phdr;
    using Shdr = Elf32_Shdr;
    using Dyn = Elf32_Dyn;
};

// Whether the file an interpreter name gives is there to be run.
bool NamesExistingFile(const std::string& name) {
    struct stat st {};
    return !name.empty() && stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The system reads this much of a file that begins with "#!".
constexpr size_t kScriptLineBytes = 256;

// A "#!" line whose interpreter the system finds: its name, after any
// blanks, ends at a blank or the line's end inside the part the system reads
// (or at the end of a shorter file, which the system pads with zeros), and
// names an existing file. A line ending in CR LF names a file whose name
// ends in CR, which is not there.
bool IsRunnableScript(std::string_view line, bool wholeFile) {
    size_t start = 2;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    const size_t end = line.find_first_of(std::string_view(" \t\n\0", 4), start);
    if (end == std::string_view::npos && !wholeFile) return false;
    return NamesExistingFile(std::string(line.substr(start, end == std::string_view::npos ? end : end - start)));
}

// The interpreter segment as the system takes it: 2 to PATH_MAX bytes, the
// last of them the name's closing zero, naming an existing file.
template <typename Elf>
bool InterpreterRunnable(const typename Elf::Phdr& segment, const FileReader& file) {
    if (segment.p_filesz < 2 || segment.p_filesz > PATH_MAX) return false;
    std::string name(static_cast<size_t>(segment.p_filesz), '\0');
    if (!file.Read(segment.p_offset, name.data(), name.size()) || name.back() != '\0') return false;
    name.resize(std::strlen(name.c_str()));
    return NamesExistingFile(name);
}

// Whether the dynamic section marks the file a position-independent
// executable, as a static one (which names no interpreter) is marked; a
// shared library is not.
template <typename Elf>
bool MarkedExecutable(const typename Elf::Phdr& dynamic, const FileReader& file) {
    using Dyn = typename Elf::Dyn;
    for (uint64_t at = 0; at + sizeof(Dyn) <= dynamic.p_filesz; at += sizeof(Dyn)) {
        Dyn entry{};
        if (!file.Read(dynamic.p_offset + at, &entry, sizeof entry) || entry.d_tag == DT_NULL) return false;
        if (entry.d_tag == DT_FLAGS_1) return (entry.d_un.d_val & DF_1_PIE) != 0;
    }
    return false;
}

// A loadable segment the system can map: no more bytes from the file than
// it takes in memory, and its file offset and address alike modulo the page
// and its own alignment.
template <typename Elf>
bool Mappable(const typename Elf::Phdr& segment) {
    if (segment.p_filesz > segment.p_memsz) return false;
    const uint64_t align = std::max<uint64_t>(segment.p_align, static_cast<uint64_t>(sysconf(_SC_PAGESIZE)));
    return (align & (align - 1)) == 0 && (segment.p_vaddr - segment.p_offset) % align == 0;
}

template <typename Elf>
bool Holds(const typename Elf::Phdr& segment, uint64_t address) {
    return address >= segment.p_vaddr && address - segment.p_vaddr < segment.p_filesz;
}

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
    bool entryLoaded = false;
    bool markedExecutable = false;
    // What the system loads to run the file: each must be there in full, and
    // the entry point inside what is loaded.
    for (const Phdr& segment : segments) {
        if (segment.p_type != PT_LOAD && segment.p_type != PT_INTERP && segment.p_type != PT_DYNAMIC) continue;
        if (!Inside(segment.p_offset, segment.p_filesz, file.size)) return false;
        if (segment.p_type == PT_LOAD) {
            if (!Mappable<Elf>(segment)) return false;
            loads = true;
            entryLoaded = entryLoaded || Holds<Elf>(segment, header.e_entry);
        }
        if (segment.p_type == PT_INTERP) {
            if (!InterpreterRunnable<Elf>(segment, file)) return false;
            interpreter = true;
        }
        if (segment.p_type == PT_DYNAMIC) markedExecutable = MarkedExecutable<Elf>(segment, file);
    }
    if (!loads || !entryLoaded) return false;
    // A shared library is position-independent too, but neither names an
    // interpreter nor is marked an executable, as a static one is.
    if (header.e_type == ET_DYN && !interpreter && !markedExecutable) return false;
    return SectionTableInside<Elf>(header, file);
}

bool IsProgram(const FileReader& file, std::string_view own) {
    std::string head(static_cast<size_t>(std::min<uint64_t>(file.size, kScriptLineBytes)), '\0');
    if (!file.Read(0, head.data(), head.size())) return false;
    if (head.substr(0, 2) == "#!") return IsRunnableScript(head, file.size < kScriptLineBytes);
    head.resize(std::min(head.size(), kHeadBytes));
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
