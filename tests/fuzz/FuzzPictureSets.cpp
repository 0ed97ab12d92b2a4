// Picture sets: a ".ttx" file read into sets, stages and textures, animated
// for a few frames, written and read again.
#include <cstdlib>
#include <string>

#include "EngPicture.h"
#include "FuzzHarness.h"

// Each input goes to one fixed file in the work folder, overwritten on every run, and is loaded
// from there into a fresh picture. A refused load ends the run quietly. An accepted one has its
// stages walked and its frames ticked before the save, and only a failed reload or a changed set
// count aborts.
static void MakeSeeds(const fuzz::Seeds& seeds) {
  seeds.Write("sets.ttx",
              "{\"Draw Area\":[0,0,640,480],\"Textures\":[{\"Path\":\"\",\"Filename\":\"T0.png\"},"
              "{\"Path\":\"\",\"Filename\":\"T1.png\"}],\"Sets\":[{\"Name\":\"Back\",\"Stages\":["
              "{\"TexNum\":0,\"Show\":1,\"Alpha Level\":1,\"Alpha Throb On\":1,\"Alpha Throb Min Level\":0.2,"
              "\"Alpha Throb Speed\":0.5,\"Alpha Throb Mult\":1,\"TC Default\":1,\"TC Tile\":[2,1],"
              "\"Trans Type\":2,\"Trans Random Area\":[0.1,0.2,0.3,0.4],\"Rotation Type\":3},"
              "{\"TexNum\":1,\"Alpha Level\":0.5,\"Alpha Throb On\":0,\"Alpha Throb Min Level\":0,"
              "\"Alpha Throb Speed\":1,\"Alpha Throb Mult\":2}]}]}");
  // Holds its stage under "Layers", with no "Sets" or "Draw Area", so mutations also start from
  // this second layout.
  seeds.Write("layers.ttx",
              "{\"Textures\":[{\"Path\":\"\",\"Filename\":\"L.png\"}],\"Layers\":[{\"TexNum\":0,\"Alpha Level\":0.75,"
              "\"Alpha Throb On\":1,\"Alpha Throb Min Level\":0.25,\"Alpha Throb Speed\":2,\"Alpha Throb Mult\":3}]}");
  seeds.Write("empty.ttx", "{\"Sets\":[]}");
}

QUOBE_FUZZ_HARNESS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = fuzz::WorkFolder();
  if (!fuzz::WriteFile(folder + "/input.ttx", data, size)) return 0;
  EngPicture picture;
  if (!picture.LoadFromFile(folder.c_str(), "input", 1, 1)) return 0;
  int sets = picture.GetNumSets();
  for (int s = 0; s < sets; s++) {
    EngPictureSet* set = picture.GetSet(s);
    int stages = picture.GetNumStages(set);
    for (int i = 0; i < stages; i++) {
      EngPictureStageGroups groups;
      // The groups are not checked; the call is made so that a fault while working them out shows
      // up.
      picture.GetStageGroups(set, i, &groups);
    }
  }
  for (int frame = 0; frame < 4; frame++) picture.Tick(1.0f);
  // What was read is written, and reads again with as many sets.
  if (picture.SaveToFile(folder.c_str(), "again", 1)) {
    EngPicture again;
    // The count is compared only after a successful load, since || stops at the first true side. A
    // save that fails is accepted.
    if (!again.LoadFromFile(folder.c_str(), "again", 1, 1) || again.GetNumSets() != sets) abort();
  }
  return 0;
}
