#pragma once

#include <atomic>
#include <string>
#include <type_traits>

// The one way the program fails: a report is logged, shown and ends the process.
// Every site names its own source id and line, which the user sees and the log keeps.
namespace Daxo {

struct FatalErrorReport {
  const char* message;  // never null
  const char* detail;   // null when there is none
};

[[noreturn]] void FatalError(const char* sourcePath, int line);
[[noreturn]] void FatalErrorFormat(const char* sourcePath, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
[[noreturn]] void FatalErrorDetail(const char* sourcePath, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
[[noreturn]] void ReportFatalError(const char* message, const char* detail);

// Appends the log line to logs/errorlog.txt in the user data folder and writes the crash record.
void LogError(const char* message, const char* detail);
// Appends one line to logs/errorlog.txt for a failure the program survives: no crash record.
void LogErrorLine(const char* line);

// A line about something the program goes on without (no crash record, no box): logged with the
// product and version in front, and written to stderr.
void LogNotice(const char* text);

// Set while the display runs in exclusive full screen; read by the error box.
extern std::atomic<bool> useErrorDesktop;

// Runs the body; a fatal report that it raises on this thread ends the body instead of the program and
// comes back as false, with the report's text ("message [detail]") in `report` when given. Nothing is
// logged or shown. For outside data the program can go on without (a world an add-on brings); what the
// body built before the report must be thrown away by the caller.
bool RunRecoverable(void (*body)(void* context), void* context, std::string* report);
template <class Body>
bool RunRecoverable(Body&& body, std::string* report) {
  return RunRecoverable([](void* context) { (*static_cast<std::remove_reference_t<Body>*>(context))(); },
                        &body, report);
}

// Tests and fuzz targets install a hook that throws instead of showing the box and aborting.
// A hook that returns lets the real report go on.
using FatalReportHook = void (*)(const char* message, const char* detail);
void SetFatalReportHook(FatalReportHook hook);

}  // namespace Daxo

// Fatal sites pass a literal source id and line; the concatenation refuses anything but a literal.
#define FATAL_ERROR(sourceId, line) ::Daxo::FatalError("" sourceId, (line))
#define FATAL_ERROR_FORMAT(sourceId, line, ...) ::Daxo::FatalErrorFormat("" sourceId, (line), __VA_ARGS__)
#define FATAL_ERROR_DETAIL(sourceId, line, ...) ::Daxo::FatalErrorDetail("" sourceId, (line), __VA_ARGS__)
