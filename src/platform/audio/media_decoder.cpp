// FFmpeg demuxing, decoding and resampling for the media player, bounded for hostile files:
// only regular files and audio containers are opened, probing is limited, every blocking
// FFmpeg call runs under a deadline, and odd stream parameters are refused.
#include "platform/audio/media_decoder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/ffmpeg_library.h"
#include "platform/os/fd.h"
#include "platform/os/regular_file.h"

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

// Containers a music file may come in. Playlist and concatenation formats stay out: they
// would make a file open other files or addresses.
constexpr const char* kFormats =
    "mp3,wav,mpeg,mpegts,ogg,flac,aiff,au,asf,avi,mov,mp4,m4a,matroska,webm,aac,ac3";
constexpr int64_t kProbeBytes = 2 * 1024 * 1024;
constexpr int64_t kAnalyzeMicroseconds = 3 * 1000 * 1000;
constexpr auto kOpenTime = std::chrono::seconds(3);
constexpr auto kStepTime = std::chrono::seconds(2);
constexpr auto kScanTime = std::chrono::milliseconds(1500);
constexpr int kStepsPerPiece = 64;
constexpr int kOpenSteps = 4096;
constexpr int kIoBufferBytes = 64 * 1024;
constexpr int kMaxChannels = 32;
constexpr int kMaxRate = 768000;
constexpr std::size_t kMaxAllocation = 64u * 1024 * 1024;
// Timestamps and lengths beyond these are damage, not music: a day at most.
constexpr int64_t kMaxLengthMs = 24LL * 60 * 60 * 1000;
constexpr int64_t kSaneTimestamp = 1LL << 50;

bool Sane(int64_t timestamp) {
  return timestamp != AV_NOPTS_VALUE && timestamp > -kSaneTimestamp && timestamp < kSaneTimestamp;
}

std::atomic<int> g_live{0};

// Only reached once Open has loaded the libraries: nothing is open before that.
const FfmpegLibrary& ff() { return *FfmpegLibrary::Loaded(); }

// Damaged files make FFmpeg chatty; the player reports its own one-line reason instead. And
// they can make it ask for any amount of memory: a WAV's metadata chunk claiming 2 GB had
// FFmpeg's demuxer allocate (and zero) all of it for a file of 175 bytes. Decoding music needs
// buffers of a few megabytes, so a larger request is damage and fails, and the file is refused.
void ConfigureFfmpeg() {
  static std::once_flag once;
  std::call_once(once, [] {
    ff().av_log_set_level(AV_LOG_QUIET);
    ff().av_max_alloc(kMaxAllocation);
  });
}

int InterruptAfterDeadline(void* opaque) {
  return Clock::now() > *static_cast<Clock::time_point*>(opaque) ? 1 : 0;
}

// What one demuxer reads: the file the decoder holds open, from a position of its own, so the
// length scan's second demuxer leaves the first one's place alone. The path is opened once,
// as a regular file; FFmpeg never opens it itself, because its open of a FIFO blocks in
// open() where no deadline reaches it, and a file swapped in at the path later is never read.
struct FileReader {
  int fd = -1;
  int64_t position = 0;
  const Clock::time_point* deadline = nullptr;
};

int ReadFile(void* opaque, uint8_t* buffer, int size) {
  FileReader& reader = *static_cast<FileReader*>(opaque);
  if (Clock::now() > *reader.deadline) return AVERROR_EXIT;
  if (size <= 0) return 0;
  for (;;) {
    const ssize_t n = pread(reader.fd, buffer, static_cast<size_t>(size), reader.position);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return AVERROR(errno);
    if (n == 0) return AVERROR_EOF;
    reader.position += n;
    return static_cast<int>(n);
  }
}

int64_t SeekFile(void* opaque, int64_t offset, int whence) {
  FileReader& reader = *static_cast<FileReader*>(opaque);
  struct stat st;
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE || whence == SEEK_END) {
    if (fstat(reader.fd, &st) != 0) return AVERROR(errno);
    if (whence == AVSEEK_SIZE) return st.st_size;
  }
  int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = reader.position;
  } else if (whence == SEEK_END) {
    base = st.st_size;
  } else if (whence != SEEK_SET) {
    return AVERROR(EINVAL);
  }
  if (offset > INT64_MAX - base || base + offset < 0) return AVERROR(EINVAL);
  reader.position = base + offset;
  return reader.position;
}

// Frees a demuxer opened by OpenInput together with its I/O context.
void CloseInput(AVFormatContext** fmt, AVIOContext** io) {
  ff().avformat_close_input(fmt);
  if (*io) ff().av_freep(&(*io)->buffer);
  ff().avio_context_free(io);
}

// Opens a demuxer over `reader`'s file (`name` only hints at the format) under the reader's
// deadline, which must outlive `*out`; `*io` receives the I/O context CloseInput frees with it.
int OpenInput(FileReader* reader, const std::string& name, AVFormatContext** out,
              AVIOContext** io) {
  ConfigureFfmpeg();
  auto* buffer = static_cast<unsigned char*>(ff().av_malloc(kIoBufferBytes));
  if (!buffer) return AVERROR(ENOMEM);
  *io = ff().avio_alloc_context(buffer, kIoBufferBytes, 0, reader, ReadFile, nullptr, SeekFile);
  if (!*io) {
    ff().av_freep(&buffer);
    return AVERROR(ENOMEM);
  }
  AVFormatContext* fmt = ff().avformat_alloc_context();
  if (!fmt) {
    CloseInput(&fmt, io);
    return AVERROR(ENOMEM);
  }
  fmt->pb = *io;
  fmt->interrupt_callback.callback = InterruptAfterDeadline;
  fmt->interrupt_callback.opaque = const_cast<Clock::time_point*>(reader->deadline);
  AVDictionary* opts = nullptr;
  ff().av_dict_set(&opts, "format_whitelist", kFormats, 0);
  // Anything the container itself names stays a local file, and none is opened by default.
  ff().av_dict_set(&opts, "protocol_whitelist", "file", 0);
  ff().av_dict_set_int(&opts, "probesize", kProbeBytes, 0);
  ff().av_dict_set_int(&opts, "analyzeduration", kAnalyzeMicroseconds, 0);
  int r = ff().avformat_open_input(&fmt, name.c_str(), nullptr, &opts);
  ff().av_dict_free(&opts);
  if (r >= 0) r = ff().avformat_find_stream_info(fmt, nullptr);
  if (r < 0) {
    // A failed open has freed the format context already, but never the caller's I/O context.
    CloseInput(&fmt, io);
    return r;
  }
  *out = fmt;
  return 0;
}

std::string ErrorText(int code) {
  if (code == AVERROR_INVALIDDATA || code == AVERROR(EINVAL)) return "not a music file it knows";
  if (code == AVERROR_EXIT) return "took too long to read";
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ff().av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

struct MediaDecoder::State {
  std::string path;
  std::string error;
  Clock::time_point deadline;
  Fd file;
  FileReader reader;
  AVIOContext* io = nullptr;
  AVFormatContext* fmt = nullptr;
  AVCodecContext* dec = nullptr;
  SwrContext* swr = nullptr;
  AVPacket* pkt = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  int64_t lengthMs = 0;
  // The demuxer's own seeking lands off its reported timestamps: for files whose length had
  // to be counted (no index, no header) and for compressed WAV (it seeks by byte rate).
  bool seekByDecoding = false;

  // Resampler input parameters; swr is rebuilt when a frame differs.
  int inRate = 0;
  int inFormat = -1;
  AVChannelLayout inLayout{};

  bool draining = false;  // the demuxer has ended; the decoder is being flushed
  bool finished = false;  // everything has been handed out
  bool pending = false;   // `out` holds a piece Next has not returned yet
  std::vector<int16_t> out;
  int outFrames = 0;

  // After a seek: the output frame the next piece must start at, and where decoding is
  // taken to start when the first frame carries no timestamp.
  int64_t seekTarget = -1;
  int64_t seekAssumedStart = 0;
  int64_t dropFrames = 0;

  ~State() { CloseStreams(); }

  void CloseStreams() {
    if (dec) g_live.fetch_sub(1);
    if (FfmpegLibrary::Loaded()) {
      ff().avcodec_free_context(&dec);
      CloseInput(&fmt, &io);
      ff().swr_free(&swr);
      ff().av_packet_free(&pkt);
      ff().av_frame_free(&frame);
      ff().av_channel_layout_uninit(&inLayout);
    }
    inRate = 0;
    inFormat = -1;
    stream = -1;
    draining = finished = pending = false;
    outFrames = 0;
    seekTarget = -1;
    dropFrames = 0;
  }

  bool OpenStreams() {
    CloseStreams();
    deadline = Clock::now() + kOpenTime;
    reader = FileReader{file.Get(), 0, &deadline};
    int r = OpenInput(&reader, path, &fmt, &io);
    if (r < 0) {
      error = ErrorText(r);
      return false;
    }
    const AVCodec* codec = nullptr;
    stream = ff().av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) {
      error = stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for its audio" : "no audio stream";
      stream = -1;
      return false;
    }
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
      if (static_cast<int>(i) != stream) fmt->streams[i]->discard = AVDISCARD_ALL;
    }
    const AVCodecParameters* par = fmt->streams[stream]->codecpar;
    if (par->ch_layout.nb_channels < 1 || par->ch_layout.nb_channels > kMaxChannels ||
        par->sample_rate < 1 || par->sample_rate > kMaxRate) {
      error = "unsupported channel count or sample rate";
      return false;
    }
    dec = ff().avcodec_alloc_context3(codec);
    if (!dec) return false;
    g_live.fetch_add(1);
    if (ff().avcodec_parameters_to_context(dec, par) < 0 ||
        ff().avcodec_open2(dec, codec, nullptr) < 0) {
      error = "its audio decoder cannot start";
      return false;
    }
    pkt = ff().av_packet_alloc();
    frame = ff().av_frame_alloc();
    return pkt && frame;
  }

  int64_t StreamStart() const {
    int64_t start = fmt->streams[stream]->start_time;
    return Sane(start) ? start : 0;
  }

  // Reads every packet of a second copy of the file and adds up their span.
  int64_t ScanLengthMs() {
    Clock::time_point scanDeadline = Clock::now() + kScanTime;
    FileReader scanReader{file.Get(), 0, &scanDeadline};
    AVFormatContext* scan = nullptr;
    AVIOContext* scanIo = nullptr;
    if (OpenInput(&scanReader, path, &scan, &scanIo) < 0) return 0;
    AVPacket* p = ff().av_packet_alloc();
    int64_t first = AV_NOPTS_VALUE, end = AV_NOPTS_VALUE, total = 0;
    while (p && ff().av_read_frame(scan, p) >= 0) {
      if (p->stream_index == stream && p->duration > 0 && p->duration < kSaneTimestamp &&
          total < kSaneTimestamp) {
        total += p->duration;
        if (Sane(p->pts)) {
          if (first == AV_NOPTS_VALUE || p->pts < first) first = p->pts;
          if (end == AV_NOPTS_VALUE || p->pts + p->duration > end) end = p->pts + p->duration;
        }
      }
      ff().av_packet_unref(p);
    }
    bool complete = Clock::now() <= scanDeadline;
    AVRational base = stream < static_cast<int>(scan->nb_streams) ? scan->streams[stream]->time_base
                                                                  : AVRational{0, 1};
    ff().av_packet_free(&p);
    CloseInput(&scan, &scanIo);
    if (!complete || base.den == 0) return 0;
    int64_t span = (first != AV_NOPTS_VALUE && end > first) ? end - first : total;
    return ff().av_rescale_q(span, base, AVRational{1, 1000});
  }

  void ComputeLength() {
    const AVStream* st = fmt->streams[stream];
    lengthMs = 0;
    // The PCM codec ids come first among the audio ids, just before the ADPCM ones.
    const bool pcm = st->codecpar->codec_id >= AV_CODEC_ID_PCM_S16LE &&
                     st->codecpar->codec_id < AV_CODEC_ID_ADPCM_IMA_QT;
    seekByDecoding = std::strcmp(fmt->iformat->name, "wav") == 0 && !pcm;
    if (fmt->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE) {
      if (Sane(st->duration) && st->duration > 0) {
        lengthMs = ff().av_rescale_q(st->duration, st->time_base, AVRational{1, 1000});
      } else if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0) {
        lengthMs = fmt->duration / 1000;
      }
    }
    if (lengthMs <= 0) {
      // Only a guess from the bit rate (wrong for VBR): count the packets instead.
      lengthMs = ScanLengthMs();
      if (lengthMs > 0) seekByDecoding = true;
      if (lengthMs <= 0 && fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0) {
        lengthMs = fmt->duration / 1000;
      }
    }
    lengthMs = std::clamp<int64_t>(lengthMs, 0, kMaxLengthMs);
  }

  bool ConfigureResampler(const AVFrame* f) {
    if (swr && f->sample_rate == inRate && f->format == inFormat &&
        ff().av_channel_layout_compare(&f->ch_layout, &inLayout) == 0) {
      return true;
    }
    ff().swr_free(&swr);
    ff().av_channel_layout_uninit(&inLayout);
    inRate = 0;
    if (f->sample_rate < 1 || f->sample_rate > kMaxRate || f->ch_layout.nb_channels < 1 ||
        f->ch_layout.nb_channels > kMaxChannels) {
      return false;
    }
    AVChannelLayout in{};
    if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      ff().av_channel_layout_default(&in, f->ch_layout.nb_channels);
    } else if (ff().av_channel_layout_copy(&in, &f->ch_layout) < 0) {
      return false;
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    int r = ff().swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, AudioDevice::kRate, &in,
                                     static_cast<AVSampleFormat>(f->format), f->sample_rate, 0,
                                     nullptr);
    // A mono track plays at full level on both sides, not 3 dB down.
    static const double kMonoToBoth[2] = {1.0, 1.0};
    if (r >= 0 && in.nb_channels == 1) r = ff().swr_set_matrix(swr, kMonoToBoth, 1);
    ff().av_channel_layout_uninit(&in);
    if (r < 0 || ff().swr_init(swr) < 0) {
      ff().swr_free(&swr);
      return false;
    }
    inRate = f->sample_rate;
    inFormat = f->format;
    ff().av_channel_layout_copy(&inLayout, &f->ch_layout);
    return true;
  }

  // Resamples `in` (null to flush the resampler) into `out`, then applies a pending seek's
  // drop; the number of frames left in `out`.
  int Convert(const AVFrame* in) {
    if (!swr) return 0;
    int inFrames = in ? in->nb_samples : 0;
    int capacity = ff().swr_get_out_samples(swr, inFrames);
    if (capacity <= 0) return 0;
    out.resize(static_cast<size_t>(capacity) * AudioDevice::kChannels);
    auto* dst = reinterpret_cast<uint8_t*>(out.data());
    int n =
        ff().swr_convert(swr, &dst, capacity,
                         in ? const_cast<const uint8_t**>(in->extended_data) : nullptr, inFrames);
    if (n <= 0) return 0;
    if (seekTarget >= 0) {
      int64_t start = seekAssumedStart;
      if (in && Sane(in->best_effort_timestamp)) {
        start =
            ff().av_rescale_q(in->best_effort_timestamp - StreamStart(),
                              fmt->streams[stream]->time_base, AVRational{1, AudioDevice::kRate});
      }
      dropFrames = seekTarget > start ? seekTarget - start : 0;
      seekTarget = -1;
    }
    if (dropFrames > 0) {
      if (dropFrames >= n) {
        dropFrames -= n;
        return 0;
      }
      std::copy(out.begin() + dropFrames * AudioDevice::kChannels,
                out.begin() + static_cast<int64_t>(n) * AudioDevice::kChannels, out.begin());
      n -= static_cast<int>(dropFrames);
      dropFrames = 0;
    }
    return n;
  }

  Status Step() {
    if (finished || !dec) return Status::kEnd;
    for (int step = 0; step < kStepsPerPiece; ++step) {
      int r = ff().avcodec_receive_frame(dec, frame);
      if (r == 0) {
        int n = ConfigureResampler(frame) ? Convert(frame) : 0;
        ff().av_frame_unref(frame);
        if (n > 0) {
          outFrames = n;
          return Status::kData;
        }
        continue;
      }
      if (r != AVERROR(EAGAIN) || draining) {
        // Decoder drained (or broken beyond use): hand out what the resampler still holds.
        finished = true;
        outFrames = Convert(nullptr);
        return outFrames > 0 ? Status::kData : Status::kEnd;
      }
      r = ff().av_read_frame(fmt, pkt);
      if (r < 0) {
        ff().avcodec_send_packet(dec, nullptr);
        draining = true;
        continue;
      }
      // A damaged packet is skipped; the decoder picks up at the next good one.
      if (pkt->stream_index == stream) ff().avcodec_send_packet(dec, pkt);
      ff().av_packet_unref(pkt);
    }
    return Status::kAgain;
  }
};

MediaDecoder::MediaDecoder() : s_(new State) {}
MediaDecoder::~MediaDecoder() = default;

bool MediaDecoder::Open(const std::string& path) {
  Close();
  s_->path = path;
  s_->error.clear();
  s_->file = OpenRegularFile(path);
  if (!s_->file.Valid()) {
    s_->error = errno == EINVAL || errno == EISDIR ? "not a regular file" : std::strerror(errno);
    return false;
  }
  if (!FfmpegLibrary::Load()) {
    s_->error = FfmpegLibrary::LoadError();
    s_->file.Close();
    return false;
  }
  if (!s_->OpenStreams()) {
    if (s_->error.empty()) s_->error = "out of memory";
    Close();
    return false;
  }
  s_->ComputeLength();
  // Can play only when some audio actually decodes; keep that first piece for Next. The
  // whole check shares one deadline, after which every read fails and the loop ends.
  s_->deadline = Clock::now() + kOpenTime;
  for (int i = 0; i < kOpenSteps; ++i) {
    Status status = s_->Step();
    if (status == Status::kData) {
      s_->pending = true;
      return true;
    }
    if (status == Status::kEnd) break;
  }
  s_->error = "no audio in it decodes";
  Close();
  return false;
}

void MediaDecoder::Close() {
  s_->CloseStreams();
  s_->file.Close();
  s_->lengthMs = 0;
  s_->seekByDecoding = false;
}

bool MediaDecoder::IsOpen() const { return s_->dec != nullptr; }
const std::string& MediaDecoder::Error() const { return s_->error; }
int64_t MediaDecoder::LengthMs() const { return s_->lengthMs; }

MediaDecoder::Status MediaDecoder::Next(const int16_t** samples, int* frames) {
  Status status = Status::kData;
  if (s_->pending) {
    s_->pending = false;
  } else {
    s_->deadline = Clock::now() + kStepTime;
    status = s_->Step();
  }
  *samples = s_->out.data();
  *frames = status == Status::kData ? s_->outFrames : 0;
  return status;
}

bool MediaDecoder::SeekMs(int64_t ms) {
  if (!s_->dec) return false;
  if (ms < 0) ms = 0;
  const int64_t target = ff().av_rescale(ms, AudioDevice::kRate, 1000);
  int r = -1;
  if (!s_->seekByDecoding) {
    const AVStream* st = s_->fmt->streams[s_->stream];
    int64_t ts = s_->StreamStart() + ff().av_rescale_q(ms, AVRational{1, 1000}, st->time_base);
    s_->deadline = Clock::now() + kStepTime;
    r = ff().avformat_seek_file(s_->fmt, s_->stream, INT64_MIN, ts, ts, 0);
    if (r < 0) r = ff().av_seek_frame(s_->fmt, s_->stream, ts, AVSEEK_FLAG_BACKWARD);
  }
  if (r >= 0) {
    ff().avcodec_flush_buffers(s_->dec);
    ff().swr_free(&s_->swr);
    s_->inRate = 0;
    s_->draining = s_->finished = s_->pending = false;
    s_->seekAssumedStart = target;
  } else {
    // No trustworthy seek: start over and decode up to the target.
    if (!s_->OpenStreams()) {
      s_->CloseStreams();
      return false;
    }
    s_->seekAssumedStart = 0;
  }
  s_->dropFrames = 0;
  s_->seekTarget = target;
  return true;
}

int MediaDecoder::LiveCount() { return g_live.load(); }

}  // namespace plat
