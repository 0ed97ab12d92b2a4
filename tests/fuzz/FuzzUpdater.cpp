// The update check's reply and the download's file name taken from a link.
// The first byte chooses: 0 a reply taken after a clean start, 1 a reply
// taken after one that left a link, otherwise a link given to the download
// (the other-games pages give theirs); the rest is the reply or the link.
//
// A reply, of whatever bytes: refused exactly when it is empty or begins
// " X"; otherwise the reply kept is the reply's text (as far as a NUL, at
// most UPDATER_HTML_SIZE - 1 bytes) cut at its first link marker (a link
// of 256 characters or more is refused and the text is cut 256 characters
// behind the marker instead), and the link is the marker's whole link when
// there is one, else the earlier link. A link's file name, when one is taken, is 1 to 63 characters of
// A-Z a-z 0-9 . _ + - not beginning with ".", the last part of an http or
// https link's path: a file in the download folder and nothing else. A
// violation aborts.
//
// The seeds are update replies with links under the build's downloads
// address, and links of that form.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzHarness.h"
#include "OnlineSettings.h"
#include "Updater.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "FuzzUpdater: %s\n", what);
  abort();
}

std::string DownloadsBase() {
  const char* base = OnlineSettingsGetDownloadsBase();
  return base ? base : "https://downloads.example.test/games/";
}

const char kMarker[] = "#DL:<";

void MakeSeeds(const fuzz::Seeds& seeds) {
  const std::string link = DownloadsBase() + "Quobe_2.43_Linux.tar.gz";
  const std::string out_of_date = "Quobe! 2.42 is out of date.\n\nVersion 2.43 brings new puzzles.\n";
  seeds.Write("reply-with-link", std::string(1, '\0') + out_of_date + kMarker + link + ">\n");
  seeds.Write("reply-without-link", std::string(1, '\0') + out_of_date);
  seeds.Write("reply-short-marker", std::string(1, '\1') + out_of_date + kMarker + "x>");
  seeds.Write("reply-long-link", std::string(1, '\0') + out_of_date + kMarker + link + std::string(300, 'a') + ">");
  seeds.Write("reply-unclosed-link", std::string(1, '\1') + out_of_date + kMarker + link);
  seeds.Write("reply-up-to-date", std::string(1, '\0') + "You have the latest version.");
  seeds.Write("reply-failed", std::string(1, '\0') + " X 17");
  seeds.Write("link", std::string(1, '\2') + link);
  seeds.Write("link-query", std::string(1, '\2') + DownloadsBase() + "dir/Game_1.2+x-y.zip?from=game#top");
}

// What a download would be named; checks the name when one is taken.
void CheckFileName(const char* link) {
  char name[UPDATER_FILE_NAME_MAX + 1];
  memset(name, 'z', sizeof(name));
  if (!UpdaterFileNameFromLink(link, name, sizeof(name))) return;
  Require(strncmp(link, "http://", 7) == 0 || strncmp(link, "https://", 8) == 0, "http or https only");
  const size_t length = strnlen(name, sizeof(name));
  Require(length >= 1 && length <= UPDATER_FILE_NAME_MAX, "name length");
  Require(name[0] != '.', "no hidden file, no \"..\"");
  for (size_t i = 0; i < length; i++) {
    const char c = name[i];
    Require((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                c == '+' || c == '-',
            "name characters");
  }
  // The last part of the link's path.
  const std::string whole = link;
  const size_t end = whole.find_first_of("?#", whole.find("//") + 2);
  const std::string path = whole.substr(0, end);
  Require(path.size() > length && path.compare(path.size() - length, length, name) == 0 &&
              path[path.size() - length - 1] == '/',
          "the link's last part");
  // A name a smaller room cannot hold is refused.
  char small[8];
  if (UpdaterFileNameFromLink(link, small, sizeof(small))) Require(length < sizeof(small), "room for the name");
}

void CheckReply(const uint8_t* data, size_t size, bool earlier_link) {
  UpdaterResetForTests();
  std::string earlier;
  if (earlier_link) {
    const std::string reply = "Quobe! is out of date.#DL:<" + DownloadsBase() + "Earlier.tar.gz>";
    Require(UpdaterTakeReply(reply.data(), reply.size()) == 1, "the earlier reply");
    earlier = UpdaterGetLink();
    Require(!earlier.empty(), "the earlier link");
  }
  const char* bytes = reinterpret_cast<const char*>(data);
  const char result = UpdaterTakeReply(bytes, size);

  std::string text(bytes, strnlen(bytes, size < UPDATER_HTML_SIZE - 1 ? size : UPDATER_HTML_SIZE - 1));
  const bool refused = text.empty() || text.compare(0, 2, " X") == 0;
  Require(result == (refused ? 0 : 1), "refused exactly when empty or \" X\"");
  const char* link = UpdaterGetLink();
  Require(memchr(link, 0, UPDATER_LINK_SIZE) != nullptr, "link terminated");
  if (refused) {
    Require(earlier == link, "a refused reply keeps the link");
    return;
  }
  std::string want_link = earlier;
  const size_t marker = text.find(kMarker);
  if (marker != std::string::npos) {
    const std::string rest = text.substr(marker);
    const size_t close = rest.find('>', 5);
    if (rest.size() >= 11 && rest.size() < 256 && close != std::string::npos) want_link = rest.substr(5, close - 5);
    text.resize(rest.size() >= 256 ? marker + 256 : marker);
  }
  const char* kept = UpdaterGetReply();
  Require(memchr(kept, 0, UPDATER_HTML_SIZE) != nullptr, "reply terminated");
  Require(text == kept, "the reply kept is the text before the marker");
  Require(want_link == link, "the marker's whole link, else the earlier one");
  CheckFileName(link);
}

}  // namespace

QUOBE_FUZZ_HARNESS(MakeSeeds)
// A reply is kept to UPDATER_HTML_SIZE - 1 bytes; a little more is tried.
QUOBE_FUZZ_MAX_LEN(1 + UPDATER_HTML_SIZE + 64)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] < 2) {
    CheckReply(data + 1, size - 1, data[0] == 1);
  } else {
    const std::string link(reinterpret_cast<const char*>(data) + 1, size - 1);
    CheckFileName(link.c_str());
  }
  return 0;
}
