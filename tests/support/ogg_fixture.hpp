/*
 * Encodes a generated sine wave with libvorbis and writes it page by page through libogg. Samples
 * go into the encoder in small chunks, and drain() moves whatever is ready from blocks to packets
 * to pages to the file. The three header packets must go first, and an empty write must close the
 * input before the last flush.
 */
#pragma once
// Small Ogg Vorbis files made on the spot (libvorbisenc), so tests need no binary fixtures.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace px::test {

// A sine tone of the given length; amplitude 0..1 of full scale.
inline void write_tone_ogg(const std::filesystem::path& path, double seconds, int channels = 1,
                           int rate = 48000, double freq = 440.0, double amplitude = 0.5) {
  // A bare file name has an empty parent and needs no folder.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path.string());
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.1f) != 0) {
    std::fclose(f);
    throw std::runtime_error("vorbis_encode_init_vbr failed");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  ogg_packet header, comm, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  ogg_page og;
  // The page only points into the stream's own memory, so it is written out before the next libogg
  // call.
  auto put_page = [&] {
    std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), f);
    std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), f);
  };
  while (ogg_stream_flush(&os, &og) != 0) put_page();

  // Samples per channel: 0.5 s at 48000 gives 24000, fed below as 23 chunks of 1024 and one of
  // 448.
  const long total = std::lround(seconds * rate);
  const double pi = std::acos(-1.0);
  // Runs until the encoder wants more input. Only full pages are written here; a partly filled one
  // waits for later packets or the final flush.
  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) put_page();
      }
    }
  };
  for (long done = 0; done < total;) {
    long n = total - done < 1024 ? total - done : 1024;
    float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    for (long i = 0; i < n; ++i) {
      // Time counts from the start of the tone, not of the chunk, so the wave runs on without a
      // click between chunks.
      double t = static_cast<double>(done + i) / rate;
      float v = static_cast<float>(amplitude * std::sin(2 * pi * freq * t));
      for (int c = 0; c < channels; ++c) buf[c][i] = v;
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    done += n;
    drain();
  }
  // Zero samples mark the end of the input: the encoder then releases what it still holds and
  // flags the last packet.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og) != 0) put_page();
  // The block goes before the encoder state it belongs to, and vi last because that state refers
  // to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  std::fclose(f);
}

}  // namespace px::test
