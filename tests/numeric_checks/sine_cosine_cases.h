// Arguments whose sine or cosine is hard to round, with the correctly
// rounded results, for the unit test (both builds) and the MPFR check, which
// confirms every expected value against MPFR.
#ifndef ELLFOCI_NUMERIC_CHECKS_SINE_COSINE_CASES_H_
#define ELLFOCI_NUMERIC_CHECKS_SINE_COSINE_CASES_H_

struct HardCase {
  const char* name;
  double x, sine, cosine;
};

// clang-format off
const HardCase kHardCases[] = {
    // The double nearest to a multiple of pi/2 (Kahan and McDonald's search):
    // its cosine, -4.687e-19, needs the reduction's every bit.
    {"nearest to a multiple of pi/2", 0x1.6ac5b262ca1ffp+849, 0x1p+0, -0x1.14ae72e6ba22fp-61},
    // 1e22, the classic test of huge arguments (Ng, "Argument reduction for
    // huge arguments: good to the last bit").
    {"1e22", 0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1},
    {"largest double", 0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1},
    {"double nearest to pi/2", 0x1.921fb54442d18p+0, 0x1p+0, 0x1.1a62633145c07p-54},
    {"smallest subnormal", 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x1p+0},
    {"2^-27, where the series starts", 0x1p-27, 0x1p-27, 0x1p+0},
    // 262.083137268996 degrees: the cosine lies 0.496 units from one double
    // and 0.504 from the other.
    {"262.083137268996 degrees", 0x1.24bfeaa5e71aep+2, -0x1.fb1ebfab380d5p-1, -0x1.1a155ca5a59ddp-3},
    {"1e300 degrees", 0x1.aafe6d51317bap+990, 0x1.ff19e54b0b412p-1, -0x1.e53373fcbbb7p-5},
    // Sines and cosines within 2^-49 units of a half-way point, found with
    // MPFR where x - sin x and 1 - cos x cross half a unit: beyond what
    // double-double arithmetic can decide.
    {"sine 9.5e-17 units from half-way", 0x1.7137449123ef6p-26, 0x1.7137449123ef6p-26, 0x1.ffffffffffffep-1},
    {"cosine 2.4e-16 units from half-way", 0x1.3988e1409212fp-26, 0x1.3988e1409212fp-26, 0x1.ffffffffffffep-1},
    {"cosine 1.9e-16 units from half-way", 0x1.94c583ada5b53p-26, 0x1.94c583ada5b52p-26, 0x1.ffffffffffffdp-1},
    {"cosine 1.5e-16 units from half-way", 0x1.2c2fc595456a7p-25, 0x1.2c2fc595456a6p-25, 0x1.ffffffffffffbp-1},
    {"cosine 2.8e-16 units from half-way", 0x1.8a85c24f7065ap-25, 0x1.8a85c24f70658p-25, 0x1.ffffffffffff7p-1},
    {"cosine 1.7e-16 units from half-way", 0x1.726d41832a0cp-24, 0x1.726d41832a0b8p-24, 0x1.fffffffffffdfp-1},
    {"cosine 3.3e-16 units from half-way", 0x1.2f9422c23c47fp-24, 0x1.2f9422c23c47bp-24, 0x1.fffffffffffeap-1},
};
// clang-format on

#endif  // ELLFOCI_NUMERIC_CHECKS_SINE_COSINE_CASES_H_
