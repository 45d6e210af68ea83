#pragma once

#include <optional>

namespace core {

// A shared library opened at run time by its run-time name (soname) instead of linked, so that a
// process maps it, and every library it needs, only once something asks for it. Opened once and
// never closed; any thread.
class DynamicLibrary {
public:
    // The library, or none when it cannot be opened.
    static std::optional<DynamicLibrary> open(const char* soname);

    // Points the slot at the library's function of that name; false, and the slot null, when the
    // library has none.
    template <class Function> bool resolve(Function*& slot, const char* name) const {
        slot = reinterpret_cast<Function*>(address(name));
        return slot != nullptr;
    }

private:
    explicit DynamicLibrary(void* handle) : handle_(handle) {}
    void* address(const char* name) const;

    void* handle_;
};

// A table of a library's functions, filled once from the library of that soname: null when the
// library cannot be opened or lacks one of them, so that a caller finds it missing as a whole. The
// table resolves itself with bool resolveFrom(const DynamicLibrary&).
template <class Functions> const Functions* loadFunctions(const char* soname) {
    static const Functions* const loaded = [soname]() -> const Functions* {
        const auto library = DynamicLibrary::open(soname);
        if (!library)
            return nullptr;
        static Functions functions;
        return functions.resolveFrom(*library) ? &functions : nullptr;
    }();
    return loaded;
}

// A table from one list of (prefix, name) pairs, FUNCTIONS(X) calling X for each: with
// FUNCTIONS(QUORVANE_LIBRARY_FUNCTION) a member called name of the type of the function
// prefix##name (the prefix may be empty), and with QUORVANE_LIBRARY_LOADER its load(), the table
// from the library of that soname (null when missing), and its resolveFrom.
#define QUORVANE_LIBRARY_FUNCTION(prefix, name) decltype(&::prefix##name) name = nullptr;
#define QUORVANE_LIBRARY_RESOLVE(prefix, name) complete = library.resolve(name, #prefix #name) && complete;
#define QUORVANE_LIBRARY_LOADER(Table, soname, FUNCTIONS)                                                    \
    static const Table* load() {                                                                             \
        return ::core::loadFunctions<Table>(soname);                                                         \
    }                                                                                                        \
    bool resolveFrom(const ::core::DynamicLibrary& library) {                                                \
        bool complete = true;                                                                                \
        FUNCTIONS(QUORVANE_LIBRARY_RESOLVE)                                                                  \
        return complete;                                                                                     \
    }

} // namespace core
