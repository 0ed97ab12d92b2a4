// Image files made by the tests themselves: PNG, BMP and TGA through
// stb_image_write, GIF written byte by byte, JPEG through libjpeg. Pixels are
// given top row first, tightly packed.
#ifndef IMAGE_FIXTURES_H
#define IMAGE_FIXTURES_H

#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace imgfix {

typedef std::vector<unsigned char> Pixels;

// w x h pixels of `comp` channels, all the same.
inline Pixels Solid(int w, int h, int comp, unsigned char r, unsigned char g = 0, unsigned char b = 0,
                    unsigned char a = 255) {
  const unsigned char c[4] = {r, g, b, a};
  Pixels p(static_cast<size_t>(w) * h * comp);
  for (size_t i = 0; i < p.size(); i++) p[i] = comp == 2 && i % 2 == 1 ? a : c[i % comp];
  return p;
}

// Sets one pixel.
inline void Put(Pixels& p, int w, int comp, int x, int y, std::initializer_list<int> values) {
  int k = 0;
  for (int v : values) p[(static_cast<size_t>(y) * w + x) * comp + k++] = static_cast<unsigned char>(v);
}

inline void Append(void* context, void* data, int size) {
  std::string* s = static_cast<std::string*>(context);
  s->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

inline std::string Png(int w, int h, int comp, const Pixels& px) {
  std::string out;
  stbi_write_png_to_func(Append, &out, w, h, comp, px.data(), w * comp);
  return out;
}

inline std::string Bmp(int w, int h, int comp, const Pixels& px) {
  std::string out;
  stbi_write_bmp_to_func(Append, &out, w, h, comp, px.data());
  return out;
}

inline std::string Tga(int w, int h, int comp, const Pixels& px, bool rle = false) {
  std::string out;
  int old = stbi_write_tga_with_rle;
  stbi_write_tga_with_rle = rle ? 1 : 0;
  stbi_write_tga_to_func(Append, &out, w, h, comp, px.data());
  stbi_write_tga_with_rle = old;
  return out;
}

// A GIF with a four-colour palette and one frame of palette indices. The
// image data are 3-bit codes, a clear code before every second pixel, so the
// code size never grows.
inline std::string Gif(int w, int h, const unsigned char palette[4][3], const std::vector<int>& indices) {
  std::string g = "GIF89a";
  auto u16 = [&](int v) {
    g += static_cast<char>(v & 255);
    g += static_cast<char>(v >> 8);
  };
  u16(w);
  u16(h);
  g += static_cast<char>(0x81);  // global palette of 4 entries
  g += '\0';
  g += '\0';
  for (int i = 0; i < 4; i++)
    for (int c = 0; c < 3; c++) g += static_cast<char>(palette[i][c]);
  g += ',';
  u16(0);
  u16(0);
  u16(w);
  u16(h);
  g += '\0';
  g += static_cast<char>(2);  // minimum code size
  std::string data;
  unsigned acc = 0;
  int bits = 0;
  auto put = [&](int code) {
    acc |= static_cast<unsigned>(code) << bits;
    bits += 3;
    while (bits >= 8) {
      data += static_cast<char>(acc & 255);
      acc >>= 8;
      bits -= 8;
    }
  };
  for (size_t i = 0; i < indices.size(); i++) {
    if (i % 2 == 0) put(4);
    put(indices[i]);
  }
  put(5);
  if (bits) data += static_cast<char>(acc & 255);
  for (size_t i = 0; i < data.size(); i += 255) {
    size_t n = std::min<size_t>(255, data.size() - i);
    g += static_cast<char>(n);
    g += data.substr(i, n);
  }
  g += '\0';
  g += ';';
  return g;
}

// A baseline JPEG of 1 (grey) or 3 (RGB) components at the given quality,
// without chroma subsampling.
inline std::string Jpeg(int w, int h, int comp, const Pixels& px, int quality = 100) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = comp;
  c.in_color_space = comp == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  for (int i = 0; i < c.num_components; i++) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(&px[static_cast<size_t>(c.next_scanline) * w * comp]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::string out(reinterpret_cast<char*>(mem), size);
  jpeg_destroy_compress(&c);
  free(mem);
  return out;
}

// The JPEG with the sizes in its frame header replaced.
inline std::string JpegWithDeclaredSize(std::string jpeg, int w, int h) {
  for (size_t i = 2; i + 9 < jpeg.size(); i++) {
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF && static_cast<unsigned char>(jpeg[i + 1]) == 0xC0) {
      jpeg[i + 5] = static_cast<char>(h >> 8);
      jpeg[i + 6] = static_cast<char>(h & 255);
      jpeg[i + 7] = static_cast<char>(w >> 8);
      jpeg[i + 8] = static_cast<char>(w & 255);
      break;
    }
  }
  return jpeg;
}

}  // namespace imgfix

#endif
