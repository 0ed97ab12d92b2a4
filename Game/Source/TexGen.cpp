#include "TexGen.h"

#include <dirent.h>
#include <glib.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngImageLoader.h"
#include "EngJpeg.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngTga.h"
#include "PrefFolder.h"

namespace {

const int kCellsPerRow = 8;
const int kCellsPerSheet = kCellsPerRow * kCellsPerRow;
const int kSheetSide = kCellsPerRow * TEXGEN_FRAME_SIZE;

char texgen_filename[PF_BUFFER_SIZE];
// The run's own folder for the frames while the data folder cannot be
// written: made on first need, removed by TexGenRemoveRunFolder.
char texgen_run_folder[PF_BUFFER_SIZE] = "";

const char* RunFolder() {
  if (!texgen_run_folder[0]) {
    std::string pattern = std::string(g_get_tmp_dir()) + "/Quobe-Rolls-XXXXXX";
    EngSafeStrcpy(texgen_run_folder, pattern.c_str(), sizeof(texgen_run_folder));
    if (pattern.size() >= sizeof(texgen_run_folder) || !mkdtemp(texgen_run_folder)) {
      DebugErrorAlt(ENG_FUNC, "Could not make a folder for the roll frames <%s>", pattern.c_str());
      texgen_run_folder[0] = 0;
      return nullptr;
    }
  }
  return texgen_run_folder;
}

void FramePath(const char* folder, int colour, int frame) {
  snprintf(texgen_filename, sizeof(texgen_filename), "%s/Roll_%02d_%02d.tga", folder, colour, frame);
}

// A decoded picture with four 8-bit channels a pixel, rows from the top;
// the colour is as stored (never multiplied by alpha).
struct Picture {
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  ~Picture() { Free(); }
  void Free() {
    if (pixels) EngFree(pixels, 0, "TexGen");
    pixels = nullptr;
    width = height = 0;
  }
};

// Decodes a picture through the engine's loaders. With `need_alpha` the
// file must carry an alpha channel of its own.
char LoadPicture(const char* file, char need_alpha, Picture* out) {
  out->Free();
  int w = 0, h = 0, channels = 0;
  unsigned char* data;
  if (EngImageLoaderIsJpegFile(file)) {
    if (need_alpha) return 0;
    data = EngTextureGL_JpegLoadTextureToData(file, SOIL_LOAD_RGBA, 0, &w, &h, &channels);
  } else {
    data = SOIL_load_OGL_texture_to_memory(file, SOIL_LOAD_AUTO, 0, &w, &h, &channels);
    if (data && channels != 4) {
      EngFree(data, 0, "TexGen");
      if (need_alpha) return 0;
      data = SOIL_load_OGL_texture_to_memory(file, SOIL_LOAD_RGBA, 0, &w, &h, &channels);
    }
  }
  if (!data) return 0;
  if (channels != 4 || w <= 0 || h <= 0) {
    EngFree(data, 0, "TexGen");
    return 0;
  }
  out->pixels = data;
  out->width = w;
  out->height = h;
  return 1;
}

// No frame can be made without an input picture that did not load: the
// error popup of the run that ends for it names the file.
void NoteInputNotLoaded(const char* file) {
  EngMainNoteFileNotLoaded(file);
  EngMainNoteRequiredFileNotLoaded(file);
}

// One frame: the sheet's cell (x, y) with the mask's alpha, as the image
// buffer's B, G, R, A pixels, rows from the top.
void ComposeFrame(const Picture& sheet, int cell_x, int cell_y, const Picture& mask, EngTga* out) {
  unsigned char* dst = out->GetData();
  for (int y = 0; y < TEXGEN_FRAME_SIZE; y++) {
    const unsigned char* src =
        sheet.pixels + (static_cast<size_t>(cell_y + y) * sheet.width + cell_x) * 4;
    const unsigned char* alpha = mask.pixels + static_cast<size_t>(y) * mask.width * 4;
    for (int x = 0; x < TEXGEN_FRAME_SIZE; x++, src += 4, alpha += 4, dst += 4) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      dst[3] = alpha[3];
    }
  }
}

}  // namespace

const char* TexGenGetFilename(int colour, int frame) {
  if (!PrefFolderIsMainFolderReadOnly()) {
    FramePath(PrefFolderGetSubFolder("Rolls", 1), colour, frame);
    return texgen_filename;
  }
  // A data folder that cannot be written: its cached frame while that is
  // good, else one made for this run alone.
  FramePath(PrefFolderGetSubFolder("Rolls", 0), colour, frame);
  if (TexGenIsFrameFileGood(texgen_filename)) return texgen_filename;
  const char* run = RunFolder();
  if (run) FramePath(run, colour, frame);
  return texgen_filename;
}

void TexGenRemoveRunFolder() {
  if (!texgen_run_folder[0]) return;
  if (DIR* folder = opendir(texgen_run_folder)) {
    while (dirent* e = readdir(folder)) {
      if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
      unlink((std::string(texgen_run_folder) + "/" + e->d_name).c_str());
    }
    closedir(folder);
  }
  rmdir(texgen_run_folder);
  texgen_run_folder[0] = 0;
}

char TexGenIsFrameFileGood(const char* path) {
  if (!EngFileExists(path, 0) || EngFileGetFileSize(path, 0) != TEXGEN_FILE_SIZE) return 0;
  unsigned char header[ENG_TGA_HEADER_SIZE];
  EngFile file;
  if (!file.OpenForReadingIfExists(path, 0) || !file.Read(header, sizeof(header), 0)) return 0;
  const int width = header[12] | header[13] << 8;
  const int height = header[14] | header[15] << 8;
  return header[0] == 0 && header[1] == 0 && header[2] == 2 && width == TEXGEN_FRAME_SIZE &&
         height == TEXGEN_FRAME_SIZE && header[16] == 32;
}

char TexGenDo() {
  Picture mask, sheet;
  int loaded_sheet = -1;
  EngTga frame;
  // Cell counter: sheet number and the cell's top-left pixel.
  int sheet_num = 0, cell_x = 0, cell_y = 0;
  for (int colour = 0; colour < TEXGEN_NUM_COLOURS; colour++) {
    for (int f = 0; f < TEXGEN_NUM_FRAMES; f++) {
      char path[PF_BUFFER_SIZE];
      EngSafeStrcpy(path, TexGenGetFilename(colour, f), sizeof(path));
      if (!TexGenIsFrameFileGood(path)) {
        if (!mask.pixels) {
          if (!LoadPicture("RollAlpha64.tga", 1, &mask) || mask.width < TEXGEN_FRAME_SIZE ||
              mask.height < TEXGEN_FRAME_SIZE) {
            DebugErrorAlt(ENG_FUNC, "Could not load ball alpha texture");
            NoteInputNotLoaded("RollAlpha64.tga");
            return 0;
          }
        }
        if (loaded_sheet != sheet_num) {
          char name[16];
          snprintf(name, sizeof(name), "%02d.jpg", sheet_num);
          if (!LoadPicture(name, 0, &sheet) || sheet.width < kSheetSide || sheet.height < kSheetSide) {
            DebugErrorAlt(ENG_FUNC, "Could not load roll sheet <%s>", name);
            NoteInputNotLoaded(name);
            return 0;
          }
          loaded_sheet = sheet_num;
        }
        if (!frame.GetData() &&
            !frame.CreateWithColour(TEXGEN_FRAME_SIZE, TEXGEN_FRAME_SIZE, 32, 0.0f, 0.0f, 0.0f, 1.0f)) {
          return 0;
        }
        ComposeFrame(sheet, cell_x, cell_y, mask, &frame);
        if (!frame.SaveToFile(path)) {
          DebugErrorAlt(ENG_FUNC, "Could not save roll texture <%s>", path);
          return 0;
        }
      }
      // The next cell, row by row, sheet after sheet.
      cell_x += TEXGEN_FRAME_SIZE;
      if (cell_x >= kSheetSide) {
        cell_x = 0;
        cell_y += TEXGEN_FRAME_SIZE;
        if (cell_y >= kSheetSide) {
          cell_y = 0;
          sheet_num++;
        }
      }
    }
  }
  static_assert(TEXGEN_NUM_COLOURS * TEXGEN_NUM_FRAMES <= 6 * kCellsPerSheet, "the frames fit on sheets 00..05");
  return 1;
}
