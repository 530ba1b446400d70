// The order of a run's file operations, its limits and its exit statuses.
#include "driver/run.h"

#include <cstdio>
#include <cstdlib>

#include "driver/exchange_names.h"
#include "driver/file_copy.h"
#include "driver/options.h"
#include "driver/run_state.h"
#include "exchange/attributes.h"
#include "exchange/scanner.h"
#include "exchange/writers.h"

// Notices for the host's screen, in Shift_JIS as the host reads them.
// "he" shows a message: too many elements, and the limit.
static const char kOverLimitNotice[] =
    "he  \x97\x76\x91\x66\x90\x94\x83\x49\x81\x5B\x83\x6F\x81\x5B    MAX=%u\n";
// "h#" shows a message: the record is not an ellipse.
static const char kNotEllipseNotice[] =
    "h# \x91\xC8\x89\x7E\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1 "
    "not ellipse ------------------ \n";
static const char kEndBanner[] =
    "# ------------------ main() Brindol1 end file closing ------------------ ";

void ReadOptions(RunState& rs, int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    if (argv[i][0] == '-' || argv[i][0] == '/') opt(rs, argv[i]);
  }
}

void WriteRunOutput(RunState& rs, unsigned jd_xmax) {
  JW_BRINDOL(rs, jd_xmax, kLineLimit);
  if (rs.iNoEllipse == 1) Emit(rs.fpw, "%s", kNotEllipseNotice);
  if (rs.isTest == 2) {
    printf("%s\n", kEndBanner);
    printf("# jd_xmax= %d stepcnt= %d \n", (int)jd_xmax, rs.stepcnt);
  }
  if (rs.isTest == 1) {
    Emit(rs.fpw, "%s\n", kEndBanner);
    Emit(rs.fpw, "#    jd_xmax= %d stepcnt= %d KYlengTotal= %.8f\n", (int)jd_xmax, rs.stepcnt,
         rs.KYlengTotal);
  }
  IniZokusei(rs);
}

std::string ProcessInMemory(RunState& rs, const std::string& input, unsigned jd_xmax) {
  std::string output;
  OpenTextInMemory(rs.fp, input.data(), input.size());
  OpenTextOutMemory(rs.fpw, &output);
  WriteRunOutput(rs, jd_xmax);
  return output;
}

static void Fail(RunState& rs, const char* what, const char* name) {
  fprintf(stderr, "Cannot %s file: %s \n", what, name);
  if (rs.fpw.file != nullptr) CloseTextOut(rs.fpw);
  exit(1);
}

int RunCommand(RunState& rs, int argc, char** argv) {
  ReadOptions(rs, argc, argv);
  if (rs.isTest == 2) printf("#### debug #### \n");
  NormaliseExchangeName();

  // The counting copy stops one line past the limit: enough to tell an
  // over-long file.
  unsigned jd_xmax = Tcopy(kExchangeFile, kWorkFile, kLineLimit + 1);
  if (!OpenTextOut(rs.fpw, kWorkFile)) Fail(rs, "open", kWorkFile);
  if (jd_xmax > kLineLimit) {
    Emit(rs.fpw, kOverLimitNotice, kLineLimit);
    if (!CloseTextOut(rs.fpw)) Fail(rs, "write", kWorkFile);
    exit(1);
  }
  if (!OpenTextIn(rs.fp, kExchangeFile)) Fail(rs, "open", kExchangeFile);

  WriteRunOutput(rs, jd_xmax);

  bool read_ok = CloseTextIn(rs.fp);
  bool write_ok = CloseTextOut(rs.fpw);
  if (!read_ok) Fail(rs, "read", kExchangeFile);
  if (!write_ok) Fail(rs, "write", kWorkFile);

  if (rs.isTest == 0) {
    // The copy-back takes every line: the output may be longer than the
    // input's limit. On failure it ends the run before the work file is
    // removed, so the output survives.
    Tcopy(kWorkFile, kExchangeFile, kAllLines);
    remove(kWorkFile);
  }
  return 0;
}
