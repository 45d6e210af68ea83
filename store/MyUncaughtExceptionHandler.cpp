#include "store/MyUncaughtExceptionHandler.h"

#include "platform/core/Paths.h"
#include "platform/core/ProgramSymbols.h"
#include "store/ExceptionReport.h"

#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>

namespace {

constexpr int maximumFrames = 128;

// Set when the handler is installed, so that a failing process has nothing left to work out.
std::filesystem::path& reportPath() {
    static std::filesystem::path path;
    return path;
}

std::string demangled(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// "binary(mangled+0x1f) [0x4011d6]" with the symbol demangled.
std::string readableFrame(const std::string& frame) {
    const auto open = frame.find('(');
    const auto plus = frame.find('+', open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1)
        return frame;
    const std::string symbol = frame.substr(open + 1, plus - open - 1);
    return frame.substr(0, open + 1) + demangled(symbol.c_str()) + frame.substr(plus);
}

// The object file (program or shared library) that holds the code at the address.
const char* objectOf(void* address) {
    Dl_info info{};
    return dladdr(address, &info) != 0 ? info.dli_fname : nullptr;
}

bool sameObject(const char* a, const char* b) {
    return a && b && std::string_view(a) == b;
}

// A frame of the program's own code that the loader could not name ("binary(+0x1f) [0x4011d6]"),
// named from the program's symbol table; any other frame as it stands.
std::string namedFrame(const std::string& frame, const void* address, const core::ProgramSymbols& symbols) {
    const auto open = frame.find("(+");
    const auto close = frame.find(')', open);
    if (open == std::string::npos || close == std::string::npos)
        return frame;
    const auto function = symbols.functionAt(address);
    if (!function)
        return frame;
    std::ostringstream named;
    named << frame.substr(0, open + 1) << function->name << "+0x" << std::hex << function->offset
          << frame.substr(close);
    return named.str();
}

// The stack of the thread that terminates, from the throw on, innermost first. Left out are the
// handler's own frames and the frames outside the program above the throw (the C++ runtime's
// terminate path, the personality routine, the unwinder, the raise), so that the first frame is
// the program's code that threw.
[[gnu::noinline]] std::vector<std::string> stackOfTerminatingThread() {
    void* addresses[maximumFrames];
    const int count = backtrace(addresses, maximumFrames);
    int first = 2; // this function and the terminate handler, when the runtime cannot be told apart
    const char* program = objectOf(reinterpret_cast<void*>(&stackOfTerminatingThread));
    const char* runtime = objectOf(reinterpret_cast<void*>(&std::terminate));
    if (!sameObject(runtime, program)) {
        int frame = 1;
        while (frame < count && !sameObject(objectOf(addresses[frame]), runtime))
            ++frame;
        while (frame < count && !sameObject(objectOf(addresses[frame]), program))
            ++frame;
        if (frame < count)
            first = frame;
    }
    std::vector<std::string> frames;
    if (count <= first)
        return frames;
    // Each is a return address, which can already lie in the next function: one byte back is
    // inside the call.
    for (int i = first; i < count; ++i)
        addresses[i] = static_cast<char*>(addresses[i]) - 1;
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(addresses + first, count - first),
                                                         &std::free);
    const core::ProgramSymbols own = core::ProgramSymbols::load();
    if (symbols)
        for (int i = 0; i < count - first; ++i)
            frames.push_back(readableFrame(namedFrame(symbols.get()[i], addresses[first + i], own)));
    return frames;
}

ExceptionReport reportOf(const std::exception_ptr& exception) {
    ExceptionReport report;
    try {
        std::rethrow_exception(exception);
    } catch (...) {
        // Being handled now, the exception's type is the runtime's current one.
        const std::type_info* type = abi::__cxa_current_exception_type();
        report.name = type ? demangled(type->name()) : "unknown";
        try {
            throw;
        } catch (const std::exception& caught) {
            report.reason = caught.what();
        } catch (...) {
        }
    }
    return report;
}

[[noreturn, gnu::noinline]] void terminateHandler() {
    if (const std::exception_ptr exception = std::current_exception())
        uncaughtExceptionHandler(exception, stackOfTerminatingThread());
    std::abort();
}

} // namespace

std::filesystem::path documentsDirectoryPath() {
    return core::Paths::documents();
}

void MyUncaughtExceptionHandler::setDefaultHandler() {
    reportPath() = documentsDirectoryPath() / "Exception.txt";
    // The first backtrace loads the unwinder; done here rather than in a failing process.
    void* warmUp[1];
    backtrace(warmUp, 1);
    std::set_terminate(terminateHandler);
}

void uncaughtExceptionHandler(const std::exception_ptr& exception,
                              std::vector<std::string> callStackSymbols) {
    try {
        ExceptionReport report = reportOf(exception);
        report.callStackSymbols = std::move(callStackSymbols);
        if (reportPath().empty())
            reportPath() = documentsDirectoryPath() / "Exception.txt";
        core::writeFileAtomically(reportPath(), formatExceptionReport(report));
    } catch (...) {
        // A report that cannot be made is left out; the process is ending anyway.
    }
}
