// The JSON helpers: a document read from a file, its members fetched, and
// whatever the reader accepts written, read back and written again as the
// same text.
#include <cstdlib>
#include <cstring>
#include <string>

#include "BadInputs.h"
#include "EngJson.h"
#include "EngMath.h"
#include "EngMisc.h"
#include "FuzzHarness.h"

static void MakeSeeds(const fuzz::Seeds& seeds) {
  seeds.Write("picture-set.json",
              "{\"Draw Area\":[0,0,640,480],\"Textures\":[{\"Path\":\"\",\"Filename\":\"T0.png\"}],"
              "\"Sets\":[{\"Name\":\"Zo\xe9\",\"Stages\":[{\"TexNum\":0,\"Show\":1,\"Alpha Level\":0.5,"
              "\"TC Tile\":[1,1]}]}]}");
  seeds.Write("utf8.json", "{\"name\":\"Zo\xc3\xa9 \\u00e9\\n\\u0001\",\"n\":[1,2.5,-3e2,true,false,null],\"o\":{}}");
  seeds.Write("request.json", "{\"ver\":1,\"name\":\"P\\\"Q\\\\\",\"score\":240,\"ratio\":0.1,\"big\":9007199254740993}");
  int i = 0;
  for (const badinputs::Input& input : badinputs::Jsons()) seeds.Write("bad-" + std::to_string(i++), input.bytes);
}
QUOBE_FUZZ_HARNESS(MakeSeeds)

static std::string Written(const json::Object& object) {
  char* text = EngJsonWriteObjectToString(object);
  if (!text) abort();  // a document the reader accepted must be writable
  std::string out = text;
  EngFree(text, 0, "Fuzz");
  return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::WorkFile("input.json");
  if (!fuzz::WriteFile(path, data, size)) return 0;
  json::Object object;
  if (!EngJsonReadObjectFromFile(&object, path.c_str())) return 0;

  // The typed getters on every member.
  for (auto it = object.begin(); it != object.end(); ++it) {
    const char* name = it.key().c_str();
    if (!name[0]) continue;
    eint i = 0;
    float f = 0;
    char buffer[16];
    Dimension d = {};
    char a = 0, b = 0;
    EngJsonGetEIntFromObjectElement(object, name, &i, 0);
    EngJsonGetFloatFromObjectElement(object, name, &f, 0);
    EngJsonGetStringFromObjectElement(object, name, buffer, sizeof(buffer), 0);
    EngJsonGetDimensionFromObject(object, name, &d);
    EngJsonReadNumbersFromObject(object, name, &a, &b, nullptr, nullptr, nullptr);
  }

  // What the reader reads, the writer writes; the reader reads it back and
  // the writer writes the same text again.
  std::string once = Written(object);
  json::Object back;
  if (!EngJsonReadObjectFromString(&back, once.c_str())) abort();
  if (Written(back) != once) abort();
  return 0;
}
