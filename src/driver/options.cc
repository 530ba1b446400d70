// Option parsing.
#include "driver/options.h"

#include <cctype>
#include <cstdio>

#include "annotate/run_state.h"
#include "exchange/values.h"

// A colour number: the value's last digit, where 0 and negative remainders
// would name no colour and give 1.
static int ColourOf(int value) {
  int c = value % 10;
  return c <= 0 ? 1 : c;
}

void opt(RunState& rs, const char* arg) {
  int letter = arg[0] != '\0' ? tolower((unsigned char)arg[1]) : '\0';
  const char* value = letter != '\0' ? arg + 2 : arg + 1;
  bool has_value = *value != '\0';
  switch (letter) {
    case 'a':
      if (has_value) rs.wLC1 = ColourOf(DecimalPrefix(value));
      break;
    case 'b':
      if (has_value) rs.wLC2 = ColourOf(DecimalPrefix(value));
      break;
    case 'c':
      // The text kind keeps 0 and a negative remainder: they reach the
      // output as they are.
      if (has_value) rs.wCN = DecimalPrefix(value) % 10;
      break;
    case 't':
      rs.isTest = 0;
      if (!has_value) return;  // a bare -t only switches diagnostics off
      if (*value >= '1' && *value <= '3') rs.isTest = *value - '0';
      break;
    case 'e':
    case 'm':
    case 's':
    case 'u':
    case 'w':
      break;
    default:
      fputs("\n illegal Option.\n", stderr);
      break;
  }
  if (rs.isTest >= 3) {
    printf("# --- command line option ---------------\n");
    printf("# --- wLC1=(%d)/(1--9)  wLC2=(%d)/(1--9)  wCN=(%d)/(0--9)\n", rs.wLC1, rs.wLC2, rs.wCN);
  }
}

void ReadOptions(RunState& rs, int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    if (argv[i][0] == '-' || argv[i][0] == '/') opt(rs, argv[i]);
  }
}
