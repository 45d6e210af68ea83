#include "platform/core/DynamicLibrary.h"

#include <dlfcn.h>

namespace core {

std::optional<DynamicLibrary> DynamicLibrary::open(const char* soname) {
    // Bound at once, so that a missing symbol shows here rather than at a call; kept to itself, so
    // that its names never stand in for another library's.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return std::nullopt;
    return DynamicLibrary(handle);
}

void* DynamicLibrary::address(const char* name) const {
    return dlsym(handle_, name);
}

} // namespace core
