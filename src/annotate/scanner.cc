// Dispatch of exchange records.
#include "annotate/scanner.h"

#include <cstdio>

#include "annotate/run_state.h"
#include "annotate/annotation.h"
#include "annotate/attributes.h"
#include "exchange/text_stream.h"
#include "exchange/values.h"

// Copies a comment or "bz" line. A chunk without its newline (the last line
// of a file that lacks one, or the first 254 characters of a longer line)
// gets one, so that no record written after it is joined to it.
static void CopyLine(RunState& rs, const char* line, size_t len) {
  WriteText(rs.fpw, line, len);
  if (line[len - 1] != '\n') WriteText(rs.fpw, "\n", 1);
}

static void ReadLineRecord(RunState& rs, const char* line, size_t len) {
  double* ends[] = {&rs.ILINEx1, &rs.ILINEy1, &rs.ILINEx2, &rs.ILINEy2};
  ReadReals(FieldsFrom(line, len, 2), ends, 4);
  // Written as "differs" so that a NaN end counts as a line of length.
  if (rs.ILINEx1 != rs.ILINEx2 || rs.ILINEy1 != rs.ILINEy2) rs.stepcnt = 3;
}

static void ReadCircleRecord(RunState& rs, const char* line, size_t len) {
  rs.HP = kNoRatio;
  double* fields[] = {&rs.CX, &rs.CY, &rs.CR, &rs.SK, &rs.EK, &rs.HP, &rs.JK};
  ReadReals(FieldsFrom(line, len, 3), fields, 7);
  QUENDALE(rs);
}

static void ReadGroupScales(RunState& rs, const char* line, size_t len) {
  double* scales[16];
  for (int i = 0; i < 16; i++) scales[i] = &rs.G_SCALE[i];
  // The values start at the fourth character: "hs" and one separator.
  ReadReals(FieldsFrom(line, len, 4), scales, 16);
}

void DispatchRecord(RunState& rs, const char* line, size_t len) {
  char second = len >= 2 ? line[1] : '\0';
  switch (line[0]) {
    case '#':
      CopyLine(rs, line, len);
      break;
    case ' ':
      ReadLineRecord(rs, line, len);
      break;
    case 'b':
      if (second == 'z') CopyLine(rs, line, len);
      break;
    case 'c':
      if (second == 'i') ReadCircleRecord(rs, line, len);
      if (second == 'n') CaptureAttribute(rs, line, len);
      break;
    case 'h':
      if (second == 'q') rs.stepcnt = 1;
      if (second == 'h' && *FieldsFrom(line, len, 4) == '1') rs.stepcnt = 2;
      if (second == 's') ReadGroupScales(rs, line, len);
      break;
    case 'l':
      if (second == 'g') {
        const char* p = FieldsFrom(line, len, 3);
        ReadHex(p, &rs.GROUP);
        CaptureGroup(rs);
      }
      if (second == 'y' || second == 't' || second == 'c') CaptureAttribute(rs, line, len);
      break;
    case 'p':
      if (second == 'n') CaptureAttribute(rs, line, len);
      break;
  }
}

int JW_BRINDOL(RunState& rs, unsigned jd_xmax, unsigned jd_limit) {
  char line[kChunkMax + 1];
  for (unsigned jd_x = 0; jd_x != jd_limit; jd_x++) {
    size_t len = ReadChunk(rs.fp, line);
    if (len == 0) break;
    if (rs.isTest == 3) {
      printf("## ---- JW_BRINDOL()  jwc_temp.txt processing --------\n");
      printf("##  jd_x=%u/%u : jd_x/jd_xmax  jd_limit=%u\n", jd_x, jd_xmax, jd_limit);
      printf("##  buf=(%s)\n", line);
    }
    DispatchRecord(rs, line, len);
  }
  return 0;
}
