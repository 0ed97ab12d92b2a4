// Countries without a display: the table, lookups by code and name, the
// atlas cells, the locale's country, the flag rectangles beside buttons and
// the module's settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Country.h"
#include "EngMain.h"
#include "EngTexture.h"
#include "EngWindow.h"
#include "TestLog.h"

namespace {

using testsupport::LogCount;
using testsupport::LogHas;
using testsupport::LogText;

class Countries : public testsupport::OwnLogTest {};

// Checks the table's shape: codes of two characters, no code twice and no "UK" among them. The set
// drops repeats, so a doubled code would bring its size below the 222 rows.
TEST_F(Countries, TheTableHasItsRowsAndExceptions) {
  std::set<std::string> codes;
  for (const CountryInfo& c : country_infos) {
    EXPECT_EQ(strlen(c.code), 2u) << c.name;
    codes.insert(c.code);
  }
  EXPECT_EQ(codes.size(), 222u) << "every code once";
  EXPECT_EQ(codes.count("UK"), 0u);

  // Spot checks that take in the exceptions: row and cell number agree except at 142, which points
  // to cell 67. G2, G3 and G4 are the codes of Northern Ireland, Scotland and Wales, and GB is
  // shown as England.
  struct Row {
    int row;
    const char* code;
    const char* name;
    int cell;
  } rows[] = {
      {0, "AF", "Afghanistan", 0},      {1, "AL", "Albania", 1},
      {60, "GB", "England", 60},        {67, "FR", "France", 67},
      {142, "NC", "New Caledonia", 67}, {147, "G2", "Northern Ireland", 147},
      {173, "G3", "Scotland", 173},     {208, "US", "United States", 208},
      {217, "G4", "Wales", 217},        {221, "ZW", "Zimbabwe", 221},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_STREQ(country_infos[r.row].code, r.code);
    EXPECT_STREQ(country_infos[r.row].name, r.name);
    EXPECT_EQ(country_infos[r.row].flag_cell, r.cell);
  }
}

// The rows as the game's design lists them, "code name" in row order,
// copied as written there (names keep their own stops).
const char kDesignedRows[] =
    "AF Afghanistan; AL Albania; DZ Algeria; AS American Samoa; AD Andorra; AO Angola; AI Anguilla; "
    "AQ Antarctica; AG Antigua & Barbuda; AR Argentina; AM Armenia; AW Aruba; AU Australia; AT Austria; "
    "AZ Azerbaijan; BS Bahamas; BH Bahrain; BD Bangladesh; BB Barbados; BY Belarus; BE Belgium; "
    "BZ Belize; BJ Benin; BM Bermuda; BT Bhutan; BO Bolivia; BA Bosnia & Herzegovina; BW Botswana; "
    "BR Brazil; BN Brunei; BG Bulgaria; BF Burkina Faso; BI Burundi; KH Cambodia; CM Cameroon; CA Canada; "
    "CV Cape Verde; KY Cayman Islands; CF Central African Republic; TD Chad; CL Chile; CN China; "
    "CO Colombia; KM Comoros; CG Congo; CD Congo, The Democratic Republic of The; CK Cook Islands; "
    "CR Costa Rica; CI Cote d'Ivoire; HR Croatia; CU Cuba; CY Cyprus; CZ Czech Republic; DK Denmark; "
    "DJ Djibouti; DM Dominica; DO Dominican Republic; EC Ecuador; EG Egypt; SV El Salvador; GB England; "
    "GQ Equatorial Guinea; ER Eritrea; EE Estonia; ET Ethiopia; FJ Fiji; FI Finland; FR France; GA Gabon; "
    "GM Gambia; GE Georgia; DE Germany; GH Ghana; GI Gibraltar; GR Greece; GL Greenland; GD Grenada; "
    "GP Guadeloupe; GU Guam; GT Guatemala; GN Guinea; GW Guinea-Bissau; GY Guyana; HT Haiti; HN Honduras; "
    "HK Hong Kong; HU Hungary; IS Iceland; IN India; ID Indonesia; IR Iran; IQ Iraq; IE Ireland; "
    "IM Isle of Man; IL Israel; IT Italy; JM Jamaica; JP Japan; JO Jordan; KZ Kazakhstan; KE Kenya; "
    "KI Kiribati; KP Korea, Democratic People's Republic of; KR Korea, Republic of; KW Kuwait; "
    "KG Kyrgyzstan; LA Laos; LV Latvia; LB Lebanon; LS Lesotho; LR Liberia; LY Libya; LI Liechtenstein; "
    "LT Lithuania; LU Luxembourg; MO Macao; MK Macedonia; MG Madagascar; MW Malawi; MY Malaysia; "
    "MV Maldives; ML Mali; MT Malta; MH Marshall Islands; MQ Martinique; MR Mauritania; MU Mauritius; "
    "MX Mexico; FM Micronesia; MD Moldova; MC Monaco; MN Mongolia; ME Montenegro; MS Montserrat; "
    "MA Morocco; MZ Mozambique; MM Myanmar; NA Namibia; NR Nauru; NP Nepal; NL Netherlands; "
    "AN Netherlands Antilles; NC New Caledonia; NZ New Zealand; NI Nicaragua; NE Niger; NG Nigeria; "
    "G2 Northern Ireland; NO Norway; OM Oman; PK Pakistan; PW Palau; PS Palestineian Territory, Occupied; "
    "PA Panama; PG Papua New Guinea; PY Paraguay; PE Peru; PH Philippines; PL Poland; PT Portugal; "
    "PR Puerto Rico; QA Qatar; RE Reunion; RO Romania; RU Russian Federation; RW Rwanda; "
    "KN St Kitts & Nevis; LC St Lucia; VC St Vincent & The Grenadines; WS Samoa; SM San Marino; "
    "ST Sao Tome & Principe; SA Saudi Arabia; G3 Scotland; SN Senegal; RS Serbia; SC Seychelles; "
    "SL Sierra Leone; SG Singapore; SK Slovakia; SI Slovenia; SB Solomon Islands; SO Somalia; "
    "ZA South Africa; ES Spain; LK Sri Lanka; SD Sudan; SR Suriname; SZ Swaziland; SE Sweden; "
    "CH Switzerland; SY Syria; TW Taiwan; TJ Tajikistan; TZ Tanzania; TH Thailand; TL Timor-Leste; "
    "TG Togo; TO Tonga; TT Trinidad & Tobago; TN Tunisia; TR Turkey; TM Turkmenistan; "
    "TC Turks & Caicos Islands; TV Tuvalu; UG Uganda; UA Ukraine; AE United Arab Emirates; "
    "US United States; UY Uruguay; UZ Uzbekistan; VU Vanuatu; VA Vatican City; VE Venezuela; VN Viet Nam; "
    "VG Virgin Islands, British; VI Virgin Islands, U.S.; G4 Wales; EH Western Sahara; YE Yemen; "
    "ZM Zambia; ZW Zimbabwe";

// Cuts the list into entries and compares the whole table with it, so a row added, removed or
// moved in country_infos must be changed in kDesignedRows as well.
TEST_F(Countries, EveryRowIsTheDesignedOne) {
  std::vector<std::string> rows;
  const std::string all = kDesignedRows;
  // The push comes before the break, so the last entry, which has no "; " after it, is kept. The
  // first entry, "AF Afghanistan", has 14 characters: end is 14 and the next search starts at 16.
  for (size_t from = 0;;) {
    const size_t end = all.find("; ", from);
    rows.push_back(all.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) break;
    from = end + 2;
  }
  // Stops the test on a wrong count, because the loop below uses the entry's index in
  // country_infos and a longer list would read past the table.
  ASSERT_EQ(rows.size(), static_cast<size_t>(COUNTRY_NUM_COUNTRIES));
  for (size_t i = 0; i < rows.size(); i++) {
    SCOPED_TRACE(rows[i]);
    const CountryInfo& c = country_infos[i];
    // An entry is two code characters, a space and the name, so the code is at 0 and the name
    // starts at 3.
    EXPECT_EQ(rows[i].substr(0, 2), c.code) << "row " << i;
    // One name is shown spelt right; every other is as listed.
    const std::string name =
        rows[i] == "PS Palestineian Territory, Occupied" ? "Palestinian Territory, Occupied" : rows[i].substr(3);
    EXPECT_EQ(name, c.name) << "row " << i;
    // Each row has its own flag cell, but New Caledonia shows France's.
    EXPECT_EQ(c.flag_cell, rows[i] == "NC New Caledonia" ? 67 : static_cast<int>(i)) << "row " << i;
  }
}

TEST_F(Countries, CodesGiveRowsAndNames) {
  // map_uk goes to the number lookup only. Without it "UK" gives 223, a flag cell beyond the
  // table's last row, 221, so that result must not index country_infos; with it "UK" gives
  // England's row, 60. Lookups match the whole code and its case: "fr" and "FRA" are unknown.
  struct Case {
    const char* code;
    char map_uk;
    int row;
    const char* name;
    const char* logged;
  } cases[] = {
      {"UK", 0, 223, "England", nullptr},
      {"UK", 1, 60, "England", nullptr},
      {"GB", 0, 60, "England", nullptr},
      {"FR", 1, 67, "France", nullptr},
      {"NC", 0, 142, "New Caledonia", nullptr},
      {"G3", 0, 173, "Scotland", nullptr},
      {"XX", 1, -1, "(Unknown Country)", "Code [XX] not found."},
      {"??", 1, -1, "(Unknown Country)", "Code [??] not found."},
      {"fr", 1, -1, "(Unknown Country)", "Code [fr] not found."},
      {"FRA", 1, -1, "(Unknown Country)", "Code [FRA] not found."},
      {"", 1, -1, "(Unknown Country)", "Bad parameters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " map " + std::to_string(c.map_uk));
    // Emptied for each case, since the counts below are of this case's two lookups.
    ResetLog();
    EXPECT_EQ(CountryGetCountryNumFromCode(c.code, c.map_uk), c.row);
    EXPECT_STREQ(CountryGetCountryNameFromCode(c.code), c.name);
    // Both lookups log their own failure once, hence 2; a code that is found must leave no
    // message, not even "UK" unmapped.
    if (c.logged) {
      EXPECT_EQ(LogCount(c.logged), 2) << LogText();
    } else {
      EXPECT_EQ(DebugGetNumMessages(), 0) << LogText();
    }
  }
  EXPECT_EQ(CountryGetCountryNumFromCode(nullptr, 0), -1);
  EXPECT_STREQ(CountryGetCountryNameFromCode(nullptr), "(Unknown Country)");
}

TEST_F(Countries, FlagCellsLieInTheSixteenBySixteenAtlas) {
  // The cell number splits into column n % 16 and row n / 16, each a sixteenth of the texture: 67
  // is column 3, row 4, and 223 is column 15, row 13. A country's row is turned into its cell
  // first, so 142 gives the place of 67. 222, 224 and 255 would fit in the 256 cells but are
  // refused.
  struct Case {
    int cnum;
    char ok;
    float left, top;
  } cases[] = {
      {0, 1, 0, 0},
      {15, 1, 15 / 16.0f, 0},
      {16, 1, 0, 1 / 16.0f},
      {67, 1, 3 / 16.0f, 4 / 16.0f},
      {142, 1, 3 / 16.0f, 4 / 16.0f},  // New Caledonia shows the flag of France
      {221, 1, 13 / 16.0f, 13 / 16.0f},
      {222, 0, 0, 0},
      {223, 1, 15 / 16.0f, 13 / 16.0f},
      {224, 0, 0, 0},
      {255, 0, 0, 0},
      {-1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cnum);
    // No flag has a coordinate of -7, so a refused number that wrote to the struct would show;
    // only left is compared.
    TexCoords tc = {-7, -7, -7, -7};
    EXPECT_EQ(CountryGetFlagTextureCoordinates(c.cnum, &tc), c.ok);
    if (!c.ok) {
      EXPECT_EQ(tc.left, -7);
      continue;
    }
    EXPECT_FLOAT_EQ(tc.left, c.left);
    EXPECT_FLOAT_EQ(tc.top, c.top);
    EXPECT_FLOAT_EQ(tc.right, c.left + 0.0625f);
    EXPECT_FLOAT_EQ(tc.bottom, c.top + 0.0625f);
  }
  EXPECT_EQ(CountryGetFlagTextureCoordinates(67, nullptr), 0);
}

// ---- The locale's country ---------------------------------------------------------------

class LocaleCountry : public Countries {
 protected:
  // Saves the three variables and clears them, so that the machine's own locale has no part in the
  // results. Each value is copied before unsetenv, after which the pointer from getenv may no
  // longer hold.
  void SetUp() override {
    Countries::SetUp();
    for (const char* v : kVariables) {
      const char* old = getenv(v);
      saved_.push_back(old ? std::make_pair(true, std::string(old)) : std::make_pair(false, std::string()));
      unsetenv(v);
    }
  }
  // Puts the environment back for later tests in the same process. A variable that was not set is
  // removed rather than set to an empty string, which is why saved_ keeps a flag beside the text.
  void TearDown() override {
    for (size_t i = 0; i < 3; i++) {
      if (saved_[i].first) {
        setenv(kVariables[i], saved_[i].second.c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
    Countries::TearDown();
  }
  // In the order the lookup prefers them. saved_ and the values array of the first test use the
  // same indices, so a change of order here must be made there too.
  static constexpr const char* kVariables[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<bool, std::string>> saved_;
};

TEST_F(LocaleCountry, TheFirstSetVariableNamesTheCountry) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* code;
  } cases[] = {
      {nullptr, nullptr, "en_GB.UTF-8", "GB"},
      {nullptr, nullptr, "en_US_POSIX", "US"},
      {nullptr, nullptr, "fr_FR@euro", "FR"},
      {nullptr, nullptr, "en_UK", "GB"},
      {nullptr, nullptr, "fr", "??"},
      {nullptr, nullptr, "C", "??"},
      {nullptr, nullptr, "POSIX", "??"},
      {nullptr, nullptr, "C.UTF-8", "??"},
      {nullptr, nullptr, "en_gb", "??"},
      {nullptr, nullptr, "en_", "??"},
      {nullptr, nullptr, "en_ZZ", "??"},
      {nullptr, nullptr, nullptr, "??"},
      {"de_DE.UTF-8", nullptr, "en_GB.UTF-8", "DE"},
      {"", "es_ES.UTF-8", "en_GB.UTF-8", "ES"},
      {"", "", "it_IT", "IT"},
      {"C", nullptr, "en_GB.UTF-8", "??"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lc_all ? c.lc_all : "-") + " " + (c.lc_messages ? c.lc_messages : "-") + " " +
                 (c.lang ? c.lang : "-"));
    const char* values[3] = {c.lc_all, c.lc_messages, c.lang};
    for (int i = 0; i < 3; i++) {
      if (values[i]) {
        setenv(kVariables[i], values[i], 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
    ResetLog();
    EXPECT_STREQ(CountryGetLocalCountryCode(), c.code);
    int pos = CountryGetLocalCountryPos();
    if (std::string(c.code) == "??") {
      EXPECT_EQ(pos, -1);
      EXPECT_TRUE(LogHas("Could not get local country pos"));
    } else {
      ASSERT_GE(pos, 0);
      EXPECT_STREQ(country_infos[pos].code, c.code);
    }
  }
}

TEST_F(LocaleCountry, OverlongIdentifiersAndPartsGiveNoCountry) {
  // The part after "_" may hold 62 characters at most.
  std::string part62 = "GB" + std::string(60, 'x');
  // Two characters of country and 60 of filler just fit, and the filler does not disturb the "GB"
  // in front.
  setenv("LANG", ("en_" + part62).c_str(), 1);
  EXPECT_STREQ(CountryGetLocalCountryCode(), "GB");
  setenv("LANG", ("en_" + part62 + "x").c_str(), 1);
  EXPECT_STREQ(CountryGetLocalCountryCode(), "??");
  // An identifier of 256 characters is not taken at all.
  setenv("LANG", ("en_GB" + std::string(251, '.')).c_str(), 1);
  ResetLog();
  EXPECT_STREQ(CountryGetLocalCountryCode(), "??");
  EXPECT_TRUE(LogHas("Locale identifier too long"));
  // 5 + 250 = 255 characters pass the identifier's limit, but the part after "_" runs to the end,
  // dots included: 252 characters, over its own limit of 62.
  setenv("LANG", ("en_GB" + std::string(250, '.')).c_str(), 1);
  EXPECT_STREQ(CountryGetLocalCountryCode(), "??") << "its country part is over 62 characters";
}

// ---- Flags beside buttons ----------------------------------------------------------------

TEST_F(Countries, FlagRectanglesBesideAButtonFollowTheWidescreenRatio) {
  const Dimension button = {100, 200, 220, 35};
  // Only width and x depend on the ratio. For 0.75 the flag is 25 x 0.75 = 18.75 wide; inside it
  // starts at 320 - 18.75 - 5 = 296.25, outside at 325. Its height is 35 - 4 = 31 and its top lies
  // 2.5 below the button's, which leaves 1.5 under it.
  for (float ratio : {1.0f, 0.75f}) {
    SCOPED_TRACE(ratio);
    eng_main_window_x_widescreen_ratio = ratio;
    float width = 0, height_change = 0, gap = 0;
    CountryGetFlagSizesForDrawingOnButtons(&width, &height_change, &gap);
    EXPECT_FLOAT_EQ(width, 25 * ratio);
    EXPECT_FLOAT_EQ(height_change, -4);
    EXPECT_FLOAT_EQ(gap, 5);

    Dimension inside, outside;
    ASSERT_EQ(CountryGetFlagAreaBesideButton(&button, 0, &inside), 1);
    ASSERT_EQ(CountryGetFlagAreaBesideButton(&button, 1, &outside), 1);
    EXPECT_FLOAT_EQ(inside.x, 100 + 220 - 25 * ratio - 5);
    EXPECT_FLOAT_EQ(outside.x, 100 + 220 + 5);
    for (const Dimension& d : {inside, outside}) {
      EXPECT_FLOAT_EQ(d.y, 202.5f);
      EXPECT_FLOAT_EQ(d.width, 25 * ratio);
      EXPECT_FLOAT_EQ(d.height, 31);
    }
  }
  // The ratio is a global of the engine, so it goes back to 1 for the tests that follow.
  eng_main_window_x_widescreen_ratio = 1;
  Dimension unused;
  EXPECT_EQ(CountryGetFlagAreaBesideButton(nullptr, 0, &unused), 0);
}

TEST_F(Countries, ABadNumberBesideAButtonIsLoggedAtMostEveryTwoSeconds) {
  const Dimension button = {0, 0, 100, 30};
  const char* text = "ERROR: CountryDrawFlagOnRightSideOfButton: Invalid cnum -1.";
  // The test sets the engine's clock itself. The message at 100.0 starts the two seconds; 101.9 is
  // too early, and 102.1 logs again although the silent call was only 0.2 seconds before, so a
  // silenced call does not restart the wait.
  eng_main_current_time = 100.0;
  CountryDrawFlagOnRightSideOfButton(-1, &button);
  eng_main_current_time = 101.9;
  CountryDrawFlagOnRightSideOfButton(-1, &button);
  EXPECT_EQ(LogCount(text), 1);
  eng_main_current_time = 102.1;
  CountryDrawFlagOnRightSideOfButton(-1, &button);
  EXPECT_EQ(LogCount(text), 2);
  // Outside the button a bad number draws nothing, quietly.
  CountryDrawFlagOnOutsideRightOfButton(-1, &button);
  EXPECT_EQ(LogCount("Invalid cnum"), 2);

  CountryDrawFlagOnRightSideOfButton(67, nullptr);
  EXPECT_TRUE(LogHas("No dimension."));
  eng_main_current_time = 0;
}

// ---- Settings and the atlas without a device ---------------------------------------------

void OnContinue(const char*, void*) {}

TEST_F(Countries, SettingUpStoresTheSettingsAndAMissingAtlasIsReported) {
  // -1 marks the module as not set up. Creating the graphics then logs that and goes on with the
  // 512 atlas rather than stopping, which the second message proves.
  country_want_high_res_tex = -1;
  EXPECT_EQ(CountryCreateGraphics(), 0);
  EXPECT_TRUE(LogHas("Not setup.")) << LogText();
  EXPECT_TRUE(LogHas("Flags texture file does not exist <CountryFlags512.png>")) << LogText();

  int context = 0;
  EXPECT_EQ(CountrySetupModule(1, 1, OnContinue, &context, 10, 20), 1);
  EXPECT_EQ(country_want_high_res_tex, 1);
  EXPECT_EQ(cc_destroy_tex_when_done, 1);
  EXPECT_EQ(cc_on_continue_cb, OnContinue);
  EXPECT_EQ(cc_on_continue_cb_context, &context);
  EXPECT_EQ(cc_border_y1, 10);
  EXPECT_EQ(cc_border_y2, 20);
  // Without this the "Not setup." of the first call would still be in the log and fail the check
  // below.
  ResetLog();
  EXPECT_EQ(CountryCreateGraphics(), 0);
  EXPECT_FALSE(LogHas("Not setup."));
  EXPECT_TRUE(LogHas("Flags texture file does not exist <CountryFlags1024.png>")) << LogText();
  // The texture object can be asked for even after a failed load; IsOk tells whether it can be
  // used.
  EXPECT_FALSE(CountryGetFlagsTexture()->IsOk());
  // Without the atlas nothing is drawn and nothing fails.
  const Dimension area = {0, 0, 30, 20};
  CountryDrawFlag(67, &area);
  CountryDrawFlagWithTransparency(67, &area, 0.5f);
  CountryDestroyGraphics();
}

}  // namespace
