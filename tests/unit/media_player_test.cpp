// The media player on real files of every format it must play, recorded through SDL's disk
// audio driver, and on damaged files.
#include "platform/audio/media_player.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <future>

#include "audio_test_support.h"

namespace {

using audio_test::DiskRecorder;
using audio_test::MsToFrames;

struct Format {
  const char* name;
  const char* file;
  const char* encode;  // ffmpeg output options
  bool withVideo;      // an MPEG program stream carries a picture too
  double noise;        // a noisy start makes a guess from the first bit rate far too short
};

const Format kFormats[] = {
    {"mp3 cbr", "cbr.mp3", "-c:a libmp3lame -b:a 128k", false, 0},
    {"mp3 vbr with header", "vbrx.mp3", "-c:a libmp3lame -q:a 2", false, 0.3},
    // Without the Xing header the length must be counted, not guessed from the bit rate.
    {"mp3 vbr", "vbr.mp3", "-c:a libmp3lame -q:a 2 -write_xing 0", false, 0.3},
    {"pcm wav", "pcm.wav", "-c:a pcm_s16le", false, 0},
    {"ms adpcm wav", "msadpcm.wav", "-c:a adpcm_ms", false, 0},
    {"ima adpcm wav", "ima.wav", "-ac 1 -ar 22050 -c:a adpcm_ima_wav", false, 0},
    {"mpeg program stream", "ps.mpg", "-c:a mp2 -b:a 192k -c:v mpeg1video -f mpeg", true, 0},
};

// A two-second track: one second of tone, one of silence.
std::string MakeTrack(const TempHome& home, const Format& format) {
  std::string path = home.File(format.file);
  std::string input = audio_test::ToneThenSilence(1.0, 2.0, format.noise);
  if (format.withVideo) input += "\" -f lavfi -i \"color=size=64x48:rate=25:duration=2";
  EXPECT_TRUE(audio_test::MakeWithFfmpeg(input, format.encode, path)) << format.name;
  return path;
}

// First to last frame louder than a whisper, in milliseconds.
int LoudSpanMs(const std::vector<int16_t>& samples) {
  int64_t first = -1, last = -1;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) > 1000) {
      if (first < 0) first = static_cast<int64_t>(i / 2);
      last = static_cast<int64_t>(i / 2);
    }
  }
  return first < 0 ? 0 : static_cast<int>((last - first) * 1000 / audio_test::kRate);
}

int OpenFileDescriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir)) ++count;
    closedir(dir);
  }
  return count;
}

TEST(MediaPlayer, EveryFormatHasItsTrueLengthSeeksAndEndsAtItsLength) {
  TempHome home;
  DiskRecorder recorder(home.File("out.raw"));
  ASSERT_TRUE(recorder.opened());
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.name);
    plat::MediaPlayer player;
    ASSERT_TRUE(player.Open(MakeTrack(home, format))) << player.Error();
    EXPECT_TRUE(player.CanPlay());
    EXPECT_NEAR(player.Length(), 2000, 50);
    EXPECT_EQ(player.Position(), 0);

    player.Seek(700);
    EXPECT_EQ(player.Position(), 700);
    int64_t start = recorder.Frames();
    player.Play();
    int last = 0;
    bool inOrder = true;
    ASSERT_TRUE(audio_test::WaitUntil(
        [&] {
          int now = player.Position();
          inOrder = inOrder && now >= last && now <= player.Length();
          last = now;
          return now == player.Length();
        },
        10));
    EXPECT_TRUE(inOrder) << "position went back or beyond the length";
    EXPECT_FALSE(player.IsPlaying());
    // From 0.7 s the tone has 0.3 s left: what was heard shows where the seek landed.
    EXPECT_NEAR(LoudSpanMs(recorder.Samples(start, recorder.Frames())), 300, 50);

    // Playing on at the end changes nothing; a seek back makes it playable again.
    player.Play();
    EXPECT_EQ(player.Position(), player.Length());
    player.Seek(0);
    EXPECT_EQ(player.Position(), 0);
  }
}

TEST(MediaPlayer, PositionFollowsPlaybackAndStopHoldsIt) {
  TempHome home;
  DiskRecorder recorder(home.File("out.raw"));
  plat::MediaPlayer player;
  ASSERT_TRUE(player.Open(MakeTrack(home, kFormats[3])));
  int64_t start = recorder.Frames();
  player.Play();
  ASSERT_TRUE(audio_test::WaitUntil([&] { return player.Position() >= 500; }, 10));
  player.Stop();
  int held = player.Position();
  // The position is the audio handed to the output: it matches what the recorder got.
  ASSERT_TRUE(recorder.WaitForFrames(start + MsToFrames(held + 100)));
  EXPECT_EQ(player.Position(), held);
  EXPECT_FALSE(player.IsPlaying());
  player.Play();
  ASSERT_TRUE(audio_test::WaitUntil([&] { return player.Position() > held + 100; }, 10));
}

TEST(MediaPlayer, VolumeScalesTheOutput) {
  TempHome home;
  DiskRecorder recorder(home.File("out.raw"));
  std::string path = home.File("tone.wav");
  ASSERT_TRUE(
      audio_test::MakeWithFfmpeg(audio_test::ToneThenSilence(30, 30), "-c:a pcm_s16le", path));
  plat::MediaPlayer player;
  ASSERT_TRUE(player.Open(path));
  EXPECT_EQ(player.Volume(), 1000);
  player.Play();
  // Peak of the output over 300 ms, taken 100 ms after the volume has changed.
  auto peakAt = [&](int volume) {
    player.SetVolume(volume);
    int64_t from = recorder.Frames() + MsToFrames(100);
    EXPECT_TRUE(recorder.WaitForFrames(from + MsToFrames(300)));
    return audio_test::Peak(recorder.Samples(from, from + MsToFrames(300)));
  };
  int normal = peakAt(1000);
  EXPECT_NEAR(normal, 16384, 200);
  EXPECT_NEAR(peakAt(250), normal / 4, 200);
  EXPECT_EQ(peakAt(0), 0);
  EXPECT_EQ(player.Volume(), 0);
  EXPECT_GE(peakAt(2000), 32767);  // louder than normal clips instead of wrapping
}

TEST(MediaPlayer, ReopeningLeavesOneDecoderAndNoStrayFiles) {
  TempHome home;
  std::string mp3 = MakeTrack(home, kFormats[0]);
  std::string mpg = MakeTrack(home, kFormats[6]);
  plat::MediaPlayer player;
  ASSERT_TRUE(player.Open(mp3));
  player.Play();
  const int descriptors = OpenFileDescriptors();
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(player.Open(i % 2 ? mp3 : mpg));
    player.Seek(100 * i);
    player.Play();
    EXPECT_EQ(plat::MediaPlayer::OpenCount(), 1);
  }
  EXPECT_EQ(OpenFileDescriptors(), descriptors);
  player.Close();
  EXPECT_EQ(plat::MediaPlayer::OpenCount(), 0);
  EXPECT_EQ(player.Length(), 0);
  EXPECT_EQ(player.Position(), 0);
}

// What a play list may name besides a music file: it is refused at once, never read. A FIFO
// with no writer once held the open in open() for good, out of reach of every deadline, and
// one whose writer pours a whole track into it is not a file either.
TEST(MediaPlayer, OnlyRegularFilesAreOpened) {
  TempHome home;
  const std::string track = MakeTrack(home, kFormats[0]);
  const std::string fifo = home.File("fifo.mp3");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string fed = home.File("fed.mp3");
  ASSERT_EQ(mkfifo(fed.c_str(), 0600), 0);
  const std::string folder = home.File("folder.mp3");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string socketPath = home.File("socket.mp3");
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  const std::string linkToFifo = home.File("link.mp3");
  ASSERT_EQ(symlink(fifo.c_str(), linkToFifo.c_str()), 0);
  // A writer that keeps the FIFO open and full of music while the player looks at it.
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const int out = open(fed.c_str(), O_WRONLY);
    const std::string bytes = audio_test::ReadBytes(track);
    for (;;) {
      if (out < 0 || write(out, bytes.data(), bytes.size()) < 0) _exit(0);
    }
  }

  struct Case {
    const char* name;
    std::string path;
    const char* reason;
  };
  const char* const kNoFile = "not a regular file";
  const Case cases[] = {{"fifo without a writer", fifo, kNoFile},
                        {"fifo with a writer", fed, kNoFile},
                        {"folder", folder, kNoFile},
                        {"socket", socketPath, "No such device or address"},  // open() says so
                        {"link to a fifo", linkToFifo, kNoFile},
                        {"device", "/dev/zero", kNoFile}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::MediaPlayer player;
    std::future<bool> opened = std::async(std::launch::async, [&] { return player.Open(c.path); });
    if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      // Hung in open(): a writer lets it go, so the test can end and say so.
      const int release = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
      opened.wait();
      if (release >= 0) close(release);
      ADD_FAILURE() << "the open of " << c.path << " never returned";
      continue;
    }
    EXPECT_FALSE(opened.get());
    EXPECT_FALSE(player.CanPlay());
    EXPECT_EQ(player.Error(), c.reason);
    EXPECT_EQ(plat::MediaPlayer::OpenCount(), 0);
  }
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  close(listener);

  // A link to a track is the track.
  const std::string linkToTrack = home.File("track-link.mp3");
  ASSERT_EQ(symlink(track.c_str(), linkToTrack.c_str()), 0);
  plat::MediaPlayer player;
  EXPECT_TRUE(player.Open(linkToTrack)) << player.Error();
}

TEST(MediaPlayer, DamagedFilesAreRefusedOrPlayToTheirEnd) {
  TempHome home;
  DiskRecorder recorder(home.File("out.raw"));
  std::vector<std::pair<std::string, std::string>> cases;  // name, file contents
  for (const Format& format : kFormats) {
    std::string bytes = audio_test::ReadBytes(MakeTrack(home, format));
    cases.push_back({std::string(format.name) + " truncated", bytes.substr(0, bytes.size() / 3)});
    cases.push_back({std::string(format.name) + " header only", bytes.substr(0, 64)});
    std::string flipped = bytes;
    for (size_t i = 40; i < flipped.size(); i += 61) flipped[i] = static_cast<char>(~flipped[i]);
    cases.push_back({std::string(format.name) + " flipped bytes", flipped});
  }
  cases.push_back({"text named mp3", "This is not music at all.\nJust words.\n"});
  cases.push_back({"empty", ""});
  std::string noise;
  srand(7);
  for (int i = 0; i < 20000; ++i) noise += static_cast<char>(rand());
  cases.push_back({"random bytes", noise});
  // Names the demuxers recognise by content must still only open as local files.
  cases.push_back(
      {"play list", "#EXTM3U\n#EXTINF:1,\nfile:///etc/passwd\nhttp://127.0.0.1/x.mp3\n"});
  cases.push_back({"concat script", "ffconcat version 1.0\nfile /etc/passwd\n"});

  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.first);
    std::string path = home.File("damaged.mp3");
    audio_test::WriteBytes(path, entry.second);
    plat::MediaPlayer player;
    if (!player.Open(path)) {
      EXPECT_FALSE(player.CanPlay());
      EXPECT_FALSE(player.Error().empty());
      EXPECT_EQ(plat::MediaPlayer::OpenCount(), 0);
      continue;
    }
    // A damaged header may claim any length: play its last half second.
    if (player.Length() > 1000) player.Seek(player.Length() - 500);
    player.Play();
    EXPECT_TRUE(audio_test::WaitUntil([&] { return player.Position() == player.Length(); }, 20))
        << "position " << player.Position() << " of " << player.Length();
  }
}

// A 175-byte WAV whose metadata chunk claims nearly 2 GB (found by the media fuzzer): FFmpeg's
// demuxer allocated and zeroed all of it while opening the file, enough to get the program
// killed on a small machine. The file must be refused or opened at the cost of a small file.
TEST(MediaPlayer, AHeaderClaimingGigabytesCostsNoGigabytes) {
  // clang-format off
  static const unsigned char kWav[] = {
      'R', 'I', 'F', 'F', 0x74, 0x04, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 0x32, 0, 0,
      0, 0x02, 0, 0x01, 0, 0x40, 0x01, 0x8d, 0, 0x80, 0x3e, 0, 0, 0, 0x04, 0x04, 0, 0x20, 0,
      0xa7, 0x07, 0x07, 0, 0, 0x01, 0, 0, 0, 0x02, 0, 0xff, 0, 0, 0, 0, 0xc0, 0, 0x40, 0, 0xf0,
      0, 0, 0, 0xcc, 0x01, 0x30, 0xff, 0x88, 0x01, 0x18, 0xff, 'f', 'a', 'c', 't', 0x04, 0, 0,
      0, 0xf4, 0x07, 0, 0, 'L', 'I', 'S', 'T', 0x1a, 0, 0, 0xc0, 'I', 'N', 'F', 'O', 'I', 'S',
      'F', 'T', 0x0e, 0x61, 0, 0x76, 0, 'L', 0, 'f', '5', '9', '.', '2', '7', '.', '1', '0',
      '0', 0, 'd', 'a', 't', 'a', 0, '5', 'C', '3', 0x11, 0xed, 0xad, 0xcd};
  // clang-format on
  TempHome home;
  const std::string path = home.File("claims-2gb.wav");
  std::string bytes(reinterpret_cast<const char*>(kWav), sizeof kWav);
  bytes.append(47, '\0');
  audio_test::WriteBytes(path, bytes);
  // In a child of its own, so the peak resident size is this open's alone.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    plat::MediaPlayer player;
    if (player.Open(path)) player.Close();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const long grownMb = (after.ru_maxrss - before.ru_maxrss) / 1024;
    _exit(grownMb < 256 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the open crashed the program";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "opening it took hundreds of megabytes";
}

}  // namespace
