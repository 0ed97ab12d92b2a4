// The asset generator: makes every picture, sound and song of the game's
// resources folder, and the provenance file that says how each was made.
//
//   assetgen --out <folder> --font <VeraBd.ttf> --flags <country-4x3 folder>
//            --flags-copyright <file> --lame <program>
//            --provenance-head <file> [--only <part of a name>]
//
// The same inputs give the same bytes. The groups of files are made side by
// side; each prints how long it took.
#include "AssetGen.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace ag {

// Reads the command line, checks the font and the provenance head, then runs six groups of makers
// on a small pool of threads and writes the provenance text from what they recorded. The makers
// share one Context, whose options are set before the threads start and whose lists are filled
// through Made under a lock. A failed file does not stop the others, but its name ends up in
// `failed` and turns the exit code to 1.
std::string Context::Path(const std::string& name) const { return out_dir + "/" + name; }

bool Context::Wanted(const std::string& name) const { return only.empty() || name.find(only) != std::string::npos; }

// Groups on different threads call this, so both lists need the lock. A failed name never enters
// `made` and so stays out of the provenance file.
void Context::Made(const std::string& name, const std::string& making, bool ok) {
  std::lock_guard<std::mutex> hold(lock_);
  if (ok)
    made.push_back({name, making});
  else
    failed.push_back(name);
}

// The file is written while the arguments are evaluated, before Made takes its lock, so threads
// can encode side by side.
void SavePng(Context& ctx, const std::string& name, const Image& img, bool alpha, const std::string& making,
             bool dither) {
  ctx.Made(name, making, WritePng(ctx.Path(name), img, alpha, dither));
}
void SaveJpg(Context& ctx, const std::string& name, const Image& img, const std::string& making, int quality) {
  ctx.Made(name, making, WriteJpg(ctx.Path(name), img, quality));
}
void SaveTga(Context& ctx, const std::string& name, const Image& img, const std::string& making) {
  ctx.Made(name, making, WriteTga(ctx.Path(name), img));
}
void SaveBmp(Context& ctx, const std::string& name, const Image& img, const std::string& making) {
  ctx.Made(name, making, WriteBmp(ctx.Path(name), img));
}

}  // namespace ag

namespace {

bool ReadText(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  // An empty file sets the fail bit of `s`, not checked here, so it reads as empty text and still
  // counts as success.
  s << in.rdbuf();
  *text = s.str();
  return true;
}

bool WriteText(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first so that the file is closed even after a short write; it also reports errors
  // from flushing the buffer.
  return fclose(f) == 0 && ok;
}

int Usage(const char* program) {
  fprintf(stderr,
          "usage: %s --out <folder> --font <ttf> --flags <svg folder> --flags-copyright <file>\n"
          "          --lame <program> --provenance-head <file> [--only <part of a name>]\n",
          program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ag::Context ctx;
  std::string head_file;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    // Each option takes a value, so a last argument standing alone is a usage error.
    if (i + 1 >= argc) return Usage(argv[0]);
    std::string v = argv[++i];
    if (a == "--out")
      ctx.out_dir = v;
    else if (a == "--font")
      ctx.font_file = v;
    else if (a == "--flags")
      ctx.flags_dir = v;
    else if (a == "--flags-copyright")
      ctx.flags_copyright = v;
    else if (a == "--lame")
      ctx.lame = v;
    else if (a == "--provenance-head")
      head_file = v;
    else if (a == "--only")
      ctx.only = v;
    else
      return Usage(argv[0]);
  }
  if (ctx.out_dir.empty() || ctx.font_file.empty() || ctx.flags_dir.empty() || ctx.lame.empty() ||
      head_file.empty())
    return Usage(argv[0]);
  {
    ag::Font probe(ctx.font_file);
    if (!probe.Ok()) {
      fprintf(stderr, "assetgen: cannot read the font %s\n", ctx.font_file.c_str());
      return 1;
    }
  }
  std::string head;
  // Read before the making starts, so that a wrong path fails at once.
  if (!ReadText(head_file, &head)) {
    fprintf(stderr, "assetgen: cannot read %s\n", head_file.c_str());
    return 1;
  }
  // Fails when the folder already exists, which is fine. Missing parent folders are not created.
  mkdir(ctx.out_dir.c_str(), 0755);

  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  struct Group {
    const char* name;
    void (*make)(ag::Context&);
    double seconds;
  };
  // The slowest groups first, so that they start at once.
  Group groups[] = {
      {"music", ag::MakeMusic, 0},       {"pictures", ag::MakePictures, 0}, {"atlases", ag::MakeAtlases, 0},
      {"flags", ag::MakeFlags, 0},       {"game ads", ag::MakeGameAds, 0},  {"sounds", ag::MakeSounds, 0},
  };
  // hardware_concurrency may return 0 when the count is unknown; without the floor of 1 no group
  // would run.
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  size_t next = 0;
  std::mutex take;
  auto worker = [&]() {
    while (true) {
      Group* g;
      {
        // Held just to take an index; holding it during make would run the groups one after
        // another.
        std::lock_guard<std::mutex> hold(take);
        if (next >= sizeof(groups) / sizeof(groups[0])) return;
        g = &groups[next++];
      }
      auto t0 = Clock::now();
      g->make(ctx);
      g->seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    }
  };
  std::vector<std::thread> threads;
  // Six is the number of groups, so more threads would find no work. With 4 cores, "game ads"
  // waits for the first worker to finish.
  for (unsigned i = 0; i < std::min(cores, 6u); i++) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  for (const Group& g : groups) printf("assetgen: %-9s %6.2f s\n", g.name, g.seconds);

  if (!ctx.flags_copyright.empty() && ctx.Wanted("iso-flags-svg-COPYRIGHT.txt")) {
    std::string text;
    bool ok = ReadText(ctx.flags_copyright, &text) &&
              WriteText(ctx.Path("iso-flags-svg-COPYRIGHT.txt"),
                        "The country flags of CountryFlags512.png and CountryFlags1024.png (all but England,\n"
                        "Northern Ireland and the Netherlands Antilles, which assetgen draws itself) are\n"
                        "rendered from Debian's package iso-flags-svg. Its copyright file follows.\n\n" +
                            text);
    ctx.Made("iso-flags-svg-COPYRIGHT.txt", "copied: the copyright and public-domain dedication of iso-flags-svg",
             ok);
  }

  // The order of recording depends on thread timing; sorting keeps the provenance text the same
  // between runs.
  std::sort(ctx.made.begin(), ctx.made.end(),
            [](const ag::Context::Entry& a, const ag::Context::Entry& b) { return a.name < b.name; });
  std::string prov = head;
  if (!prov.empty() && prov.back() != '\n') prov += '\n';
  prov += "\nMade at build time by this project's asset generator (tools/assetgen)\n";
  for (const auto& e : ctx.made) prov += "- " + e.name + ": " + e.making + "\n";
  // A run with `only` set knows just some of the files, and would replace the full list with a
  // partial one.
  if (ctx.only.empty() && !WriteText(ctx.Path("PROVENANCE.txt"), prov)) ctx.failed.push_back("PROVENANCE.txt");

  double total = std::chrono::duration<double>(Clock::now() - start).count();
  printf("assetgen: %zu files in %.2f s\n", ctx.made.size(), total);
  if (!ctx.failed.empty()) {
    for (const auto& f : ctx.failed) fprintf(stderr, "assetgen: could not make %s\n", f.c_str());
    return 1;
  }
  return 0;
}
