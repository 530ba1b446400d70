// The scan and the records at the end of the output.
#include "annotate/run_output.h"

#include <cstdio>

#include "annotate/attributes.h"
#include "annotate/run_state.h"
#include "annotate/scanner.h"
#include "exchange/text_stream.h"
#include "exchange/writers.h"

// "h#" shows a message on the host's screen, in Shift_JIS as the host reads
// it: the record is not an ellipse.
static const char kNotEllipseNotice[] =
    "h# \x91\xC8\x89\x7E\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1 "
    "not ellipse ------------------ \n";
static const char kEndBanner[] =
    "# ------------------ main() Brindol1 end file closing ------------------ ";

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
