// orvane-play: runs the game offscreen with scripted input and writes frames as PNG.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "Platform/ErrorBox.h"
#include "common/LeakSuppressions.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"

// Leaks inside the graphics and windowing stack, which the game does not own.
extern "C" const char* __lsan_default_suppressions() {
  // The leak sanitizer's runtime finds this function by its exact name, hence the C linkage.
  return OrvaneTools::kForeignLeakSuppressions;
}

// Called by the address sanitizer's runtime while it starts, before main, so it must not rely on
// anything set up later. Settings in ASAN_OPTIONS take precedence over these.
extern "C" const char* __asan_default_options() {
  return OrvaneTools::kSanitizerOptions;
}

namespace {

// The frame time and the script lines are filled in from the driver and the script class, so the
// help follows changes there. The two arguments at the end must stay in the order of %u and %s in
// the text.
void PrintHelp(std::FILE* out) {
  std::fprintf(out,
               "usage: orvane-play [OPTIONS]\n"
               "\n"
               "Runs the game (its main window and game object) on SDL's offscreen video driver with\n"
               "software OpenGL, no sound card and a temporary user folder, plays input into it frame by\n"
               "frame and writes chosen frames as PNG. Each frame is %u ms of game time. A fatal error\n"
               "ends it as it ends the game; the temporary user folder then stays, with its error log.\n"
               "\n"
               "The steps are the options --frames, --shot and --script, in the order given:\n"
               "  --frames N       run N frames (as the script line \"wait N\")\n"
               "  --shot FILE      write the last frame drawn as PNG (as \"shot FILE\")\n"
               "  --script FILE    play a script file; \"-\" reads standard input\n"
               "Set-up:\n"
               "  --data PATH      data.pak, a folder holding one, or a resource folder (default: data.pak\n"
               "                   beside orvane-play)\n"
               "  --size WxH       the window's client size (default 1920x1080)\n"
               "  --seed N         the random seed (default 1)\n"
               "  --user DIR       keep the user folders (saves, config.ini) in DIR across runs\n"
               "  --help           this text\n"
               "\n"
               "Script lines:\n%s"
               "\n"
               "Exit status: 0 when every step was done, 1 when one failed, 2 for bad arguments (among\n"
               "them a --data that holds no game data) or script.\n"
               "Example: orvane-play --frames 10 --shot menu.png\n",
               unsigned(OrvaneTools::PlayDriver::kFrameMilliseconds), OrvaneTools::PlayScript::Help());
}

// Returns the exit status for bad arguments, so that main can report and leave in one statement.
int Usage(const std::string& message) {
  std::fprintf(stderr, "orvane-play: %s (see --help)\n", message.c_str());
  return 2;
}

bool ParseSize(const std::string& text, int32_t* width, int32_t* height) {
  unsigned w = 0;
  unsigned h = 0;
  char end = 0;
  // The trailing %c catches leftovers: "1920x1080" fills two items and passes, "1920x1080p" fills
  // three and "1920" only one, so both are refused.
  if (std::sscanf(text.c_str(), "%ux%u%c", &w, &h, &end) != 2) return false;
  // Both sides must be from 16 to 8192. The outputs are written only after this test, so a refused
  // size leaves the caller's values as they were.
  if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
  *width = int32_t(w);
  *height = int32_t(h);
  return true;
}

// Reads the whole input into text, replacing what it held. Binary mode keeps a file's line ends as
// they are. An empty input counts as success with an empty text; only a file that does not open or
// a read error gives false.
bool ReadScript(const std::string& name, std::string* text) {
  std::ifstream file;
  if (name != "-") {
    file.open(name, std::ios::binary);
    if (!file.is_open()) return false;
  }
  std::istream& in = name == "-" ? std::cin : file;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  Platform::ErrorBox::Register();
  OrvaneTools::PlayDriver::Options options;
  OrvaneTools::PlayScript script;
  std::string error;
  // The step options all add to the one script as they are met, which keeps the steps in
  // command-line order. The set-up options only fill in options, so their place among the steps
  // does not matter and the last of a repeated one wins.
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      PrintHelp(stdout);
      return 0;
    }
    // The options that take a value. A new one needs an entry here and a branch below: without the
    // entry it is refused as unknown, and without the branch it falls to the last else and is read
    // as a seed.
    static const char* const kTakeValue[] = {"--frames", "--shot", "--script", "--data",
                                             "--size",   "--seed", "--user"};
    bool known = false;
    for (const char* name : kTakeValue) known = known || option == name;
    if (!known) return Usage("unknown argument \"" + option + "\"");
    // Keeps the step to the next argument below within argv.
    if (i + 1 >= argc) return Usage(option + " needs a value");
    const std::string value = argv[++i];
    if (option == "--frames") {
      if (!script.ParseLine("wait " + value, option, &error)) return Usage(error);
    } else if (option == "--shot") {
      if (!script.ParseLine("shot " + value, option, &error)) return Usage(error);
    } else if (option == "--script") {
      std::string text;
      if (!ReadScript(value, &text)) return Usage("cannot read the script \"" + value + "\"");
      if (!script.Parse(text, value, &error)) return Usage(error);
    } else if (option == "--data") {
      options.data = value;
    } else if (option == "--user") {
      options.user = value;
    } else if (option == "--size") {
      if (!ParseSize(value, &options.width, &options.height))
        return Usage("--size takes WxH, e.g. 1920x1080");
    } else {
      char* end = nullptr;
      const unsigned long seed = std::strtoul(value.c_str(), &end, 10);
      // An empty value needs its own test, because strtoul then stops at the terminator just as
      // after a good number. "12x" stops at the x and is refused. The upper bound keeps the cast
      // to 32 bits from dropping digits where long is wider.
      if (value.empty() || *end != 0 || seed > 0xFFFFFFFFul) return Usage("--seed takes a whole number");
      options.seed = uint32_t(seed);
    }
  }
  // Tested after the loop, since set-up options alone give the driver nothing to play.
  if (script.steps.empty()) return Usage("nothing to do: give --frames, --shot or --script");
  // Data the game cannot start on is a bad argument, said in one line before the game starts.
  const std::string data = OrvaneTools::PlayDriver::ResolveData(options.data, &error);
  // An empty path means that ResolveData failed; the second check is then skipped, and the message
  // shown is the one ResolveData left.
  if (data.empty() || !OrvaneTools::PlayDriver::HoldsGameData(data, &error)) return Usage(error);

  try {
    // Made inside the try block, so that an exception from construction, start, play or closing is
    // reported and ends with status 1.
    OrvaneTools::PlayDriver driver(options);
    driver.Start();
    // A failed step leaves its reason in error and skips Close; the driver is then cleaned up by
    // its destructor alone.
    if (!driver.Run(script, &error)) {
      std::fprintf(stderr, "orvane-play: %s\n", error.c_str());
      return 1;
    }
    driver.Close();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvane-play: %s\n", e.what());
    return 1;
  }
  return 0;
}
