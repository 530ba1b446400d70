// The console's language on Windows, from its output code page.
#include <windows.h>

#include "driver/console.h"

namespace ellfoci {

constexpr UINT kShiftJis = 932;

Language ConsoleLanguage() {
  // A process with a console gets that console's code page, even when its
  // output is redirected; one without (started by a program with no
  // console) gets 0, and then the system's own code page speaks for it.
  UINT page = GetConsoleOutputCP();
  if (page == 0) page = GetACP();
  return page == kShiftJis ? Language::kJapanese : Language::kEnglish;
}

}  // namespace ellfoci
