/*
 * Turns an RGB picture into a baseline JPEG with full-resolution colour. Encode scales the
 * quantisation tables to the quality, writes the headers, then walks the picture in 8x8 blocks and
 * converts each to Y, Cb and Cr. Each component has a BlockCoder that transforms, quantises and
 * Huffman-codes its block, and the three share one BitWriter, which appends to the same buffer as
 * the headers. The tables in the headers have to be the ones the coders use, or a decoder reads
 * the data wrongly.
 */
#include "services/JpegEncoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace svc {
namespace {

// Natural (row-major) index of each coefficient in zigzag order.
constexpr uint8_t kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The example tables of the JPEG standard (Annex K), natural order.
constexpr uint8_t kLumaQuant[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr uint8_t kChromaQuant[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                      24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                      99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                      99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

constexpr uint8_t kDcLumaBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kDcChromaBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr uint8_t kDcValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

constexpr uint8_t kAcLumaBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr uint8_t kAcLumaValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
    0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

constexpr uint8_t kAcChromaBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr uint8_t kAcChromaValues[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
    0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
    0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
    0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// bits[i] is the number of codes that are i + 1 bits long, and values lists the symbols from the
// shortest code to the longest. count has to equal the sum of bits, since it sets how many symbols
// go into the header.
struct HuffmanTable {
  const uint8_t* bits;
  const uint8_t* values;
  int count;
};
constexpr HuffmanTable kDcLuma{kDcLumaBits, kDcValues, 12};
constexpr HuffmanTable kAcLuma{kAcLumaBits, kAcLumaValues, 162};
constexpr HuffmanTable kDcChroma{kDcChromaBits, kDcValues, 12};
constexpr HuffmanTable kAcChroma{kAcChromaBits, kAcChromaValues, 162};

// Code and length per symbol, assigned in the canonical order of the standard.
struct HuffmanCodes {
  std::array<uint16_t, 256> code{};
  std::array<uint8_t, 256> length{};
  // Codes of one length count upwards, and a zero bit is appended on moving to the next length.
  // With kDcLumaBits, length 2 gives 00 to symbol 0; next goes from 1 to 2, so length 3 gives 010
  // to 110 to symbols 1 to 5; next goes from 7 to 14, so symbol 6 gets 1110.
  explicit HuffmanCodes(const HuffmanTable& table) {
    uint16_t next = 0;
    int k = 0;
    for (int len = 1; len <= 16; ++len) {
      for (int i = 0; i < table.bits[len - 1]; ++i, ++k) {
        code[table.values[k]] = next++;
        length[table.values[k]] = uint8_t(len);
      }
      next = uint16_t(next << 1);
    }
  }
};

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  // Writes the low count bits, highest first, and passes on a byte whenever eight have gathered.
  // Bits left over wait in acc_ for the next call, so codes run across byte borders until Flush.
  void Put(uint32_t bits, int count) {
    for (int i = count - 1; i >= 0; --i) {
      acc_ = (acc_ << 1) | ((bits >> i) & 1u);
      if (++filled_ == 8) Emit();
    }
  }
  // Pads the last byte with ones, as the standard asks.
  void Flush() {
    while (filled_ != 0) Put(1, 1);
  }

 private:
  void Emit() {
    uint8_t byte = uint8_t(acc_);
    out_.push_back(byte);
    if (byte == 0xFF) out_.push_back(0x00);  // stuffing: a marker never appears in data
    acc_ = 0;
    filled_ = 0;
  }
  std::vector<uint8_t>& out_;
  uint32_t acc_ = 0;
  int filled_ = 0;
};

// Big-endian, as JPEG wants its lengths and sizes: 418 becomes 0x01 0xA2.
void Put16(std::vector<uint8_t>& out, int v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

// Needs a quality of 1 to 100, since 0 would divide by zero. An entry of 16 stays 16 at quality 50
// (scale 100) and becomes 8 at 75 (scale 50, 850 / 100). At 100 the scale is 0 and the clamp lifts
// each entry to 1, as the coder divides by it; the upper limit keeps entries within one byte.
std::array<uint8_t, 64> ScaledTable(const uint8_t (&base)[64], int quality) {
  int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
  std::array<uint8_t, 64> t{};
  for (int i = 0; i < 64; ++i) t[size_t(i)] = uint8_t(std::clamp((base[i] * scale + 50) / 100, 1, 255));
  return t;
}

void WriteHeaders(std::vector<uint8_t>& out, const RgbImage& image, const std::array<uint8_t, 64>& luma,
                  const std::array<uint8_t, 64>& chroma) {
  const uint8_t app0[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
  out.insert(out.end(), std::begin(app0), std::end(app0));

  out.insert(out.end(), {0xFF, 0xDB});
  // The length counts its own two bytes plus, for each table, one id byte and 64 entries: 132.
  Put16(out, 2 + 2 * 65);
  for (int id = 0; id < 2; ++id) {
    out.push_back(uint8_t(id));
    const auto& table = id == 0 ? luma : chroma;
    // Stored in zigzag order in the file, while the coder indexes the same table in natural order.
    for (uint8_t natural : kZigzag) out.push_back(table[natural]);
  }

  out.insert(out.end(), {0xFF, 0xC0});
  Put16(out, 17);
  out.push_back(8);
  Put16(out, image.height);
  Put16(out, image.width);
  out.push_back(3);
  // Components 1 to 3 are Y, Cb and Cr. 0x11 means one block each per unit, so colour is not
  // subsampled; Y uses quantisation table 0, the others table 1.
  for (uint8_t id = 1; id <= 3; ++id) out.insert(out.end(), {id, 0x11, uint8_t(id == 1 ? 0 : 1)});

  out.insert(out.end(), {0xFF, 0xC4});
  const HuffmanTable* tables[] = {&kDcLuma, &kAcLuma, &kDcChroma, &kAcChroma};
  // The high digit tells DC (0) from AC (1), the low digit is the table number that the scan
  // header refers to. The order has to match tables.
  const uint8_t classes[] = {0x00, 0x10, 0x01, 0x11};
  int length = 2;
  // Each table takes one class byte, 16 counts and its symbols: 2 + 4 * 17 + 348 = 418.
  for (const HuffmanTable* s : tables) length += 17 + s->count;
  Put16(out, length);
  for (int i = 0; i < 4; ++i) {
    out.push_back(classes[i]);
    out.insert(out.end(), tables[i]->bits, tables[i]->bits + 16);
    out.insert(out.end(), tables[i]->values, tables[i]->values + tables[i]->count);
  }

  const uint8_t sos[] = {0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
  out.insert(out.end(), std::begin(sos), std::end(sos));
}

// cosTable[u][x] = C(u) / 2 * cos((2x + 1) u pi / 16): one pass of the separable DCT.
std::array<std::array<float, 8>, 8> CosTable() {
  std::array<std::array<float, 8>, 8> t{};
  const double pi = 3.14159265358979323846;
  for (int u = 0; u < 8; ++u)
    for (int x = 0; x < 8; ++x)
      t[size_t(u)][size_t(x)] =
          float((u == 0 ? std::sqrt(0.5) : 1.0) / 2 * std::cos((2 * x + 1) * u * pi / 16));
  return t;
}

int MagnitudeBits(int v) {
  // Counts the bits of the absolute value: 0 gives 0, while 5 and -5 both give 3.
  int a = v < 0 ? -v : v;
  int n = 0;
  while (a) {
    ++n;
    a >>= 1;
  }
  return n;
}

class BlockCoder {
 public:
  BlockCoder(BitWriter& bits, const std::array<uint8_t, 64>& quant, const HuffmanCodes& dc, const HuffmanCodes& ac)
      : bits_(bits), quant_(quant), dc_(dc), ac_(ac) {}

  // samples: level-shifted (-128..127), natural order.
  void Encode(const float (&samples)[64]) {
    // Built once, on the first block, and shared by the coders.
    static const auto cosTable = CosTable();
    float rows[64];
    // First pass, along the rows. The second pass runs down the columns of this result, which
    // takes far fewer multiplications than a direct 8x8 sum.
    for (int y = 0; y < 8; ++y)
      for (int u = 0; u < 8; ++u) {
        float s = 0;
        for (int x = 0; x < 8; ++x) s += samples[y * 8 + x] * cosTable[size_t(u)][size_t(x)];
        rows[y * 8 + u] = s;
      }
    int coef[64];
    // Second pass, filling coef in zigzag order and dividing by the quantiser of the natural
    // position. A flat block of 100 gives a first coefficient of 800, which a quantiser of 16
    // turns into 50.
    for (int k = 0; k < 64; ++k) {
      int natural = kZigzag[k];
      int v = natural / 8, u = natural % 8;
      float s = 0;
      for (int y = 0; y < 8; ++y) s += rows[y * 8 + u] * cosTable[size_t(v)][size_t(y)];
      coef[k] = int(std::lround(s / quant_[size_t(natural)]));
    }

    // The first coefficient is coded as its difference from the one in this component's previous
    // block. The samples keep it between about -1024 and 1020, so the clamp does not change the
    // difference and the decoder's running sum stays in step with previousDc_.
    int diff = std::clamp(coef[0] - previousDc_, -2047, 2047);
    previousDc_ = coef[0];
    PutValue(dc_, 0, diff);
    int run = 0;
    for (int k = 1; k < 64; ++k) {
      // Ten bits is the largest size the AC tables have a symbol for.
      int v = std::clamp(coef[k], -1023, 1023);
      if (v == 0) {
        ++run;
        continue;
      }
      // A symbol holds a run of at most 15, so 0xF0 stands for 16 zeros. Twenty zeros before a 3
      // give one 0xF0, then symbol 0x42 (run 4, size 2) and the bits 11.
      for (; run > 15; run -= 16) Put(ac_, 0xF0);
      PutValue(ac_, run, v);
      run = 0;
    }
    // End of block, replacing the trailing zeros. It is left out when the last coefficient is not
    // zero, because the block is then already full.
    if (run > 0) Put(ac_, 0x00);
  }

 private:
  void Put(const HuffmanCodes& codes, int symbol) {
    bits_.Put(codes.code[size_t(symbol)], codes.length[size_t(symbol)]);
  }
  // The symbol (zero run, size), then the value's bits; negatives as value - 1.
  void PutValue(const HuffmanCodes& codes, int run, int value) {
    int size = MagnitudeBits(value);
    Put(codes, (run << 4) | size);
    // The leading bit tells the sign: 3 is written as 11, while -3 becomes -4, whose low two bits
    // are 00. Zero has size 0 and no bits follow.
    if (size > 0) bits_.Put(uint32_t(value < 0 ? value - 1 : value) & ((1u << size) - 1), size);
  }

  BitWriter& bits_;
  const std::array<uint8_t, 64>& quant_;
  const HuffmanCodes& dc_;
  const HuffmanCodes& ac_;
  // Carried from block to block, so a component needs its own coder, fed in picture order and new
  // for each picture.
  int previousDc_ = 0;
};

}  // namespace

std::vector<uint8_t> JpegEncoder::Encode(const RgbImage& image, int quality) {
  // The header stores width and height in 16 bits. A picture that is refused gives an empty
  // vector.
  if (!image.valid() || image.width > 65535 || image.height > 65535) {
    eng::Log::Warning("jpeg: not a picture (" + std::to_string(image.width) + "x" + std::to_string(image.height) +
                      ", " + std::to_string(image.rgb.size()) + " bytes)");
    return {};
  }
  // Has to come before ScaledTable, which divides by the quality.
  quality = std::clamp(quality, 1, 100);
  const auto luma = ScaledTable(kLumaQuant, quality);
  const auto chroma = ScaledTable(kChromaQuant, quality);
  static const HuffmanCodes dcLuma(kDcLuma), acLuma(kAcLuma), dcChroma(kDcChroma), acChroma(kAcChroma);

  std::vector<uint8_t> out;
  WriteHeaders(out, image, luma, chroma);
  // The writer appends straight to out, so the headers have to be complete before the first bit.
  BitWriter bits(out);
  BlockCoder y(bits, luma, dcLuma, acLuma);
  BlockCoder cb(bits, chroma, dcChroma, acChroma);
  BlockCoder cr(bits, chroma, dcChroma, acChroma);

  // Blocks go left to right and top to bottom, Y, Cb and Cr in turn, as the scan header declares.
  // A 10x9 picture takes 2x2 positions, 12 blocks in all.
  for (int by = 0; by < image.height; by += 8)
    for (int bx = 0; bx < image.width; bx += 8) {
      float ys[64], cbs[64], crs[64];
      for (int i = 0; i < 64; ++i) {
        // Blocks past the edge repeat the last row and column.
        int px = std::min(bx + i % 8, image.width - 1);
        int py = std::min(by + i / 8, image.height - 1);
        const uint8_t* p = &image.rgb[(size_t(py) * size_t(image.width) + size_t(px)) * 3];
        float r = p[0], g = p[1], b = p[2];
        // The 128 centres Y on zero. Cb and Cr come out centred already, so nothing is subtracted:
        // white gives 127, 0 and 0.
        ys[i] = 0.299f * r + 0.587f * g + 0.114f * b - 128;
        cbs[i] = -0.168736f * r - 0.331264f * g + 0.5f * b;
        crs[i] = 0.5f * r - 0.418688f * g - 0.081312f * b;
      }
      y.Encode(ys);
      cb.Encode(cbs);
      cr.Encode(crs);
    }
  // Writes out the last partial byte. The end marker then goes directly to out, since the writer
  // would put a zero after its 0xFF.
  bits.Flush();
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

}  // namespace svc
