// Fuzzing the command line (ReadCommandLine): the input is the argument
// list, split at line ends. Start-up errors end in FATAL, which would end
// the process; the harness's services throw instead when FATAL begins, so
// each input ends by returning or by a clean fatal error, never by a crash.
#include <cstring>
#include <string>
#include <vector>

#include "app/glymorph.h"
#include "app/program_services.h"
#include "app/program_state.h"
#include "fuzz/fuzz_support.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"

namespace {

struct FatalEnd {};

class ThrowingServices : public GlymorphServices {
 public:
  void Ending(const char*) override { throw FatalEnd{}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  fuzz::StartMachine();
  static ThrowingServices services;
  InstallProgramServices(&services);
  // argv[0], then one argument a line; the arguments are written to, as
  // the program's own are.
  std::vector<std::string> args{"glymorph"};
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= text.size() && args.size() < 64) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    args.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::vector<char>> storage;
  std::vector<char*> argv;
  for (const std::string& arg : args) {
    storage.emplace_back(arg.begin(), arg.end());
    storage.back().push_back('\0');
  }
  for (std::vector<char>& arg : storage) argv.push_back(arg.data());
  argv.push_back(nullptr);
  try {
    ReadCommandLine(static_cast<int>(args.size()), argv.data());
    FUZZ_CHECK(std::memchr(g_symbols.input_name, '\0', kSetNameSize) != nullptr,
               "the input set's name ends within its field");
    FUZZ_CHECK(std::memchr(g_symbols.output_name, '\0', kSetNameSize) != nullptr,
               "the output set's name ends within its field");
  } catch (const FatalEnd&) {
  }
  ResetProgramState();
  return 0;
}
