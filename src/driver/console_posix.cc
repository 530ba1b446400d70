// The console's language on Linux: English, whatever the locale, so that a
// terminal on UTF-8 never shows Shift_JIS bytes.
#include "driver/console.h"

namespace ellfoci {

Language ConsoleLanguage() { return Language::kEnglish; }

}  // namespace ellfoci
