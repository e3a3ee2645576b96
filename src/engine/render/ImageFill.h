#pragma once
// How an image covers its rect: plain, nine-sliced, or partly filled (a progress bar, a
// radial timer). The UI's images set it; the render list carries it to the backend.
namespace eng {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

}  // namespace eng
