/*
 * Reads the running program's own file through /proc/self/exe, checks that it is a 64-bit ELF,
 * finds its first full symbol table and that table's string section, and keeps the defined, sized
 * function symbols as address ranges shifted by the program's load address and sorted by start.
 * functionAt then finds an address by binary search. The names stay in one string, each range
 * holding its offset into it. Any read or format failure answers an empty set.
 */
#include "platform/core/ProgramSymbols.h"

#include <algorithm>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

namespace core {
namespace {

// Where the program's file is loaded: what its symbols' values are relative to.
std::uintptr_t programLoadBias() {
    std::uintptr_t bias = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            *static_cast<std::uintptr_t*>(found) = info->dlpi_addr;
            return 1; // the program comes first
        },
        &bias);
    return bias;
}

class File {
public:
    File() : fd_(::open("/proc/self/exe", O_RDONLY | O_CLOEXEC)) {}
    ~File() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // The bytes at the offset, all of them or none.
    bool read(void* into, std::size_t size, std::uint64_t offset) const {
        auto* bytes = static_cast<char*>(into);
        while (size > 0) {
            // A short read is continued; end of file or an error answers false.
            const ssize_t got = ::pread(fd_, bytes, size, static_cast<off_t>(offset));
            if (got <= 0)
                return false;
            bytes += got;
            size -= static_cast<std::size_t>(got);
            offset += static_cast<std::uint64_t>(got);
        }
        return true;
    }
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_;
};

} // namespace

ProgramSymbols ProgramSymbols::load() {
    ProgramSymbols symbols;
    const File file;
    Elf64_Ehdr header{};
    if (!file.isOpen() || !file.read(&header, sizeof header, 0) ||
        !std::equal(header.e_ident, header.e_ident + SELFMAG, ELFMAG) ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr))
        return symbols;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    // All section headers are read at once, their entry size having been checked against
    // Elf64_Shdr above.
    if (!file.read(sections.data(), sections.size() * sizeof(Elf64_Shdr), header.e_shoff))
        return symbols;
    const auto table = std::find_if(sections.begin(), sections.end(),
                                    [](const Elf64_Shdr& section) { return section.sh_type == SHT_SYMTAB; });
    if (table == sections.end() || table->sh_link >= sections.size() ||
        table->sh_entsize != sizeof(Elf64_Sym))
        return symbols;
    // The symbol table's link field gives the index of the section holding its names.
    const Elf64_Shdr& strings = sections[table->sh_link];
    std::vector<Elf64_Sym> entries(table->sh_size / sizeof(Elf64_Sym));
    symbols.names_.resize(strings.sh_size);
    if (!file.read(entries.data(), entries.size() * sizeof(Elf64_Sym), table->sh_offset) ||
        !file.read(symbols.names_.data(), symbols.names_.size(), strings.sh_offset) || symbols.names_.empty())
        return {};
    // The last byte is forced to a terminator, so any name offset inside the table yields a
    // terminated string.
    symbols.names_.back() = '\0';
    const std::uintptr_t bias = programLoadBias();
    for (const Elf64_Sym& entry : entries) {
        if (ELF64_ST_TYPE(entry.st_info) == STT_FUNC && entry.st_shndx != SHN_UNDEF && entry.st_size > 0 &&
            entry.st_name < symbols.names_.size())
            symbols.functions_.push_back({bias + entry.st_value, entry.st_size, entry.st_name});
    }
    std::sort(symbols.functions_.begin(), symbols.functions_.end(),
              [](const Range& a, const Range& b) { return a.start < b.start; });
    return symbols;
}

std::optional<ProgramSymbols::Function> ProgramSymbols::functionAt(const void* address) const {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    // upper_bound finds the first range starting after the address; the one before it is the last
    // range that starts at or before it.
    auto after =
        std::upper_bound(functions_.begin(), functions_.end(), at,
                         [](std::uintptr_t value, const Range& range) { return value < range.start; });
    if (after == functions_.begin())
        return std::nullopt;
    const Range& range = *std::prev(after);
    // at is at least range.start here: with start 0x1000 and size 0x40, 0x1010 gives offset 0x10
    // while 0x1040 answers none.
    if (at - range.start >= range.size)
        return std::nullopt;
    return Function{std::string(names_.c_str() + range.name), at - range.start};
}

} // namespace core
