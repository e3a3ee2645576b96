#pragma once
// Loudness of recorded sound as ITU-R BS.1770-4 measures it: K-weighting (a high shelf
// and a high pass), mean square over 400 ms blocks with 75% overlap, an absolute gate at
// -70 LUFS and a relative gate 10 LU under the ungated level. The peak is the largest
// sample. What the mix of the game is checked against.
#include "engine/audio/Pcm.h"

namespace eng {

struct LoudnessFigures {
  double integratedLufs = -200;  // -200: nothing above the absolute gate
  double peakDbfs = -200;
  double seconds = 0;
};

LoudnessFigures MeasureLoudness(const Pcm& pcm);

}  // namespace eng
