// Holds a file open the way another Windows program may hold the exchange
// file: for reading, sharing reading and writing but not deletion, so that
// no one can rename or remove the file while it is held; with "read" as
// its third argument, sharing reading only, so that no one may write it
// either.
//
//   hold_file NAME MILLISECONDS [read-write|read]
//
// Prints "held" on standard output once the file is open, sleeps, closes it
// and exits 0. Exits 2 on wrong arguments and 1 when the file cannot be
// opened, with a message on standard error. Built only for Windows, for the
// reliability checks that run under Wine (held_exchange_file.py).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ellfoci {

namespace {

// The time to hold the file from its text: a whole number of milliseconds
// that Sleep takes; false for anything else.
bool ReadMilliseconds(const char* text, DWORD* ms) {
  if (*text < '0' || *text > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (errno != 0 || *end != '\0' || value >= INFINITE) return false;
  *ms = static_cast<DWORD>(value);
  return true;
}

}  // namespace

}  // namespace ellfoci

int main(int argc, char** argv) {
  DWORD ms = 0;
  const bool only_reading = argc == 4 && std::strcmp(argv[3], "read") == 0;
  if (argc < 3 || argc > 4 || !ellfoci::ReadMilliseconds(argv[2], &ms) ||
      (argc == 4 && !only_reading && std::strcmp(argv[3], "read-write") != 0)) {
    std::fputs("usage: hold_file NAME MILLISECONDS [read-write|read]\n", stderr);
    return 2;
  }
  const DWORD shares = only_reading ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE file = CreateFileA(argv[1], GENERIC_READ, shares, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_file: cannot open %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  std::fputs("held\n", stdout);
  std::fflush(stdout);
  Sleep(ms);
  CloseHandle(file);
  return 0;
}
