// The command line of ellfoci-preview.
//
//   ellfoci-preview BEFORE.TXT [AFTER.TXT] OUT.svg
//   ellfoci-preview -h | /h | -? | /? | --help   (h in either case)
// The picture's name must end in ".svg" (in any case): a forgotten picture
// name would otherwise make the last exchange file the picture, and
// overwrite it.
#ifndef ELLFOCI_PREVIEW_ARGS_H_
#define ELLFOCI_PREVIEW_ARGS_H_

namespace ellfoci {

struct PreviewArgs {
  const char* before = nullptr;
  const char* after = nullptr;  // null when not given
  const char* out = nullptr;
};

enum class ArgsUse {
  kRun,   // *args holds the file names
  kHelp,  // the usage was asked for
  kBad,   // *problem tells what is wrong
};

extern const char kUsage[];

// Reads argv[1 .. argc-1].
ArgsUse ReadPreviewArgs(int argc, char** argv, PreviewArgs* args, const char** problem);

}  // namespace ellfoci

#endif  // ELLFOCI_PREVIEW_ARGS_H_
