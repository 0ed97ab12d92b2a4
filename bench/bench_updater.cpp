// Figures of the update check and the download, against the test HTTP
// server on 127.0.0.1 in native windows (needs a display): the time the
// weekly check adds to start-up when no newer version exists (its 2-second
// notice included), and a 20 MB download with its progress window pumped:
// rate and CPU time per MB.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchSupport.h"
#include "CurlInterface.h"
#include "EngMiscDate.h"
#include "EngPlatform_LINUX.h"
#include "EngSystem_LINUX.h"
#include "OnlineSettings.h"
#include "PrefFolder.h"
#include "TestGame.h"
#include "TestHttpServer.h"
#include "Updater.h"

int main() {
  if (!bench::HaveDisplay("bench_updater")) return 0;
  std::string home = bench::MakeTempFolder("bench_updater");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  mkdir((home + "/Desktop").c_str(), 0755);
  testsupport::UnsetProxies();
  TestGameReset();
  EngPlatformInstall_LINUX();
  EngSystemStartGtk_LINUX();
  PrefFolderSetup("QuobeBench", 0, nullptr, 1);
  CurlInterface_InitCurl();

  testsupport::TestHttpServer server;
  OnlineSettings s = OnlineSettingsFromBuild();
  snprintf(s.update_base, sizeof(s.update_base), "%s", server.Base().c_str());
  OnlineSettingsSet(&s);
  server.On("/cgi-bin/common/updater/CheckVersionV2.cgi", testsupport::ReplyPlan::Text("You have the latest version."));

  double start = bench::Wall();
  EngMiscDate last = {2000, 1, 1};
  UpdaterDoWeeklyVersionCheck(&last, UPDATER_PROGRAM_QUOBE, 2.42f, 0);
  double check = bench::Wall() - start;
  printf("weekly check, no new version: %.3f s added to start-up\n", check);
  start = bench::Wall();
  EngMiscDate today = last;
  UpdaterDoWeeklyVersionCheck(&today, UPDATER_PROGRAM_QUOBE, 2.42f, 0);
  printf("weekly check, already done this week: %.6f s\n", bench::Wall() - start);

  const size_t size = 20u << 20;
  server.On("/files/Big.tar.gz", testsupport::ReplyPlan::Large(size, 'q'));
  double cpu = bench::ProcessCpu();
  start = bench::Wall();
  char placed = UpdaterStartDownload(server.Url("/files/Big.tar.gz").c_str());
  double wall = bench::Wall() - start;
  cpu = bench::ProcessCpu() - cpu;
  printf("20 MB download: placed %d, %.3f s, %.1f MB/s, CPU %.2f ms per MB (server thread included)\n", placed, wall,
         20.0 / wall, cpu * 1000.0 / 20.0);
  server.Stop();
  bench::RemoveFolder(home);
  return 0;
}
