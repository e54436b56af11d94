/*
 * Turns an interleaved float buffer into a complete Ogg Vorbis stream in memory, and separately
 * writes finished bytes to disk. Samples pass from the analysis buffer to blocks, from blocks to
 * packets and from packets to pages, and each stage is drained before more is fed in.
 */
#include "audio_stage/ogg_encode.hpp"

#include <cstdio>
#include <string_view>

#include "runtime/platform/atomic_file.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace assetgen {

namespace {
// The page only points into libogg's own storage, so its bytes are copied before a later call
// reuses them.
void append_page(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

bool encode_ogg(const synth::buffer& b, int sample_rate, std::vector<std::uint8_t>& out,
                float quality) {
  out.clear();
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, b.channels, sample_rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x50495854);  // fixed serial keeps the bytes repeatable

  ogg_packet header, header_comm, header_code;
  // The three headers must lead the stream, and the flush below closes their page so that audio
  // starts on a fresh one, as Vorbis in Ogg requires.
  vorbis_analysis_headerout(&vd, &vc, &header, &header_comm, &header_code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &header_comm);
  ogg_stream_packetin(&os, &header_code);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) append_page(out, page);

  const std::size_t frames = b.frames();
  const std::size_t chunk = 4096;
  // Runs one pass beyond the data: 10000 frames go in as 4096, 4096 and 1808, then n is 0, which
  // tells the encoder that the stream has ended. Without it the last blocks would not come out.
  for (std::size_t pos = 0;; pos += chunk) {
    const std::size_t n = pos < frames ? std::min(chunk, frames - pos) : 0;
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i) {
        for (int c = 0; c < b.channels; ++c) {
          buf[c][i] = std::clamp(
              b.samples[(pos + i) * static_cast<std::size_t>(b.channels) + static_cast<std::size_t>(c)],
              -1.0f, 1.0f);
        }
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &page) != 0) append_page(out, page);
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&os, &page) != 0) append_page(out, page);

  // Cleared in reverse order of dependence: the block refers to the dsp state, and that to vi.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return !out.empty();
}

bool write_bytes_atomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::string error;
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (px::atomic_write(path, view, error)) return true;
  std::fprintf(stderr, "assetgen: %s\n", error.c_str());
  return false;
}

}  // namespace assetgen
