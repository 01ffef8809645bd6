/*
 * Funnels the formatting front ends into ReportFatalError, which either throws back to
 * RunRecoverable on the same thread or logs, shows the box and aborts. Messages are built in fixed
 * stack buffers and cut when too long. The hook, box and preparation are atomic pointers that may
 * be null, so each is loaded once into a local before the test and the call. Notices share the log
 * file with fatal reports but return to the caller.
 */
#include "Daxo/Memory/FatalError.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "Daxo/Memory/CrashRecord.h"
#include "Daxo/Memory/FatalBox.h"
#include "Daxo/OS/Folders.h"

namespace Daxo {

std::atomic<bool> useErrorDesktop{false};

namespace {

constexpr const char* kProductName = "Orvane";
constexpr const char* kVersion = "1.9.4";
// In bytes, tested before a line is added: a file of 102399 bytes still takes one more line, one
// of 102400 is emptied first.
constexpr long kLogLimit = 102400;

// Never counted down: the first report to pass the hook keeps the reporter's role until the
// process ends.
std::atomic<int> reporterCounter{0};
std::atomic<FatalReportHook> reportHook{nullptr};
std::atomic<FatalBox> fatalBox{nullptr};
std::atomic<FatalBoxPreparation> fatalBoxPreparation{nullptr};

// Each leading ".." component goes together with its separator.
const char* StripSourcePath(const char* path) {
  while (path[0] == '.' && path[1] == '.') path += 3;
  return path;
}

// Returns what snprintf returns: the full length wanted, which may exceed the buffer, or a
// negative value on failure. Callers must clamp it before using it as an index.
int FormatHead(char* buffer, size_t size, const char* sourcePath, int line, bool openParenthesis) {
  const char* format =
      openParenthesis ? "%s v%s: Error in %s at line %i. (" : "%s v%s: Error in %s at line %i.";
  return std::snprintf(buffer, size, format, kProductName, kVersion, StripSourcePath(sourcePath), line);
}

// Runs on a thread of its own and reads the report from the reporting thread's stack, so that
// thread must join it. The detail, when there is one, replaces the message in the box.
void ShowFatalError(const FatalErrorReport* report) {
  char text[1536];
  std::snprintf(text, sizeof(text), "%s\n\n%s", report->detail ? report->detail : report->message,
                "The error was written to logs/errorlog.txt in the Orvane folder of your data folder "
                "(usually ~/.local/share/Orvane).");
  char caption[128];
  std::snprintf(caption, sizeof(caption), "Error - %s", kProductName);
  if (FatalBox box = fatalBox.load()) box(caption, text);
}

// The report's line on stderr, as the log keeps it.
void WriteLine(const char* message, const char* detail) {
  if (detail)
    std::fprintf(stderr, "%s [%s]\n", message, detail);
  else
    std::fprintf(stderr, "%s\n", message);
  std::fflush(stderr);
}

}  // namespace

void SetFatalReportHook(FatalReportHook hook) {
  reportHook.store(hook);
}

void SetFatalBox(FatalBox box) {
  fatalBox.store(box);
}

void SetFatalBoxPreparation(FatalBoxPreparation prepare) {
  fatalBoxPreparation.store(prepare);
}

void ShowBox(const char* caption, const char* text) {
  if (FatalBox box = fatalBox.load()) box(caption, text);
}

void FatalError(const char* sourcePath, int line) {
  char message[512];
  if (FormatHead(message, sizeof(message), sourcePath, line, false) < 0) message[0] = '\0';
  ReportFatalError(message, nullptr);
}

void FatalErrorFormat(const char* sourcePath, int line, const char* format, ...) {
  char message[1024];
  int head = FormatHead(message, sizeof(message), sourcePath, line, true);
  if (head < 0) {
    message[0] = '\0';
    ReportFatalError(message, nullptr);
  }
  // A head of 1100 characters gives 1023 here, leaving vsnprintf one byte for its terminator.
  // Without the clamp the size below would wrap around to a huge value.
  size_t used = static_cast<size_t>(head) < sizeof(message) ? static_cast<size_t>(head) : sizeof(message) - 1;
  va_list args;
  va_start(args, format);
  int inline_ = std::vsnprintf(message + used, sizeof(message) - used, format, args);
  va_end(args);
  if (inline_ < 0) {
    message[0] = '\0';
    ReportFatalError(message, nullptr);
  }
  // Measured anew because vsnprintf reports the wanted length, not the stored one. With 1023
  // characters stored, the index drops to 1022 and the parenthesis replaces the last character.
  used = std::strlen(message);
  // The closing parenthesis is kept even when a long text filled the buffer.
  if (used + 1 >= sizeof(message)) used = sizeof(message) - 2;
  message[used] = ')';
  message[used + 1] = '\0';
  ReportFatalError(message, nullptr);
}

void FatalErrorDetail(const char* sourcePath, int line, const char* format, ...) {
  char message[512];
  if (FormatHead(message, sizeof(message), sourcePath, line, false) < 0) {
    message[0] = '\0';
    ReportFatalError(message, nullptr);
  }
  char detail[1024];
  va_list args;
  va_start(args, format);
  int result = std::vsnprintf(detail, sizeof(detail), format, args);
  va_end(args);
  // When the detail cannot be formatted, the report still goes out with its message alone.
  ReportFatalError(message, result < 0 ? nullptr : detail);
}

namespace {

// How deep this thread runs inside RunRecoverable.
thread_local int recoverDepth = 0;

// What a fatal report inside RunRecoverable throws.
struct RecoveredFatal {
  std::string text;
};

}  // namespace

// The depth is a counter so that calls can nest: a report ends just the innermost body. Each way
// out must lower it, or later reports on this thread would throw with nobody to catch them. Other
// exceptions pass through unchanged.
bool RunRecoverable(void (*body)(void* context), void* context, std::string* report) {
  ++recoverDepth;
  try {
    body(context);
  } catch (const RecoveredFatal& fatal) {
    --recoverDepth;
    if (report != nullptr) *report = fatal.text;
    return false;
  } catch (...) {
    --recoverDepth;
    throw;
  }
  --recoverDepth;
  return true;
}

void ReportFatalError(const char* message, const char* detail) {
  // Comes before the hook and the counter, so a recovered report neither reaches the hook nor
  // takes the reporter's role. A hook that throws leaves before the counter too.
  if (recoverDepth > 0)
    throw RecoveredFatal{detail != nullptr ? std::string(message) + " [" + detail + "]" : message};
  if (FatalReportHook hook = reportHook.load()) hook(message, detail);

  // Only the first failing thread reports; any later one waits for the process to end.
  if (reporterCounter.fetch_add(1) + 1 > 1) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  // Log and stderr come before the box, so the report is already recorded while the user has yet
  // to answer.
  LogError(message, detail);
  WriteLine(message, detail);

  if (FatalBoxPreparation prepare = fatalBoxPreparation.load()) prepare();
  FatalErrorReport report{message, detail};
  std::thread box(ShowFatalError, &report);
  box.join();
  std::abort();
}

namespace {

// logs/ in the user data folder, made when missing; false when it cannot be.
bool LogsFolder(std::string& folder) {
  // The folders are made one level at a time, parent first.
  std::string savedGames;
  if (!Daxo::Folders::GetSavedGamesDirectory(savedGames)) return false;
  folder = savedGames + "/" + kProductName;
  if (!Daxo::Folders::CreateFolder(folder)) return false;
  folder += "/logs";
  return Daxo::Folders::CreateFolder(folder);
}

// One line at the end of errorlog.txt, which starts afresh once it has grown past its limit.
bool AppendLogLine(const std::string& folder, const char* message, const char* detail) {
  std::string logPath = folder + "/errorlog.txt";
  FILE* file = std::fopen(logPath.c_str(), "ab");
  if (!file) return false;
  if (std::fseek(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    return false;
  }
  // The seek above is needed because the initial position of a stream opened for appending is up
  // to the C library. Reopening with "wb" empties the file.
  if (std::ftell(file) >= kLogLimit) {
    std::fclose(file);
    file = std::fopen(logPath.c_str(), "wb");
    if (!file) return false;
  }
  if (detail)
    std::fprintf(file, "%s [%s]\n", message, detail);
  else
    std::fprintf(file, "%s\n", message);
  std::fclose(file);
  return true;
}

}  // namespace

void LogError(const char* message, const char* detail) {
  std::string folder;
  // The crash record is written only once the log line is in, so a failure there skips both.
  if (!LogsFolder(folder) || !AppendLogLine(folder, message, detail)) return;
  WriteCrashRecord((folder + "/stackdump.dmp").c_str());
}

void LogErrorLine(const char* line) {
  std::string folder;
  if (LogsFolder(folder)) AppendLogLine(folder, line, nullptr);
}

void LogNotice(const char* text) {
  // A notice longer than 511 characters with its prefix is cut.
  char line[512];
  std::snprintf(line, sizeof(line), "%s v%s: %s", kProductName, kVersion, text);
  LogErrorLine(line);
  WriteLine(line, nullptr);
}

}  // namespace Daxo
