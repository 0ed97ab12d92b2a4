// Balls: the rolling colour balls of the roll sheets, the three special
// balls, the round masks, and glossy balls for the other pictures.
#ifndef ASSETGEN_BALLS_H
#define ASSETGEN_BALLS_H

#include "Raster.h"

namespace ag {

// The colours of the ten colour balls and the three special balls, in the
// order of the ball types.
extern const RGB kBallColours[13];

// Frames per colour on the sheets and the half turn they cover.
constexpr int kRollFrames = 35;
// The turn of roll frame f about the horizontal axis, in radians.
double RollAngle(int frame);

// A colour ball turned by `angle` about the horizontal axis, `size` pixels
// square, filling the square (so it covers any round mask's rim). Its
// pattern (a band of the same hue round the middle and a ring at each pole)
// and its light (from the left) are both symmetric top to bottom.
Image RollingBall(int size, RGB colour, double angle);
// Sheet n (0..5) of the roll frames: 8 x 8 cells of 64 x 64, cell 35c + f
// holding colour c at frame f, row by row.
Image RollSheet(int sheet);
// A round mask: white, alpha 1 inside a disc that nearly fills the square,
// with a one-pixel soft edge.
Image RoundMask(int size);
// Special balls, `size` square: 0 wildcard, 1 exploding, 2 stone. Lit from
// the front, since the game spins them.
Image SpecialBall(int kind, int size);
// A glossy ball for still pictures, lit from the upper left, with a band of
// its own hue turned by `tilt` radians; transparent round it.
Image StillBall(int size, RGB colour, double tilt = 0.5, bool band = true);

}  // namespace ag

#endif
