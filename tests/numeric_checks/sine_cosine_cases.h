// Arguments whose sine or cosine is hard to round, with the correctly
// rounded results, for the unit test (both builds) and the MPFR check, which
// confirms every expected value against MPFR and runs every path on them.
#ifndef ELLFOCI_NUMERIC_CHECKS_SINE_COSINE_CASES_H_
#define ELLFOCI_NUMERIC_CHECKS_SINE_COSINE_CASES_H_

namespace ellfoci {

struct HardCase {
  const char* name;
  double x, sine, cosine;
  // The sine or the cosine lies nearer to a half-way point than the
  // double-double estimate can tell (2^-49 units): it must refuse x.
  bool estimate_refuses;
};

// clang-format off
const HardCase kHardCases[] = {
    // The double nearest to a multiple of pi/2 (Kahan and McDonald's search):
    // its cosine, -4.687e-19, needs the reduction's every bit.
    {"nearest to a multiple of pi/2", 0x1.6ac5b262ca1ffp+849, 0x1p+0, -0x1.14ae72e6ba22fp-61, false},
    // 1e22, the classic test of huge arguments (Ng, "Argument reduction for
    // huge arguments: good to the last bit").
    {"1e22", 0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1, false},
    {"largest double", 0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1, false},
    {"double nearest to pi/2", 0x1.921fb54442d18p+0, 0x1p+0, 0x1.1a62633145c07p-54, false},
    {"smallest subnormal", 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x1p+0, false},
    {"2^-27, where the series starts", 0x1p-27, 0x1p-27, 0x1p+0, false},
    // 262.083137268996 degrees: the cosine lies 0.496 units from one double
    // and 0.504 from the other.
    {"262.083137268996 degrees", 0x1.24bfeaa5e71aep+2, -0x1.fb1ebfab380d5p-1, -0x1.1a155ca5a59ddp-3, false},
    {"1e300 degrees", 0x1.aafe6d51317bap+990, 0x1.ff19e54b0b412p-1, -0x1.e53373fcbbb7p-5, false},
    // Sines and cosines within 2^-49 units of a half-way point, found with
    // MPFR where x - sin x and 1 - cos x cross half a unit: beyond what
    // double-double arithmetic can decide.
    {"sine 9.5e-17 units from half-way", 0x1.7137449123ef6p-26, 0x1.7137449123ef6p-26, 0x1.ffffffffffffep-1, true},
    {"cosine 2.4e-16 units from half-way", 0x1.3988e1409212fp-26, 0x1.3988e1409212fp-26, 0x1.ffffffffffffep-1, true},
    {"cosine 1.9e-16 units from half-way", 0x1.94c583ada5b53p-26, 0x1.94c583ada5b52p-26, 0x1.ffffffffffffdp-1, true},
    {"cosine 1.5e-16 units from half-way", 0x1.2c2fc595456a7p-25, 0x1.2c2fc595456a6p-25, 0x1.ffffffffffffbp-1, true},
    {"cosine 2.8e-16 units from half-way", 0x1.8a85c24f7065ap-25, 0x1.8a85c24f70658p-25, 0x1.ffffffffffff7p-1, true},
    {"cosine 1.7e-16 units from half-way", 0x1.726d41832a0cp-24, 0x1.726d41832a0b8p-24, 0x1.fffffffffffdfp-1, true},
    {"cosine 3.3e-16 units from half-way", 0x1.2f9422c23c47fp-24, 0x1.2f9422c23c47bp-24, 0x1.fffffffffffeap-1, true},
    // The doubles below 1.6e6 nearest to a multiple k pi/2 relative to k
    // (sine_cosine_hard_case_search half-pi): the reduced angle, x less k
    // times the parts of pi/2, is so small that a unit off in any part but
    // the last changes its rounding.
    {"409102 pi/2 - 8.9e-17", 0x1.39c6fd67805a7p+19, 0x1.988efe18ff83fp-54, -0x1p+0, false},
    {"789615 pi/2 + 6.8e-16", 0x1.2ed045771ed8dp+20, -0x1p+0, 0x1.898c2d2b12775p-51, false},
    // Near pi/4 the last terms of the series weigh most: a unit in the last
    // place of 1/13! (sine) or 1/14! (cosine) moves the result by more than
    // the rounding test's margin only there, and then by less than 1e-11 and
    // 4e-13 units. These results lie nearer than that to a half-way point,
    // on either side. Below pi/4 the sine series gives sin x and the cosine
    // series cos x; above it, the other way round, through x - pi/2. Found by
    // sine_cosine_hard_case_search quarter-pi sine 400000 4e-12, which
    // scanned the 8.4e11 doubles nearest to pi/4 (5 hits), and quarter-pi
    // cosine 5000000 3e-13, the nearest 1.05e13 (9 hits).
    {"sine series, sin 9.1e-13 units below half-way", 0x1.921eb3fcab425p-1, 0x1.6a09307b2e55ap-1, 0x1.6a0a9c545db93p-1, false},
    {"sine series, cos 1.5e-12 units above half-way", 0x1.9224f7900b354p-1, 0x1.6a0d9e5cacfb6p-1, 0x1.6a062e69734a2p-1, false},
    {"cosine series, cos 1.6e-15 units below half-way", 0x1.9206b254aa538p-1, 0x1.69f8366a29e2bp-1, 0x1.6a1b958891228p-1, true},
    {"cosine series, sin 9.4e-14 units below half-way", 0x1.9251e7c29f5fep-1, 0x1.6a2d635647433p-1, 0x1.69e665fec14e4p-1, false},
    {"cosine series, cos 1.2e-13 units above half-way", 0x1.91f1308462c02p-1, 0x1.69e9002787161p-1, 0x1.6a2ac9ab4ba9fp-1, false},
    {"cosine series, sin 3.0e-13 units above half-way", 0x1.922a8da6be1fbp-1, 0x1.6a119186790ebp-1, 0x1.6a023b1fd8b71p-1, false},
    // Within a few rounding margins (8.0e-14 units here) of a half-way point,
    // on either side, for each series: a term of the series moved far more
    // than a unit, by four margins at pi/4 (kernel_constants_ulp_check.py
    // --margins), carries one of them over the point and past the margin,
    // where the estimate rounds it the wrong way. The cosine series' are the
    // ones above; the sine series' came from quarter-pi sine 6000000 3e-13,
    // the nearest 1.3e13 doubles (5 hits; on each side, the one that needs the
    // fewest margins).
    {"sine series, cos 1.0e-13 units above half-way", 0x1.9239880242e2bp-1, 0x1.6a1c287239668p-1, 0x1.69f7a371eac3ep-1, false},
    {"sine series, cos 1.7e-13 units below half-way", 0x1.9251f673364dcp-1, 0x1.6a2d6db865c8cp-1, 0x1.69e65b9a9913p-1, false},
    // 312.26227064954031 degrees, 3 pi/2 + 0.7376: the sine, from the cosine
    // series, lies 2.0e-9 units below a half-way point; a circle record
    // of radius 1e6 at that angle prints it in F1's y, -740074.114261401584.
    {"312.26227064954031 degrees", 0x1.5ccce0bbda472p+2, -0x1.7aeafe8abcdecp-1, 0x1.58553d1a2bbe0p-1, false},
};
// clang-format on

}  // namespace ellfoci

#endif  // ELLFOCI_NUMERIC_CHECKS_SINE_COSINE_CASES_H_
