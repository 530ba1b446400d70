// Option parsing.
#include "driver/options.h"

#include <cctype>
#include <cstring>

#include "exchange/values.h"
#include "exchange/writers.h"

namespace ellfoci {

// A colour number: the value's last digit, where 0 and negative remainders
// would name no colour and give 1.
static int ColourOf(int value) {
  int c = value % 10;
  return c <= 0 ? 1 : c;
}

void opt(Settings& settings, const char* arg, TextWriter& report, TextWriter& errors) {
  int letter = arg[0] != '\0' ? tolower((unsigned char)arg[1]) : '\0';
  const char* value = letter != '\0' ? arg + 2 : arg + 1;
  bool has_value = *value != '\0';
  switch (letter) {
    case 'a':
      if (has_value) settings.wLC1 = ColourOf(DecimalPrefix(value));
      break;
    case 'b':
      if (has_value) settings.wLC2 = ColourOf(DecimalPrefix(value));
      break;
    case 'c':
      // The text kind keeps 0 and a negative remainder: they reach the
      // output as they are.
      if (has_value) settings.wCN = DecimalPrefix(value) % 10;
      break;
    case 't':
      settings.isTest = 0;
      if (!has_value) return;  // a bare -t only switches diagnostics off
      if (*value >= '1' && *value <= '3') settings.isTest = *value - '0';
      break;
    case 'e':
    case 'm':
    case 's':
    case 'u':
    case 'w':
      break;
    default:
      Emit(errors, "\n illegal Option.\n");
      break;
  }
  if (settings.isTest >= 3) {
    Emit(report, "# --- command line option ---------------\n");
    Emit(report, "# --- wLC1=(%d)/(1--9)  wLC2=(%d)/(1--9)  wCN=(%d)/(0--9)\n", settings.wLC1,
         settings.wLC2, settings.wCN);
  }
}

Settings ReadOptions(int argc, char** argv, TextWriter& report, TextWriter& errors) {
  Settings settings;
  for (int i = 1; i < argc; i++) {
    if (argv[i][0] == '-' || argv[i][0] == '/') opt(settings, argv[i], report, errors);
  }
  return settings;
}

bool AsksForUsage(int argc, char** argv) {
  static const char* const kForms[] = {"-h", "-H", "/h", "/H", "-?", "/?", "--help"};
  for (int i = 1; i < argc; i++) {
    for (const char* form : kForms) {
      if (strcmp(argv[i], form) == 0) return true;
    }
  }
  return false;
}

}  // namespace ellfoci
