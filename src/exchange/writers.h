// Writers of the drawing records the command emits.
//
// Each writer formats one record (SolidSQ two) onto an output stream. The
// host reads these lines by fixed layout: every record ends with one blank
// before its newline, reals are fixed-point with the decimals shown, and a
// text record opens its text with a single double quote and never closes it.
//
// Layer: exchange, the exchange file's format; builds on numeric only.
#ifndef ELLFOCI_EXCHANGE_WRITERS_H_
#define ELLFOCI_EXCHANGE_WRITERS_H_

#include "exchange/text_stream.h"

namespace ellfoci {

// The record writers. The annotation uses Lcout to MojiOutSD; MojiOutD1,
// MojiOutD2, SolidSQ and LengSen have no caller in the command but belong to
// the same set of record formats the host reads, and are kept with them.
void Lcout(TextWriter& out, int color);                                 // "lc%d "
void Pnout(TextWriter& out, int pen);                                   // "pn%d "
void Cnout(TextWriter& out, int kind);                                  // "cn%d "
void Ten(TextWriter& out, double x, double y);                          // "pt x y "
void Sen(TextWriter& out, double x1, double y1, double x2, double y2);  // " x1 y1 x2 y2 "
void Kci(TextWriter& out, double x, double y, double r);                // "ci x y r "
void MojiOutS(TextWriter& out, double x, double y, const char* text);
// The text, a blank and the number with two decimals.
void MojiOutSD(TextWriter& out, double x, double y, double number, const char* text);
void MojiOutD1(TextWriter& out, double x, double y, int n);
void MojiOutD2(TextWriter& out, double x, double y, int n, int m);  // "n,m"
// A filled quadrilateral: a colour record "lc10 #<hex colour>" and the solid.
void SolidSQ(TextWriter& out, double x1, double y1, double x2, double y2, double x3, double y3,
             double x4, double y4, int color);

// Distance between (x1, y1) and (x2, y2).
double LengSen(double x1, double y1, double x2, double y2);

}  // namespace ellfoci

#endif  // ELLFOCI_EXCHANGE_WRITERS_H_
