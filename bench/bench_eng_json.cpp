// Throughput of the JSON helpers on a picture-set file of about 1 MB: the
// reader (file to document) and the writer (document to text). The file is
// made here, as a picture set with many sets and stages. Prints its
// figures; it checks results only to make sure it measured real work.
#include <cstdio>
#include <cstring>
#include <string>

#include "BenchSupport.h"
#include "EngDebug.h"
#include "EngJson.h"
#include "EngMisc.h"

// One stage with the keys picture sets use.
static json::Object Stage(int i) {
  json::Object stage;
  stage["TexNum"] = i % 7;
  stage["Show"] = 1;
  stage["Pos"] = json::Array::array({0.125 * (i % 8), 0.25, 0.5, 0.375});
  stage["Alpha Level"] = 0.75;
  stage["Alpha Throb On"] = i % 2;
  stage["Alpha Throb Min Level"] = 0.25;
  stage["Alpha Throb Speed"] = 2.5;
  stage["Alpha Throb Mult"] = 1;
  stage["Trans Type"] = i % 5;
  stage["Trans Time"] = 0.3;
  stage["TC Default"] = 1;
  stage["TC Tile"] = json::Array::array({1, 1});
  stage["Rotation Type"] = i % 3;
  stage["Rotation Speed"] = 12.5;
  return stage;
}

// A picture set of about `bytes` bytes of text, ASCII only.
static json::Object PictureSet(size_t bytes) {
  json::Object document;
  document["Draw Area"] = json::Array::array({0, 0, 640, 480});
  json::Array textures = json::Array::array();
  for (int i = 0; i < 7; i++) {
    json::Object texture;
    texture["Path"] = "";
    texture["Filename"] = "Texture" + std::to_string(i) + ".png";
    textures.push_back(std::move(texture));
  }
  document["Textures"] = std::move(textures);
  json::Array sets = json::Array::array();
  size_t approx = 0;
  for (int s = 0; approx < bytes; s++) {
    json::Object set;
    set["Name"] = "Set number " + std::to_string(s);
    json::Array stages = json::Array::array();
    for (int i = 0; i < 8; i++) stages.push_back(Stage(s * 8 + i));
    set["Stages"] = std::move(stages);
    std::string text;
    json::Writer::Write(set, text);
    approx += text.size() + 1;
    sets.push_back(std::move(set));
  }
  document["Sets"] = std::move(sets);
  return document;
}

int main() {
  const std::string folder = bench::MakeTempFolder("bench_eng_json");
  if (folder.empty()) return 1;
  DebugSetLogFilename((folder + "/log.txt").c_str(), 1);
  int failures = 0;

  json::Object document = PictureSet(1000 * 1000);
  std::string path = folder + "/Pictures.ttx";
  if (!EngJsonWriteObjectToFile(document, path.c_str())) return 1;
  char* text = EngJsonWriteObjectToString(document);
  if (!text) return 1;
  size_t size = strlen(text);
  EngFree(text, 0, "Bench");

  const int runs = 15;
  double read = bench::Median(runs, [&] {
    json::Object back;
    if (!EngJsonReadObjectFromFile(&back, path.c_str()) || back.size() != document.size()) failures++;
  });
  double write = bench::Median(runs, [&] {
    char* out = EngJsonWriteObjectToString(document);
    if (!out) failures++;
    EngFree(out, 0, "Bench");
  });

  // The same file with one ISO-8859-1 name: read as 8-bit text.
  document["Sets"][0]["Name"] = "Zo\xe9";
  std::string latin1_path = folder + "/Latin1.ttx";
  if (!EngJsonWriteObjectToFile(document, latin1_path.c_str())) return 1;
  int latin1_failures = 0;
  double latin1 = bench::Median(runs, [&] {
    json::Object back;
    if (!EngJsonReadObjectFromFile(&back, latin1_path.c_str())) latin1_failures++;
  });

  printf("picture-set file: %zu bytes\n", size);
  printf("%-34s %8.2f ms %8.1f MB/s\n", "read (file to document)", read * 1e3, size / read / 1e6);
  printf("%-34s %8.2f ms %8.1f MB/s\n", "write (document to text)", write * 1e3, size / write / 1e6);
  if (latin1_failures) {
    printf("%-34s %8s\n", "read, one ISO-8859-1 name", "refused");
  } else {
    printf("%-34s %8.2f ms %8.1f MB/s\n", "read, one ISO-8859-1 name", latin1 * 1e3, size / latin1 / 1e6);
  }
  bench::RemoveFolder(folder);
  if (failures) {
    fprintf(stderr, "bench_eng_json: %d failures\n", failures);
    return 1;
  }
  return 0;
}
