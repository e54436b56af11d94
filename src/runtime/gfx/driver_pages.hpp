#pragma once
// Code pages that only the start of the process touched.

namespace px::gfx {

// Lets go of the resident pages of every library's code (and the game's) once the GL driver
// is up. The driver's shader compiler (libLLVM, 100 MB of code) runs initialisers spread
// over most of it when it loads, and the libraries' start-up code is never run again, yet
// all of it stays mapped: about 27 MiB at 1280 x 800. Code is never written, so its pages
// are the file's: the next call that needs one maps it again from the page cache.
// Returns the bytes of address range let go (0 where the system has no such advice).
long release_start_code_pages();

}  // namespace px::gfx
