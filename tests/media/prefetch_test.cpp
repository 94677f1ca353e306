// Pictures decoded ahead on a worker: the same images as decoding them in turn, failures in
// their own turn, and nothing left running when the screen closes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <string>

#include "fixtures.h"
#include "media/decode.h"
#include "media/media.h"
#include "media/trouble.h"

namespace media_test {
namespace {

using File = std::shared_ptr<const Bytes>;

class Prefetch : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(m.InitSprites());
    Open();
    // Four times the screen each way, so they are decoded at a reduced scale.
    for (std::uint32_t i = 0; i < 4; ++i) {
      media::Pixels p = Solid(640, 360, 0);
      for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x)
          p.argb[static_cast<std::size_t>(y * 640 + x)] = 0xFF000000u | (x * (i + 1) % 256) << 16 | (y % 256) << 8 | 40 * i;
      files.push_back(std::make_shared<const Bytes>(EncodeJpeg(p)));
    }
  }
  void Open() {
    ASSERT_TRUE(m.OpenWindow(160, 90, "Test", false));
    ASSERT_TRUE(m.OpenWindowedScreen(160, 90));
  }
  // The image caught from the bytes, drawn at the screen's size (from its reduced pixels).
  media::Pixels Caught(const Bytes& bytes) {
    const int image = m.CatchImage(media::kAny, bytes);
    if (image == media::kNone) return {};
    EXPECT_EQ(m.ImageWidth(image), 640);
    const int sprite = m.CreateSprite(media::kAny, 160, 90);
    EXPECT_TRUE(m.StartDrawingOnSprite(sprite));
    m.DrawImage(image, 0, 0, 160, 90);
    m.StopDrawing();
    media::Pixels p = m.SpritePixels(sprite);
    m.FreeSprite(sprite);
    m.FreeImage(image);
    return p;
  }
  media::Media m;
  std::vector<File> files;
};

TEST_F(Prefetch, SameImagesInTurnWithOthersBetweenAndAFailureInItsOwnTurn) {
  std::vector<media::Pixels> expected;
  for (const File& f : files) expected.push_back(Caught(*f));
  const Bytes broken(files[2]->begin(), files[2]->begin() + static_cast<long>(files[2]->size() / 2));
  std::vector<File> line = files;
  line[2] = std::make_shared<const Bytes>(broken);

  // The next picture with one byte of its scan changed: as long, not the same file.
  Bytes altered = *files[1];
  std::uint8_t& changed = altered[altered.size() - 40];
  changed = changed == 0x00 ? 0x01 : 0x00;
  const media::Pixels alteredPixels = Caught(altered);
  ASSERT_NE(alteredPixels.argb, expected[1].argb);

  m.PrefetchImages(line);
  EXPECT_EQ(Caught(*line[0]).argb, expected[0].argb);
  // Bytes out of line (the last picture early, the altered one) are decoded as always and
  // leave the line as it was.
  EXPECT_EQ(Caught(*files[3]).argb, expected[3].argb);
  EXPECT_EQ(Caught(altered).argb, alteredPixels.argb);
  EXPECT_EQ(Caught(*line[1]).argb, expected[1].argb);
  EXPECT_EQ(m.CatchImage(media::kAny, broken), media::kNone);
  EXPECT_NE(m.DecodeFailure().find("end of JPEG"), std::string::npos) << m.DecodeFailure();
  EXPECT_EQ(Caught(*line[3]).argb, expected[3].argb);
  // The line is used up: the same bytes again are simply decoded.
  EXPECT_EQ(Caught(*line[0]).argb, expected[0].argb);
}

// A line whose files the worker reads when their turn comes: the same images, each file held only
// while it is decoded; one it could not read, or bytes other than those it read, are decoded from
// the caller's bytes.
TEST_F(Prefetch, FilesReadByTheWorkerAreNotKeptAndKnownByTheirContents) {
  std::vector<media::Pixels> expected;
  for (const File& f : files) expected.push_back(Caught(*f));
  std::vector<std::weak_ptr<const Bytes>> given(files.size());
  std::atomic<int> reads{0};
  std::vector<media::Media::ImageRequest> line;
  for (std::size_t i = 0; i < files.size(); ++i)
    line.push_back({nullptr, 0, 0, [&, i]() -> File {
                      File copy = i == 1 ? nullptr : std::make_shared<const Bytes>(*files[i]);  // 1: unreadable
                      given[i] = copy;
                      ++reads;
                      return copy;
                    }});
  m.PrefetchImages(std::move(line));
  // The worker holds a few results, so it reads every file before any is taken.
  const auto readAndDropped = [&] {
    if (reads < static_cast<int>(files.size())) return false;
    return std::all_of(given.begin(), given.end(), [](const auto& g) { return g.expired(); });
  };
  for (int wait = 0; wait < 10000 && !readAndDropped(); ++wait) usleep(1000);
  EXPECT_TRUE(readAndDropped()) << reads << " files read; a file read is held only while it is decoded";
  EXPECT_EQ(Caught(*files[0]).argb, expected[0].argb);
  EXPECT_EQ(Caught(*files[1]).argb, expected[1].argb);
  // Not what the worker read for the third: decoded as given.
  EXPECT_EQ(Caught(*files[3]).argb, expected[3].argb);
  EXPECT_EQ(Caught(*files[3]).argb, expected[3].argb);
}

TEST_F(Prefetch, ClosingTheScreenOrReleasingDropsWhatWasNotTaken) {
  const media::Pixels first = Caught(*files[0]);
  m.PrefetchImages(files);
  m.CloseScreenAndWindow();
  Open();
  EXPECT_EQ(Caught(*files[0]).argb, first.argb);
  // Without a screen there is nothing to decode for.
  m.CloseScreenAndWindow();
  m.PrefetchImages(files);
  m.ReleaseAll();
  ASSERT_TRUE(m.InitSprites());
  Open();
  m.PrefetchImages(files);  // left waiting when the layer goes
}

// The address space the process holds now, in bytes.
rlim_t AddressSpace() {
  std::ifstream statm("/proc/self/statm");
  unsigned long pages = 0;
  statm >> pages;
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// A picture the worker could not decode for want of memory is decoded again when it is taken:
// with the memory back it is there; still short, the failure says it was memory.
TEST_F(Prefetch, AFailureForWantOfMemoryIsTriedAgainAndNamed) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // The sanitizers' runtimes reserve their shadow memory up front and abort, rather than fail an
  // allocation, under a limit on the address space.
  GTEST_SKIP() << "a limit on the address space cannot be set under a sanitizer";
#endif
  const File big = std::make_shared<const Bytes>(EncodeJpeg(Solid(4096, 4096, 0xFF336699u), 50));
  for (const bool memoryBack : {true, false}) {
    SCOPED_TRACE(memoryBack ? "memory back" : "still short");
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &was), 0);
    // Room for the worker's thread and a little more, not for 64 MiB of pixels.
    const rlimit tight{AddressSpace() + (48u << 20), was.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    m.PrefetchImages({media::Media::ImageRequest{big, 4096, 4096}});
    while (m.PrefetchBusy()) usleep(1000);
    if (memoryBack) {
      ASSERT_EQ(setrlimit(RLIMIT_AS, &was), 0);
    }
    m.TakeTrouble();
    const int image = m.CatchImage(media::kAny, *big, 4096, 4096);
    const std::string failure = m.DecodeFailure();
    const media::Trouble trouble = m.TakeTrouble();
    ASSERT_EQ(setrlimit(RLIMIT_AS, &was), 0);
    if (memoryBack) {
      EXPECT_NE(image, media::kNone) << failure;
      EXPECT_EQ(m.ImageWidth(image), 4096);
      m.FreeImage(image);
    } else {
      EXPECT_EQ(image, media::kNone);
      EXPECT_EQ(trouble, media::Trouble::OutOfMemory) << failure;
    }
  }
}

}  // namespace
}  // namespace media_test
