// Option parsing, the options' table and the usage text.
#include "driver/options.h"

#include <cctype>
#include <cstring>

#include "exchange/values.h"
#include "exchange/writers.h"

namespace ellfoci {

// The Japanese texts are Shift_JIS bytes, what a console on code page 932
// shows; each stands under its text as it reads.
const OptionRow kOptions[] = {
    {'a', &Settings::wLC1, ValueRule::kColour, "wLC1",
     "colour and pen of the focus marks: last digit of n, 1 to 9",
     // 焦点マークと点 P の線色とペン。n の末尾 1 桁、1 から 9
     "\x8F\xC5\x93\x5F\x83\x7D\x81\x5B\x83\x4E\x82\xC6\x93\x5F P \x82\xCC\x90\xFC\x90\x46\x82\xC6"
     "\x83\x79\x83\x93\x81\x42n \x82\xCC\x96\x96\x94\xF6 1 \x8C\x85\x81\x41"
     "1 \x82\xA9\x82\xE7 9"},
    {'b', &Settings::wLC2, ValueRule::kColour, "wLC2",
     "colour of the focal radii: last digit of n, 1 to 9",
     // 焦半径の線色。n の末尾 1 桁、1 から 9
     "\x8F\xC5\x94\xBC\x8C\x61\x82\xCC\x90\xFC\x90\x46\x81\x42n \x82\xCC\x96\x96\x94\xF6 1 "
     "\x8C\x85\x81\x41"
     "1 \x82\xA9\x82\xE7 9"},
    {'c', &Settings::wCN, ValueRule::kTextKind, "wCN",
     "text kind of the labels: last digit of n, with its sign",
     // L1、L2 などの文字の文字種。n の末尾 1 桁、符号付き
     "L1\x81\x41L2 \x82\xC8\x82\xC7\x82\xCC\x95\xB6\x8E\x9A\x82\xCC\x95\xB6\x8E\x9A\x8E\xED\x81"
     "\x42n \x82\xCC\x96\x96\x94\xF6 1 \x8C\x85\x81\x41\x95\x84\x8D\x86\x95\x74\x82\xAB"},
    {'p', &Settings::eccentric_angle, ValueRule::kDegrees, nullptr,
     "eccentric angle of P on the ellipse, in whole degrees",
     // 楕円上の点 P の離心角（度）。整数で指定
     "\x91\xC8\x89\x7E\x8F\xE3\x82\xCC\x93\x5F P \x82\xCC\x97\xA3\x90\x53\x8A\x70\x81\x69\x93\x78"
     "\x81\x6A\x81\x42\x90\xAE\x90\x94\x82\xC5\x8E\x77\x92\xE8"},
    {'t', &Settings::isTest, ValueRule::kLevel, nullptr,
     "diagnostics: 1, 2 or 3 keep JWC_TEMP.TXT and leave the output\n"
     "          in JWC_TEMP.$$$; 0 replaces JWC_TEMP.TXT",
     // 診断レベル。1、2、3 では JWC_TEMP.TXT を変えずに出力を
     //           JWC_TEMP.$$$ に残し、0 では JWC_TEMP.TXT を置き換えます
     "\x90\x66\x92\x66\x83\x8C\x83\x78\x83\x8B\x81\x42"
     "1\x81\x41"
     "2\x81\x41"
     "3 \x82\xC5\x82\xCD JWC_TEMP.TXT \x82\xF0\x95\xCF\x82\xA6\x82\xB8\x82\xC9\x8F\x6F\x97\xCD"
     "\x82\xF0\n          JWC_TEMP.$$$ \x82\xC9\x8E\x63\x82\xB5\x81\x41"
     "0 \x82\xC5\x82\xCD JWC_TEMP.TXT \x82\xF0\x92\x75\x82\xAB\x8A\xB7\x82\xA6\x82\xDC\x82\xB7"},
    {'e', nullptr, ValueRule::kIgnored, nullptr, nullptr, nullptr},
    {'m', nullptr, ValueRule::kIgnored, nullptr, nullptr, nullptr},
    {'s', nullptr, ValueRule::kIgnored, nullptr, nullptr, nullptr},
    {'u', nullptr, ValueRule::kIgnored, nullptr, nullptr, nullptr},
    {'w', nullptr, ValueRule::kIgnored, nullptr, nullptr, nullptr},
};
const int kOptionCount = sizeof(kOptions) / sizeof(kOptions[0]);

const char kVersion[] = ELLFOCI_VERSION;

// The arguments that ask for the usage, exactly as they must be written.
static const char* const kUsageForms[] = {"-h", "-H", "/h", "/H", "-?", "/?", "--help"};

// The usage's fixed texts, in each language.
struct UsageWords {
  const char* head;   // what the command does, before "usage:"
  const char* usage;  // "usage:"
  const char* before_default;
  const char* after_default;
  const char* ignored;  // what the accepted letters do
  const char* forms;    // what the usage forms do
  const char* tail;     // where to read more
};

static const UsageWords kEnglish = {
    ": marks the two foci of every ellipse in the CAD exchange file\n"
    "JWC_TEMP.TXT in the current folder, and writes the result back into it.\n\n",
    "usage:",
    " (",
    ")",
    "accepted, no effect",
    "this text; no file is read or written",
    "Options start with - or /. README-en.txt and README-ja.txt beside\n"
    "ellfoci.exe tell more.\n",
};

static const UsageWords kJapanese = {
    // : カレントフォルダの CAD 交換ファイル JWC_TEMP.TXT にある
    // 楕円ごとに焦点などを作図し、JWC_TEMP.TXT の内容を置き換えます。
    ": \x83\x4A\x83\x8C\x83\x93\x83\x67\x83\x74\x83\x48\x83\x8B\x83\x5F\x82\xCC CAD \x8C\xF0"
    "\x8A\xB7\x83\x74\x83\x40\x83\x43\x83\x8B JWC_TEMP.TXT \x82\xC9\x82\xA0\x82\xE9\n\x91\xC8"
    "\x89\x7E\x82\xB2\x82\xC6\x82\xC9\x8F\xC5\x93\x5F\x82\xC8\x82\xC7\x82\xF0\x8D\xEC\x90\x7D"
    "\x82\xB5\x81\x41JWC_TEMP.TXT \x82\xCC\x93\xE0\x97\x65\x82\xF0\x92\x75\x82\xAB\x8A\xB7"
    "\x82\xA6\x82\xDC\x82\xB7\x81\x42\n\n",
    // 使い方:
    "\x8E\x67\x82\xA2\x95\xFB:",
    // （既定値
    "\x81\x69\x8A\xF9\x92\xE8\x92\x6C ",
    // ）
    "\x81\x6A",
    // 指定できますが、動作には影響しません
    "\x8E\x77\x92\xE8\x82\xC5\x82\xAB\x82\xDC\x82\xB7\x82\xAA\x81\x41\x93\xAE\x8D\xEC\x82\xC9\x82"
    "\xCD\x89\x65\x8B\xBF\x82\xB5\x82\xDC\x82\xB9\x82\xF1",
    // この説明を表示し、ファイルの読み書きはしません
    "\x82\xB1\x82\xCC\x90\xE0\x96\xBE\x82\xF0\x95\x5C\x8E\xA6\x82\xB5\x81\x41\x83\x74\x83\x40"
    "\x83\x43\x83\x8B\x82\xCC\x93\xC7\x82\xDD\x8F\x91\x82\xAB\x82\xCD\x82\xB5\x82\xDC\x82\xB9"
    "\x82\xF1",
    // オプションは - か / で始めます。詳しくは、ellfoci.exe と同じフォルダにある
    // README-ja.txt をご覧ください。
    "\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93\x82\xCD - \x82\xA9 / \x82\xC5\x8E\x6E\x82\xDF\x82"
    "\xDC\x82\xB7\x81\x42\x8F\xDA\x82\xB5\x82\xAD\x82\xCD\x81\x41"
    "ellfoci.exe \x82\xC6\x93\xAF\x82\xB6\x83\x74\x83\x48\x83\x8B\x83\x5F\x82\xC9\x82\xA0\x82\xE9"
    "\nREADME-ja.txt \x82\xF0\x82\xB2\x97\x97\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42\n",
};

std::string UsageText(Language language) {
  const bool japanese = language == Language::kJapanese;
  const UsageWords& words = japanese ? kJapanese : kEnglish;
  const Settings defaults;
  std::string text = std::string("ellfoci ") + kVersion + words.head + words.usage + " ellfoci";
  std::string lines, ignored;
  for (const OptionRow& row : kOptions) {
    std::string letter(1, row.letter);
    if (row.rule == ValueRule::kIgnored) {
      ignored += " -" + letter;
      continue;
    }
    text += " [-" + letter + "<n>]";
    lines += "  -" + letter + "<n>   " + (japanese ? row.japanese : row.english) +
             words.before_default + std::to_string(defaults.*row.field) + words.after_default +
             "\n";
  }
  std::string forms;
  for (const char* form : kUsageForms) forms += std::string(" ") + form;
  return text + "\n" + lines + " " + ignored + "   " + words.ignored + "\n " + forms + "   " +
         words.forms + "\n" + words.tail;
}

// A colour number: the value's last digit, where 0 and negative remainders
// would name no colour and give 1.
static int ColourOf(int value) {
  int c = value % 10;
  return c <= 0 ? 1 : c;
}

static const OptionRow* RowOf(int letter) {
  for (const OptionRow& row : kOptions) {
    if (row.letter == letter) return &row;
  }
  return nullptr;
}

// The setting's new value from the value text, or its old one where the
// rule leaves it.
static int ValueOf(ValueRule rule, const char* value, int old) {
  bool has_value = *value != '\0';
  switch (rule) {
    case ValueRule::kColour:
      return has_value ? ColourOf(DecimalPrefix(value)) : old;
    case ValueRule::kTextKind:
      // The text kind keeps 0 and a negative remainder: they reach the
      // output as they are.
      return has_value ? DecimalPrefix(value) % 10 : old;
    case ValueRule::kDegrees:
      return has_value ? DecimalPrefix(value) : old;
    case ValueRule::kLevel:
      return *value >= '1' && *value <= '3' ? *value - '0' : 0;
    case ValueRule::kIgnored:
      break;
  }
  return old;
}

static void EchoSettings(const Settings& settings, TextWriter& report) {
  std::string fields;
  for (const OptionRow& row : kOptions) {
    if (row.echo == nullptr) continue;
    if (!fields.empty()) fields += "  ";
    // The range shown is the one the rule gives.
    const char* range = row.rule == ValueRule::kColour ? "1--9" : "0--9";
    fields +=
        std::string(row.echo) + "=(" + std::to_string(settings.*row.field) + ")/(" + range + ")";
  }
  Emit(report, "# --- command line option ---------------\n");
  Emit(report, "# --- %s\n", fields.c_str());
}

void opt(Settings& settings, const char* arg, const Console& console) {
  int letter = arg[0] != '\0' ? tolower(static_cast<unsigned char>(arg[1])) : '\0';
  const OptionRow* row = letter != '\0' ? RowOf(letter) : nullptr;
  if (row == nullptr) {
    Emit(console.err, "\n illegal Option.\n");
  } else if (row->field != nullptr) {
    settings.*row->field = ValueOf(row->rule, arg + 2, settings.*row->field);
  }
  if (settings.isTest >= 3) EchoSettings(settings, console.out);
}

Settings ReadOptions(int argc, char** argv, const Console& console) {
  Settings settings;
  for (int i = 1; i < argc; i++) {
    if (argv[i][0] == '-' || argv[i][0] == '/') opt(settings, argv[i], console);
  }
  return settings;
}

bool AsksForUsage(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    for (const char* form : kUsageForms) {
      if (strcmp(argv[i], form) == 0) return true;
    }
  }
  return false;
}

}  // namespace ellfoci
