#pragma once

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

// The report of an exception that nothing caught: installed as the process's terminate handler,
// it writes documents/"Exception.txt" when terminate comes from an exception, then lets the
// process end (abort). Terminate for any other reason leaves no report.
class MyUncaughtExceptionHandler {
public:
    // Installs the handler for every thread, replacing the one before.
    static void setDefaultHandler();
};

// Writes the report of the exception and the stack it was thrown from (symbolised frames,
// innermost first) atomically to documents/"Exception.txt", replacing an earlier report. A failure
// to write is ignored.
void uncaughtExceptionHandler(const std::exception_ptr& exception, std::vector<std::string> callStackSymbols);

// The application's documents folder.
std::filesystem::path documentsDirectoryPath();
