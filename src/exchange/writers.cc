// Record formats, byte for byte as the host reads them.
#include "exchange/writers.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

void Emit(TextOut& out, const char* format, ...) {
  char buf[1024];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  if (n < 0) {
    out.error = true;
    return;
  }
  if ((size_t)n < sizeof buf) {
    WriteText(out, buf, (size_t)n);
    return;
  }
  // Only huge reals ("%.12f" of 1e300 has over 300 digits) get here.
  std::string big((size_t)n + 1, '\0');
  va_start(args, format);
  vsnprintf(&big[0], big.size(), format, args);
  va_end(args);
  WriteText(out, big.data(), (size_t)n);
}

void Lcout(TextOut& out, int color) { Emit(out, "lc%d \n", color); }
void Pnout(TextOut& out, int pen) { Emit(out, "pn%d \n", pen); }
void Cnout(TextOut& out, int kind) { Emit(out, "cn%d \n", kind); }

void Ten(TextOut& out, double x, double y) { Emit(out, "pt %.12f %.12f \n", x, y); }

void Sen(TextOut& out, double x1, double y1, double x2, double y2) {
  Emit(out, " %.12f %.12f %.12f %.12f \n", x1, y1, x2, y2);
}

void Kci(TextOut& out, double x, double y, double r) {
  Emit(out, "ci %.12f %.12f %.12f \n", x, y, r);
}

void MojiOutS(TextOut& out, double x, double y, const char* text) {
  Emit(out, "ch %.6f %.6f 3 0 \"%s \n", x, y, text);
}

void MojiOutSD(TextOut& out, double x, double y, double number, const char* text) {
  Emit(out, "ch %.6f %.6f 3 0 \"%s %.2f \n", x, y, text, number);
}

void MojiOutD1(TextOut& out, double x, double y, int n) {
  Emit(out, "ch %.6f %.6f 3 0 \"%d \n", x, y, n);
}

void MojiOutD2(TextOut& out, double x, double y, int n, int m) {
  Emit(out, "ch %.6f %.6f 3 0 \"%d,%d \n", x, y, n, m);
}

void SolidSQ(TextOut& out, double x1, double y1, double x2, double y2, double x3, double y3,
             double x4, double y4, int color) {
  Emit(out, "lc10 #%x \n", (unsigned)color);
  Emit(out, "sl %.12f %.12f %.12f %.12f %.12f %.12f %.12f %.12f \n", x1, y1, x2, y2, x3, y3, x4,
       y4);
}

double LengSen(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1;
  double dy = y2 - y1;
  return sqrt(dx * dx + dy * dy);
}
