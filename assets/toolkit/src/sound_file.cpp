/*
 * Encodes sounds as WAV, Ogg Vorbis or MP3. The three encoders first run validate, then build the
 * complete file in memory, and the write functions hand it to writeBytes. An encoder error is
 * therefore thrown before the target file is opened, and an existing file stays as it was. The
 * codec libraries are C interfaces whose calls must come in a fixed order: settings, headers,
 * audio, flush, clean-up.
 */
#include "assets/sound_file.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace assets {
namespace {

// The path serves the error message alone, which is why encodeWav can pass a plain label.
void validate(const Sound& s, const std::filesystem::path& file) {
  if (s.channels != 1 && s.channels != 2) throw std::invalid_argument("sound must be mono or stereo: " + file.string());
  if (s.sampleRate < 8000 || s.sampleRate > 192000) throw std::invalid_argument("sample rate out of range: " + file.string());
}

void writeBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  // A bare file name has no parent, and there is then no directory to create.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state, so this one check covers both opening and
  // writing.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Low byte first, as WAV wants: 0x1234 is stored as 34 12. put32 builds on this and puts the low
// half first.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void putTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Clamping comes first because a louder sample would not fit 16 bits and would flip sign. The
// scale is symmetric: -1 becomes -32767, not -32768.
int16_t toPcm(float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

}  // namespace

std::vector<uint8_t> encodeWav(const Sound& s) {
  validate(s, "WAV");
  const uint32_t dataBytes = static_cast<uint32_t>(s.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // Counts what follows this field, so the 44 header bytes less the first 8. Three stereo frames
  // are 12 data bytes, giving 48 here and a file of 56.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  // Length of the format block: the six fields from here to the "data" tag take 16 bytes.
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, static_cast<uint32_t>(s.channels));
  put32(out, static_cast<uint32_t>(s.sampleRate));
  // Bytes per second, and on the next line bytes per frame: 48000 Hz stereo gives 192000 and 4.
  put32(out, static_cast<uint32_t>(s.sampleRate * s.channels * 2));
  put16(out, static_cast<uint32_t>(s.channels * 2));
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (float v : s.samples) put16(out, static_cast<uint16_t>(toPcm(v)));
  return out;
}

void writeWav(const std::filesystem::path& file, const Sound& s) { writeBytes(file, encodeWav(s)); }

void writeOgg(const std::filesystem::path& file, const Sound& s, float quality) {
  validate(s, file);
  vorbis_info info;
  vorbis_info_init(&info);
  // The encoder picks the bitrate itself to hold this quality. The info struct has no destructor,
  // so it has to be cleared by hand before the throw.
  if (vorbis_encode_init_vbr(&info, s.channels, s.sampleRate, std::clamp(quality, -0.1f, 1.0f)) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("Vorbis encoder refused the format: " + file.string());
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "vessik asset toolkit");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // The stream's serial number is fixed rather than random, so it doesn't differ from one export
  // to the next.
  ogg_stream_init(&stream, 0x5653);

  std::vector<uint8_t> bytes;
  ogg_page page;
  // The page points into memory owned by the Ogg stream, which later calls reuse, so its bytes are
  // copied at once.
  auto takePage = [&] {
    bytes.insert(bytes.end(), page.header, page.header + page.header_len);
    bytes.insert(bytes.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, headerComment, headerCode;
  // A Vorbis stream opens with these three packets in this order. The flush after them forces the
  // page out, because audio has to begin on a fresh page.
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) takePage();

  const size_t frames = s.frames();
  constexpr size_t kChunk = 4096;
  // The loop ends with a pass where n is 0, which tells the encoder that the sound is over: 10000
  // frames go in as 4096, 4096, 1808 and 0. An empty sound goes straight to that last pass.
  for (size_t pos = 0;; pos += kChunk) {
    const size_t n = pos < frames ? std::min(kChunk, frames - pos) : 0;
    if (n > 0) {
      // The buffer belongs to the encoder and has one array per channel, so the interleaved
      // samples are pulled apart here.
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < s.channels; ++c) buffer[c][i] = s.samples[(pos + i) * s.channels + c];
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));  // 0 marks the end
    // One chunk can complete several blocks or none, so blocks are drained until no more are
    // ready. The packets come from the bitrate manager, which is why vorbis_analysis gets no
    // packet of its own.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) takePage();
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) takePage();
  // Taken down in reverse order of set-up. The info goes last since the encoder state refers to
  // it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  writeBytes(file, bytes);
}

void writeMp3(const std::filesystem::path& file, const Sound& s, int kbps) {
  validate(s, file);
  // The smart pointer closes the encoder on the normal path and on every throw below.
  std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
  if (!lame) throw std::runtime_error("MP3 encoder: out of memory");
  lame_set_in_samplerate(lame.get(), s.sampleRate);
  lame_set_num_channels(lame.get(), s.channels);
  lame_set_mode(lame.get(), s.channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(lame.get(), std::clamp(kbps, 32, 320));
  lame_set_quality(lame.get(), 3);
  lame_set_write_id3tag_automatic(lame.get(), 0);
  // Makes the settings above take effect, so they have to be set before it.
  if (lame_init_params(lame.get()) < 0) throw std::runtime_error("MP3 encoder refused the format: " + file.string());

  std::vector<uint8_t> bytes;
  const int frames = static_cast<int>(s.frames());
  // LAME's worst case for one call: 48000 frames need room for 67200 bytes.
  std::vector<uint8_t> chunk(static_cast<size_t>(1.25 * frames + 7200));
  int written = 0;
  if (s.channels == 2) {
    written = lame_encode_buffer_interleaved_ieee_float(lame.get(), s.samples.data(), frames, chunk.data(),
                                                        static_cast<int>(chunk.size()));
  } else {
    // This call takes a left and a right pointer, so mono passes the same samples for both.
    written = lame_encode_buffer_ieee_float(lame.get(), s.samples.data(), s.samples.data(), frames, chunk.data(),
                                            static_cast<int>(chunk.size()));
  }
  // A negative result is an error code and must not reach the insert below as a length.
  if (written < 0) throw std::runtime_error("MP3 encoder failed: " + file.string());
  bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + written);
  std::vector<uint8_t> tail(7200);
  // The encoder holds back its last samples until flushed. Without this the end of the sound would
  // be missing.
  const int flushed = lame_encode_flush(lame.get(), tail.data(), static_cast<int>(tail.size()));
  if (flushed < 0) throw std::runtime_error("MP3 encoder failed: " + file.string());
  bytes.insert(bytes.end(), tail.begin(), tail.begin() + flushed);
  writeBytes(file, bytes);
}

}  // namespace assets
