// Sound files come from language packs downloaded at run time: decoding any bytes must end
// in samples or a refusal, never a crash or a runaway allocation.
#include "runtime/sound/ogg_decoder.hpp"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::uint8_t> copy(data, data + size);  // fmemopen wants a writable buffer
  std::FILE* f = fmemopen(copy.data(), copy.size(), "rb");
  std::string error;
  auto d = px::sound::ogg_decoder::open(f, error);
  if (!d) return 0;
  std::vector<std::int16_t> pcm(4096 * static_cast<std::size_t>(d->channels()));
  long total = 0;
  for (int i = 0; i < 2000; ++i) {  // bounded: a tiny file can describe a lot of audio
    long n = d->read(pcm.data(), 4096);
    if (n <= 0) break;
    total += n;
  }
  if (d->rewind()) d->read(pcm.data(), 4096);
  return total < 0;
}
