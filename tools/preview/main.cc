// ellfoci-preview: draws an exchange file, and the command's output over it,
// as an SVG picture.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "exchange/file_streams.h"
#include "exchange/text_stream.h"
#include "files/file_system.h"
#include "preview/args.h"
#include "preview/preview.h"
#include "preview/records.h"

namespace ellfoci {

// Reads the named exchange file; false, reported, when it cannot be read.
static bool ReadExchangeFile(const char* name, Drawing& drawing) {
  TextReader in;
  FileError why;
  if (!OpenFile(*SystemFileSystem(), name, in, nullptr, &why)) {
    fprintf(stderr, "ellfoci-preview: cannot open %s: %s\n", name,
            why.text.empty() ? "not a file" : why.text.c_str());
    return false;
  }
  ReadDrawing(in, drawing);
  if (!Close(in)) {
    std::string reason = Why(in).text;
    fprintf(stderr, "ellfoci-preview: cannot read %s: %s\n", name,
            reason.empty() ? "a read failed" : reason.c_str());
    return false;
  }
  if (drawing.malformed > 0) {
    fprintf(stderr, "ellfoci-preview: %s: skipped %d malformed record%s, the first on line %u\n",
            name, drawing.malformed, drawing.malformed == 1 ? "" : "s", drawing.first_malformed);
  }
  return true;
}

// Writes the picture in binary mode, so that both builds write the same
// bytes; a picture that is not written whole is removed.
static bool WritePicture(const char* name, const std::string& svg) {
  errno = 0;
  FILE* f = fopen(name, "wb");
  if (f == nullptr) {
    fprintf(stderr, "ellfoci-preview: cannot create %s: %s\n", name,
            errno != 0 ? strerror(errno) : "not a file");
    return false;
  }
  bool ok = fwrite(svg.data(), 1, svg.size(), f) == svg.size();
  if (fflush(f) != 0) ok = false;
  if (fclose(f) != 0) ok = false;
  if (!ok) {
    fprintf(stderr, "ellfoci-preview: cannot write %s\n", name);
    remove(name);
  }
  return ok;
}

static int PreviewMain(int argc, char** argv) {
  PreviewArgs args;
  const char* problem = "";
  switch (ReadPreviewArgs(argc, argv, &args, &problem)) {
    case ArgsUse::kHelp:
      fputs(kUsage, stdout);
      return 0;
    case ArgsUse::kBad:
      fprintf(stderr, "ellfoci-preview: %s\n%s", problem, kUsage);
      return 2;
    case ArgsUse::kRun:
      break;
  }
  Drawing before;
  Drawing after;
  if (!ReadExchangeFile(args.before, before)) return 1;
  if (args.after != nullptr && !ReadExchangeFile(args.after, after)) return 1;
  std::string svg = PreviewSvg(before, args.after != nullptr ? &after : nullptr);
  return WritePicture(args.out, svg) ? 0 : 1;
}

}  // namespace ellfoci

int main(int argc, char** argv) { return ellfoci::PreviewMain(argc, argv); }
