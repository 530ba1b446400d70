// The file copier.
#include "driver/file_copy.h"

#include <sys/stat.h>

#include <cstdio>

#ifdef _WIN32
// Without GDI: wingdi.h would define TextOut, the name of our output stream.
#define NOGDI
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#endif

#include "exchange/text_stream.h"

// Whether the name `to` leads to the file open as `from`, through a link or
// a second name: opening it for writing would empty the file being copied.
static bool IsOpenFile(FILE* from, const char* to) {
#ifdef _WIN32
  // Windows has no inode numbers in stat; its file index plays that part.
  HANDLE h = CreateFileA(to, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION a, b;
  bool same = GetFileInformationByHandle((HANDLE)_get_osfhandle(_fileno(from)), &a) &&
              GetFileInformationByHandle(h, &b) &&
              a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
              a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
  CloseHandle(h);
  return same;
#else
  struct stat a, b;
  return fstat(fileno(from), &a) == 0 && stat(to, &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
#endif
}

Outcome Tcopy(const char* from, const char* to, unsigned max_lines, unsigned* lines) {
  TextIn in;
  if (!OpenTextIn(in, from)) return Failure(-1, "open", from);
  TextOut out;
  if (IsOpenFile(in.file, to) || !OpenTextOut(out, to)) {
    CloseTextIn(in);
    return Failure(-1, "open", to);
  }
  char line[kChunkMax + 1];
  unsigned count = 0;
  while (max_lines == kAllLines || count < max_lines) {
    size_t len = ReadChunk(in, line);
    if (len == 0) break;
    count++;
    WriteText(out, line, len);
  }
  bool write_ok = CloseTextOut(out);
  bool read_ok = CloseTextIn(in);
  if (!write_ok) return Failure(-1, "write", to);
  if (!read_ok) return Failure(-1, "read", from);
  if (lines != nullptr) *lines = count;
  return Outcome{};
}
