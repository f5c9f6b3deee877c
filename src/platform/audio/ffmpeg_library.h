// The FFmpeg functions the media decoder calls, loaded from the shared libraries on first use.
// FFmpeg drags some ninety libraries of its own into a process; a start without music never
// needs them, and every library in the global scope also slows the GL driver's own loading.
#pragma once
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace plat {

// Every FFmpeg function the decoder uses, one entry each.
#define QF_FFMPEG_FUNCTIONS(X)      \
  X(av_channel_layout_compare);     \
  X(av_channel_layout_copy);        \
  X(av_channel_layout_default);     \
  X(av_channel_layout_uninit);      \
  X(av_dict_free);                  \
  X(av_dict_set);                   \
  X(av_dict_set_int);               \
  X(av_find_best_stream);           \
  X(av_frame_alloc);                \
  X(av_frame_free);                 \
  X(av_frame_unref);                \
  X(av_freep);                      \
  X(av_log_set_level);              \
  X(av_malloc);                     \
  X(av_max_alloc);                  \
  X(av_packet_alloc);               \
  X(av_packet_free);                \
  X(av_packet_unref);               \
  X(av_read_frame);                 \
  X(av_rescale);                    \
  X(av_rescale_q);                  \
  X(av_seek_frame);                 \
  X(av_strerror);                   \
  X(avcodec_alloc_context3);        \
  X(avcodec_flush_buffers);         \
  X(avcodec_free_context);          \
  X(avcodec_open2);                 \
  X(avcodec_parameters_to_context); \
  X(avcodec_receive_frame);         \
  X(avcodec_send_packet);           \
  X(avformat_alloc_context);        \
  X(avformat_close_input);          \
  X(avformat_find_stream_info);     \
  X(avformat_open_input);           \
  X(avformat_seek_file);            \
  X(avio_alloc_context);            \
  X(avio_context_free);             \
  X(swr_alloc_set_opts2);           \
  X(swr_convert);                   \
  X(swr_free);                      \
  X(swr_get_out_samples);           \
  X(swr_init);                      \
  X(swr_set_matrix);

struct FfmpegLibrary {
#define QF_FFMPEG_POINTER(name) decltype(&::name) name = nullptr
  QF_FFMPEG_FUNCTIONS(QF_FFMPEG_POINTER)
#undef QF_FFMPEG_POINTER

  // Loads the libraries of the major versions this program was built against, once per
  // process and from any thread; null when they cannot be loaded (the reason is in
  // LoadError()). They stay loaded until the process ends.
  static const FfmpegLibrary* Load();
  // Null until a Load() has succeeded; never loads anything.
  static const FfmpegLibrary* Loaded();
  static const std::string& LoadError();
};

}  // namespace plat
