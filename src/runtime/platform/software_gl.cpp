// Mesa's llvmpipe starts a raster thread per core. The game's frames redraw only what
// changed, a few small pieces at a time, and handing those to many threads costs more CPU
// than it saves: with 15 threads an animating picture in a 1280 x 800 window took 1.1 cores,
// with 2 threads 0.65 at the same 60 frames per second. Two threads still share a whole new
// screen (its first frame) between two cores; one thread made opening a picture half as
// slow again. A two-core machine gets llvmpipe's own two.
#include <cstdlib>
#include <thread>

#include "runtime/platform/platform.hpp"

namespace px {

void limit_software_raster_threads() {
  if (std::thread::hardware_concurrency() > 2) setenv("LP_NUM_THREADS", "2", 0);
}

}  // namespace px
