#pragma once
// The spacing of the grid drawn behind the impacts, on the screen and on the report: steps that
// read well in display units.

namespace tnx {

// The grid spacing for a seventh of the visible width c (display units): the first of 0.25, 0.5,
// 1, 1.5, 2, 2.5, 3, 4, ..., 9 above c, or the first multiple of 5 above c from 9 on.
double GridSpacingFor(double c);

}  // namespace tnx
