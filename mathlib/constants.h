// Constants of the math library, each the nearest extended value of the quantity named.
#pragma once

#include "engine/real.h"

namespace tallix {

constexpr Real Pi = 3.141'592'653'589'793'238'462'643L;
constexpr Real Pi_Over_2 = 1.570'796'326'794'896'619'231'322L;
constexpr Real Ln10 = 2.302'585'092'994'045'684'017'991L;
constexpr Real Ln2 = 0.693'147'180'559'945'309'417'232'1L;
constexpr Real E_Value = 2.718'281'828'459'045'235L;    // the value the store gives the name e
constexpr Real Third = 1.0L / 3.0L;                       // compile-time division rounds to nearest
constexpr Real Twelfth = 1.0L / 12.0L;
constexpr Real Sixtieth = 1.0L / 60.0L;
constexpr Real Per_3600 = 1.0L / 3600.0L;
constexpr Real Deg_To_Rad = 0.017'453'292'519'943'295'769'236'91L;  // pi/180
constexpr Real Rad_To_Deg = 57.295'779'513'082'320'876'798'15L;     // 180/pi
constexpr Real Snap_Threshold = 5e-20L;                   // |cos x| below this is exactly 0
constexpr Real Accuracy = 1.0e-18L;                       // absolute tolerance of every series and root search

}  // namespace tallix
