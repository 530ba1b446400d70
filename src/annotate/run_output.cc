// The scan and the records at the end of the output.
#include "annotate/run_output.h"

#include "annotate/attributes.h"
#include "exchange/writers.h"
#include "numeric/fixed_format.h"

namespace ellfoci {

// "h#" is a notice line, in Shift_JIS as the host reads it: the record is
// not an ellipse.
static const char kNotEllipseNotice[] =
    "h# \x91\xC8\x89\x7E\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1 "
    "not ellipse ------------------ \n";
// Shared by the level 1 and level 2 endings. It has no newline of its own; each use adds one.
static const char kEndBanner[] =
    "# ------------------ main() Brindol1 end file closing ------------------ ";

// The scan has to come first: the notice, the counters and the restore block all read what it left
// in run.scan.
Scan WriteRunOutput(const ScanContext& context, TextReader& fp, unsigned jd_xmax) {
  const Settings& settings = context.settings;
  TextWriter& fpw = context.fpw;
  TextWriter& report = context.report;
  ScanRun run{context};
  JW_BRINDOL(run, fp, jd_xmax);
  const Scan& scan = run.scan;
  // The flag stays set once raised, so the notice appears once however many plain circles were
  // met.
  if (scan.circle_count.iNoEllipse == 1) Emit(fpw, "%s", kNotEllipseNotice);
  if (settings.isTest == 2) {
    Emit(report, "%s\n", kEndBanner);
    Emit(report, "# jd_xmax= %d stepcnt= %d \n", static_cast<int>(jd_xmax), scan.stepcnt);
  }
  // Unlike level 2, these lines go into the output itself, as "#" lines.
  if (settings.isTest == 1) {
    Emit(fpw, "%s\n", kEndBanner);
    Emit(fpw, "#    jd_xmax= %d stepcnt= %d KYlengTotal= %s\n", static_cast<int>(jd_xmax),
         scan.stepcnt, FixedText(scan.KYlengTotal, 8).c_str());
  }
  // Comes last, so that no later record changes the restored attributes again.
  IniZokusei(scan.attributes, fpw);
  return scan;
}

// The streams live only for this call; what they wrote stays in run's strings.
MemoryRun ProcessInMemory(const Settings& settings, const std::string& input, unsigned jd_xmax) {
  MemoryRun run;
  TextReader fp = MemoryReader(input.data(), input.size());
  TextWriter fpw = MemoryWriter(&run.output);
  TextWriter report = MemoryWriter(&run.report);
  run.scan = WriteRunOutput(ScanContext{settings, fpw, report}, fp, jd_xmax);
  return run;
}

}  // namespace ellfoci
