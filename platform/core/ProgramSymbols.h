#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

// The names of the program's own functions, read when asked from the symbol table of the file it
// was started from (/proc/self/exe). The program exports none of them: exporting them all mapped
// 900 KiB of names into every start for the sake of a report that is rarely written, and the
// loader's lookup (dladdr) knows only exported names.
class ProgramSymbols {
public:
    struct Function {
        std::string name;       // as the symbol table spells it (mangled)
        std::size_t offset = 0; // of the address within the function
    };

    // The program's function symbols; none when its file has no symbol table or cannot be read.
    static ProgramSymbols load();

    // The function of the program whose code holds the address; none for an address outside them.
    std::optional<Function> functionAt(const void* address) const;
    bool empty() const { return functions_.empty(); }

private:
    struct Range {
        std::uintptr_t start = 0;
        std::size_t size = 0;
        std::uint32_t name = 0; // into names_
    };
    std::vector<Range> functions_; // by start
    std::string names_;
};

} // namespace core
