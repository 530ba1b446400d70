// Command-line reading.
#include "preview/args.h"

#include <cctype>
#include <cstring>

namespace ellfoci {

const char kUsage[] =
    "usage: ellfoci-preview BEFORE.TXT [AFTER.TXT] OUT.svg\n"
    "Draws the exchange file BEFORE.TXT in grey and, when given, the command's output\n"
    "AFTER.TXT over it in colour, as the SVG picture OUT.svg.\n"
    "-h, /h, /? or --help prints this usage.\n";

// The ways of asking for the usage, Unix's and Windows': --help, or "-" or
// "/" and then "h" (either case) or "?".
static bool AsksForUsage(const char* arg) {
  if (strcmp(arg, "--help") == 0) return true;
  return (arg[0] == '-' || arg[0] == '/') && arg[1] != '\0' && strchr("hH?", arg[1]) != nullptr &&
         arg[2] == '\0';
}

static bool EndsInSvg(const char* name) {
  size_t n = strlen(name);
  if (n < 4) return false;
  const char* tail = name + n - 4;
  return tail[0] == '.' && tolower(static_cast<unsigned char>(tail[1])) == 's' &&
         tolower(static_cast<unsigned char>(tail[2])) == 'v' &&
         tolower(static_cast<unsigned char>(tail[3])) == 'g';
}

ArgsUse ReadPreviewArgs(int argc, char** argv, PreviewArgs* args, const char** problem) {
  for (int i = 1; i < argc; i++) {
    if (AsksForUsage(argv[i])) return ArgsUse::kHelp;
    // A name that starts with '-' is refused as an option that does not exist.
    if (argv[i][0] == '-' && argv[i][1] != '\0') {
      *problem = "unknown option";
      return ArgsUse::kBad;
    }
  }
  if (argc < 3 || argc > 4) {
    *problem = "expected two or three file names";
    return ArgsUse::kBad;
  }
  const char* out = argv[argc - 1];
  if (!EndsInSvg(out)) {
    *problem = "the picture's name must end in .svg";
    return ArgsUse::kBad;
  }
  args->before = argv[1];
  args->after = argc == 4 ? argv[2] : nullptr;
  args->out = out;
  return ArgsUse::kRun;
}

}  // namespace ellfoci
