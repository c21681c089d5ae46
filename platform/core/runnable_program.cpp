#include "runnable_program.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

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

bool IsProgramForThisMachine(std::string_view head, std::string_view own) {
    if (head.substr(0, 2) == "#!") return true;
    if (!IsElf(head) || !IsElf(own) || own.size() < EI_NIDENT) return false;
    const auto elfClass = static_cast<unsigned char>(head[EI_CLASS]);
    const size_t size = HeaderSize(elfClass);
    if (size == 0 || head.size() < size || own.size() < size) return false;
    if (head[EI_CLASS] != own[EI_CLASS] || head[EI_DATA] != own[EI_DATA] || head[EI_VERSION] != EV_CURRENT)
        return false;
    const unsigned type = Half(head, kTypeOffset);
    return (type == ET_EXEC || type == ET_DYN) && Half(head, kMachineOffset) == Half(own, kMachineOffset);
}

}  // namespace runnable
