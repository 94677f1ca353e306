// Sample data for the codec benchmark. The JPEG comes from the generated asset pack when it
// exists; otherwise random bytes stand in for it and the sample is named so.
#include "codec_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string_view>

#include "formats/pack.h"

namespace bench {
namespace {

std::vector<std::uint8_t> Text(std::size_t size) {
  // Prose-like text: a vocabulary of a few thousand words of English letter frequencies, drawn with a
  // Zipf distribution (a few very common words, a long tail of rare ones), in sentences and
  // paragraphs. It compresses about as well as English prose does.
  // Letters drawn by their frequency in English.
  static constexpr std::string_view letters =
      "eeeeeeeeeeeetttttttttaaaaaaaaooooooooiiiiiiinnnnnnnsssssshhhhhhrrrrrrddddllllcccuuummmwwff"
      "ggyyppbbvkjxqz";
  std::mt19937 rng(11);
  std::vector<std::string> vocabulary;
  for (int i = 0; i < 6000; ++i) {
    std::string w;
    std::size_t length = 1 + rng() % 4 + rng() % 5 + (i > 300 ? 2 : 0);
    for (std::size_t k = 0; k < length; ++k) w += letters[rng() % letters.size()];
    vocabulary.push_back(w);
  }
  std::vector<double> weights;
  for (std::size_t i = 0; i < vocabulary.size(); ++i) weights.push_back(1.0 / (i + 1.0));
  std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
  std::vector<std::uint8_t> out;
  out.reserve(size + 64);
  int inSentence = 0;
  while (out.size() < size) {
    const std::string& word = vocabulary[pick(rng)];
    for (std::size_t i = 0; i < word.size(); ++i) {
      char ch = word[i];
      if (inSentence == 0 && i == 0) ch = static_cast<char>(ch - 'a' + 'A');
      out.push_back(static_cast<std::uint8_t>(ch));
    }
    ++inSentence;
    if (inSentence > 5 && rng() % 10 == 0) {
      out.push_back('.');
      out.push_back(rng() % 6 == 0 ? '\n' : ' ');
      inSentence = 0;
    } else if (rng() % 14 == 0) {
      out.push_back(',');
      out.push_back(' ');
    } else {
      out.push_back(' ');
    }
  }
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> SmoothImage(std::size_t size) {
  // RGB rows of gentle gradients with a little sensor noise.
  std::mt19937 rng(5);
  std::normal_distribution<double> noise(0, 2.0);
  std::vector<std::uint8_t> out(size);
  const std::size_t width = 1920;
  for (std::size_t i = 0; i < size; ++i) {
    std::size_t pixel = i / 3, x = pixel % width, y = pixel / width, ch = i % 3;
    double v = 90 + 60 * std::sin(x / 300.0 + ch) + 40 * std::cos(y / 170.0) + noise(rng);
    out[i] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
  }
  return out;
}

std::vector<std::uint8_t> Runs(std::size_t size) {
  std::mt19937 rng(3);
  std::vector<std::uint8_t> out;
  while (out.size() < size) out.insert(out.end(), 500 + rng() % 20000, static_cast<std::uint8_t>(rng()));
  out.resize(size);
  return out;
}

Sample Jpeg(std::size_t size) {
  std::vector<std::uint8_t> jpeg;
  if (auto pack = formats::PackReader::Open(std::string(FROSTKELD_DATA_DIR) + "/Frostkeld.data")) {
    for (const formats::PackEntry& e : pack->Entries()) {
      if (e.name.size() > 4 && e.name.ends_with(".jpg")) {
        if (auto bytes = pack->Read(e.name)) {
          jpeg = std::move(*bytes);
          break;
        }
      }
    }
  }
  if (jpeg.empty()) {
    std::mt19937 rng(9);
    std::vector<std::uint8_t> out(size);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return {"random (no pack JPEG found)", std::move(out)};
  }
  std::vector<std::uint8_t> out;
  while (out.size() < size) out.insert(out.end(), jpeg.begin(), jpeg.end());
  out.resize(size);
  return {"jpeg", std::move(out)};
}

}  // namespace

std::vector<Sample> MakeSamples(std::size_t size) {
  std::vector<Sample> samples;
  samples.push_back({"text", Text(size)});
  samples.push_back(Jpeg(size));
  samples.push_back({"raw_image", SmoothImage(size)});
  samples.push_back({"runs", Runs(size)});
  return samples;
}

}  // namespace bench
