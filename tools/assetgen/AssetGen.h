// What every maker of the asset generator shares: where files go, the
// inputs from Debian packages, and the record of how each file was made
// (which becomes the provenance file).
#ifndef ASSETGEN_ASSETGEN_H
#define ASSETGEN_ASSETGEN_H

#include <mutex>
#include <string>
#include <vector>

#include "Raster.h"

namespace ag {

class Context {
 public:
  std::string out_dir;    // the resources folder being filled
  std::string flags_dir;  // iso-flags-svg's country-4x3 folder
  std::string flags_copyright;
  std::string lame;       // the MP3 encoder program
  std::string font_file;  // VeraBd.ttf: each group opens its own face
  std::string only;       // when set, only files whose name contains it are made

  // The full path of a file of the resources folder.
  std::string Path(const std::string& name) const;
  // Whether `name` is to be made in this run.
  bool Wanted(const std::string& name) const;
  // Records that `name` was made and how; `ok` false records a failure.
  void Made(const std::string& name, const std::string& making, bool ok);

  struct Entry {
    std::string name, making;
  };
  std::vector<Entry> made;
  std::vector<std::string> failed;

 private:
  std::mutex lock_;
};

// The groups of files; each writes its files through the context. They run
// side by side, each on its own thread.
void MakePictures(Context& ctx);
void MakeAtlases(Context& ctx);
void MakeFlags(Context& ctx);
void MakeGameAds(Context& ctx);
void MakeSounds(Context& ctx);
void MakeMusic(Context& ctx);
// Parts of the pictures group.
void MakePanels(Context& ctx);
void MakeMenuPictures(Context& ctx);

// Writers that also record the file.
void SavePng(Context& ctx, const std::string& name, const Image& img, bool alpha, const std::string& making,
             bool dither = false);
void SaveJpg(Context& ctx, const std::string& name, const Image& img, const std::string& making, int quality = 93);
void SaveTga(Context& ctx, const std::string& name, const Image& img, const std::string& making);
void SaveBmp(Context& ctx, const std::string& name, const Image& img, const std::string& making);

}  // namespace ag

#endif
