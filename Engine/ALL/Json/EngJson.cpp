/*
 * Reads JSON text into nlohmann documents, writes them back with its own serializer, and fetches
 * typed members by name. The json namespace signals failure by throwing; the EngJson functions run
 * that code through JsonTry, which turns JSON exceptions into a log message and a 0 or null
 * result. Text that is not UTF-8 is widened before parsing and its strings are narrowed again
 * afterwards, so 8-bit text keeps its bytes. Member lookups go through GetMember, and arrays of
 * numbers through ReadArrayNumbers. Pointers to elements and strings refer into the document and
 * last only as long as it keeps them.
 */
#include "EngJson.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngMath.h"
#include "EngMisc.h"
#include "EngUnicode.h"

// Allocation tag passed to EngMalloc for the text handed to callers.
static const char* const kJsonTag = "EngJson";

// ---- The adapter -------------------------------------------------------------------

namespace json {

static const char* const kBadCast = "Bad cast";

// The result refers into the object, so it is good only while the object lives and keeps that
// member. A missing name throws, as does a document that is neither an object nor null.
const UnknownElement& GetMember(const Object& object, const std::string& name) {
  // An empty (null) document has no members, like an empty object.
  if (!object.is_object() && !object.is_null()) throw Exception(kBadCast);
  // find on a null document returns end(), so that case ends in the "not found" exception below.
  auto found = object.find(name);
  if (found == object.end()) throw Exception("Object member not found: " + name);
  return *found;
}

// Strings and booleans are not converted: "5" and true both throw. Whole numbers beyond 2^53 may
// be rounded, as 9007199254740993 becomes 9007199254740992.
double GetNumber(const UnknownElement& element) {
  if (!element.is_number()) throw Exception(kBadCast);
  // Every number is taken as a double, whatever form it was written in.
  return element.get<double>();
}

// Returns the string stored in the element, not a copy. The pointer getters further down depend on
// this.
const std::string& GetString(const UnknownElement& element) {
  if (!element.is_string()) throw Exception(kBadCast);
  return element.get_ref<const std::string&>();
}

// Checks the kind and hands back the same element, so callers can loop over it without copying.
// Null is refused too, unlike in GetMember.
const Array& GetArray(const UnknownElement& element) {
  if (!element.is_array()) throw Exception(kBadCast);
  return element;
}

const Object& GetObject(const UnknownElement& element) {
  if (!element.is_object()) throw Exception(kBadCast);
  return element;
}

// True when `text` is well-formed UTF-8: no stray continuation bytes,
// overlong forms, surrogates or code points above U+10FFFF.
static bool IsUtf8(const std::string& text) {
  // Unsigned bytes are needed here: with a signed char, the comparisons with 0x80 and above would
  // go wrong.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  while (p < end) {
    unsigned char c = *p;
    if (c < 0x80) {
      p++;
      continue;
    }
    int follow;
    unsigned char low = 0x80, high = 0xBF;  // range of the first continuation byte
    // C0 and C1 could only begin overlong forms, so two-byte sequences start at C2. F5 and above
    // would pass U+10FFFF and fall to the last branch, together with stray continuation bytes.
    if (c >= 0xC2 && c <= 0xDF) {
      follow = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      follow = 2;
      // After E0 a second byte below A0 would encode something under U+0800, which fits in two
      // bytes. After ED a second byte above 9F would be a surrogate: U+D800 would be ED A0 80.
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      follow = 3;
      // The same idea for four bytes: F0 needs at least 90 to reach U+10000, and F4 at most 8F to
      // stay within U+10FFFF.
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // A sequence takes follow + 1 bytes. E2 82 at the end of the text leaves 2 bytes with follow
    // 2, so it is refused before p[2] is read.
    if (end - p <= follow) return false;
    if (p[1] < low || p[1] > high) return false;
    // Starts at 2 because p[1] has been checked against its narrower range above.
    for (int i = 2; i <= follow; i++) {
      if ((p[i] & 0xC0) != 0x80) return false;
    }
    p += follow + 1;
  }
  return true;
}

// Well-formed UTF-8 (what the parser hands out) back to ISO-8859-1; a
// character above U+00FF becomes '?'.
static std::string Utf8ToLatin1(const std::string& text) {
  std::string out;
  // The result is never longer than the input, since each character shrinks to one byte.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      i++;
    } else if (c < 0xE0 && i + 1 < text.size()) {
      // Joins the 5 low bits of the first byte with the 6 of the second. C3 A9 gives 0xC0 | 0x29 =
      // 0xE9, which fits in a byte; C4 80 gives 0x100 and becomes '?'.
      unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      out += code <= 0xFF ? static_cast<char>(code) : '?';
      i += 2;
    } else {
      // Characters of three or four bytes lie above U+00FF, so one '?' stands for the whole
      // sequence.
      out += '?';
      i += c < 0xF0 ? 3 : 4;
    }
  }
  return out;
}

// Every string and member name of a document read as ISO-8859-1 back to
// its bytes. Two names that only differ above U+00FF come out the same.
static void StringsToLatin1(UnknownElement& element) {
  // Works in place and recursively. The depth is bounded because Read has already refused
  // documents nested too deeply.
  if (element.is_string()) {
    std::string& text = element.get_ref<std::string&>();
    text = Utf8ToLatin1(text);
  } else if (element.is_array()) {
    for (UnknownElement& item : element) StringsToLatin1(item);
  } else if (element.is_object()) {
    // The key of a stored member cannot be changed in place, so the object is built again under
    // the converted names.
    UnknownElement rebuilt(nlohmann::json::value_t::object);
    for (auto it = element.begin(); it != element.end(); ++it) {
      std::string name = Utf8ToLatin1(it.key());
      StringsToLatin1(it.value());
      if (!rebuilt.emplace(name, std::move(it.value())).second)
        throw Exception("Duplicate object member token: " + name);
    }
    element = std::move(rebuilt);
  }
}

// Parses into a local document and hands it over only in the last step, so an exception leaves the
// caller's object as it was. The callback adds two rules to the library's parser: a depth limit
// and no repeated member names.
void Reader::Read(Object& object, const std::string& text) {
  // Member names seen so far in each object being parsed, innermost last.
  std::vector<std::unordered_set<std::string>> names;
  // The exceptions thrown in this callback leave through parse and reach the caller of Read.
  // Without the name check the parser would silently keep just one of two members with the same
  // name.
  Object::parser_callback_t check = [&names](int depth, Object::parse_event_t event, Object& parsed) {
    switch (event) {
      case Object::parse_event_t::object_start:
      case Object::parse_event_t::array_start:
        // `depth` counts the objects and arrays around this one.
        if (depth >= kMaxDepth)
          throw Exception("Document nested deeper than " + std::to_string(kMaxDepth) + " levels");
        // Arrays have no names, so only objects push a set. The matching object_end pops it, which
        // leaves the set of the enclosing object on top.
        if (event == Object::parse_event_t::object_start) names.emplace_back();
        break;
      case Object::parse_event_t::object_end:
        if (!names.empty()) names.pop_back();
        break;
      case Object::parse_event_t::key: {
        const std::string& name = parsed.get_ref<const std::string&>();
        // Only the innermost set is asked, so {"a":{"a":1}} is fine while {"a":1,"a":2} throws.
        if (!names.empty() && !names.back().insert(name).second)
          throw Exception("Duplicate object member token: " + name);
        break;
      }
      default:
        break;
    }
    // True tells the parser to keep the value; nothing is filtered out here.
    return true;
  };
  // Text that is not UTF-8 is the system's own 8-bit text: parsed as the
  // same characters in UTF-8, its strings then turned back into bytes.
  bool latin1 = !IsUtf8(text);
  // Plain ASCII counts as UTF-8 and is parsed directly. A lone byte E9 before a closing quote
  // fails IsUtf8, so the whole text is widened first and the string gets its E9 back below.
  Object document = latin1 ? Object::parse(EngUnicodeLatin1ToUtf8(text.data(), text.size()), check) : Object::parse(text, check);
  // Well-formed JSON of another kind is refused as well: "[1]" gives "the document is array, not
  // an object".
  if (!document.is_object()) throw Exception(std::string("Unexpected token: the document is ") +
                                             document.type_name() + ", not an object");
  // Must run before the handover, since it can still throw on names that collide.
  if (latin1) StringsToLatin1(document);
  object = std::move(document);
}

// The whole contents of a file; a file that cannot be read (a folder, for
// example) throws json::Exception.
static std::string ReadWholeFile(const char* path) {
  // Binary mode, so the bytes arrive without any line-end translation.
  FILE* file = fopen(path, "rb");
  if (!file) throw Exception(std::string("Could not open the file: ") + strerror(errno));
  std::string text;
  char buffer[16384];
  size_t got;
  while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, got);
  // errno is saved before fclose, which may change it. fread returns 0 both at the end and on an
  // error, and ferror tells the two apart.
  int error = ferror(file) ? errno : 0;
  fclose(file);
  if (error) throw Exception(std::string("Could not read the file: ") + strerror(error));
  return text;
}

// Copies runs of ordinary bytes in one go and stops only at characters that need an escape. For
// a"b it copies a at the quote, writes \" and leaves b for the final append.
static void WriteString(const std::string& text, std::string& out) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  const char* p = text.data();
  const char* end = p + text.size();
  const char* plain = p;  // start of the bytes not yet copied
  for (; p < end; p++) {
    unsigned char c = static_cast<unsigned char>(*p);
    // The byte is unsigned, so values from 0x80 up pass as ordinary ones and are not taken for
    // control characters.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(plain, static_cast<size_t>(p - plain));
    // The next run starts after the escaped character, which is written by the switch and not
    // copied.
    plain = p + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Every other control character (U+0000 included) as \u00XX.
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 0x0F];
        break;
    }
  }
  // Every other byte as it is: 8-bit text stays 8-bit text.
  out.append(plain, static_cast<size_t>(end - plain));
  out += '"';
}

static void WriteNumber(double value, std::string& out) {
  // JSON has no notation for infinity or NaN, so they are written as null and do not come back as
  // numbers.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Zero without its sign: "-0" would read back as the integer 0.
  if (value == 0) value = 0;
  // Large enough: a sign, 20 digits, a point, an exponent such as e-308 and the terminator need 28
  // bytes.
  char buffer[40];
  // 17 significant digits already identify a double, so 20 bring back the same value. The text can
  // look long: 5 is written as 5, but 0.1 as 0.10000000000000000555.
  snprintf(buffer, sizeof(buffer), "%.20g", value);
  out += buffer;
}

// Appends compact JSON without spaces or line breaks and calls itself for nested elements, with
// depth counting the containers around this one.
static void WriteElement(const UnknownElement& element, std::string& out, int depth) {
  switch (element.type()) {
    case nlohmann::json::value_t::object:
    case nlohmann::json::value_t::array: {
      // The same limit as in reading: the outermost container has depth 0, so kMaxDepth levels are
      // accepted and one more throws. It also bounds the recursion.
      if (depth >= kMaxDepth) throw Exception("Element nested deeper than " + std::to_string(kMaxDepth) + " levels");
      bool object = element.is_object();
      out += object ? '{' : '[';
      bool first = true;
      for (auto it = element.begin(); it != element.end(); ++it) {
        if (!first) out += ',';
        first = false;
        // Only objects have keys; asking an array iterator for one would throw.
        if (object) {
          WriteString(it.key(), out);
          out += ':';
        }
        WriteElement(it.value(), out, depth + 1);
      }
      out += object ? '}' : ']';
      break;
    }
    case nlohmann::json::value_t::string:
      WriteString(element.get_ref<const std::string&>(), out);
      break;
    case nlohmann::json::value_t::boolean:
      out += element.get<bool>() ? "true" : "false";
      break;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      // Integers go through double like the rest, which matches how GetNumber reads them.
      WriteNumber(element.get<double>(), out);
      break;
    default:
      out += "null";
      break;
  }
}

// Appends to out without clearing it. If it throws, out may hold a partial text, which the callers
// here throw away.
void Writer::Write(const UnknownElement& element, std::string& out) { WriteElement(element, out, 0); }

}  // namespace json

// ---- Helpers -----------------------------------------------------------------------

// Runs `work`; a JSON exception is caught and its text stored in `error`.
// Other exceptions pass through.
template <typename Work>
static bool JsonTry(Work&& work, std::string* error) {
  try {
    work();
    return true;
  } catch (const json::Exception& e) {
    *error = e.what();
  } catch (const nlohmann::json::exception& e) {
    *error = e.what();
  }
  return false;
}

// Null and empty names are both treated as bad arguments by the public functions, before any
// lookup.
static bool NameOk(const char* name) { return name && name[0]; }

// Looks up the member `name` and hands it to `store`; a failure is logged
// only with `report`.
template <typename Store>
static char GetMemberValue(const char* func, const json::Object& object, const char* name, char report,
                           Store&& store) {
  std::string error;
  // store runs inside the same guarded call as the lookup, so a member of the wrong type is
  // handled just like a missing one: 0, with a message only if report is set.
  if (JsonTry([&] { store(json::GetMember(object, name)); }, &error)) return 1;
  if (report) DebugErrorAlt(func, "Exception <%s> for element <%s>", error.c_str(), name);
  return 0;
}

template <typename T>
static char GetIntegerMember(const char* func, const json::Object& object, const char* name, T* out, char report) {
  // Bad arguments are logged whatever report says, because report covers only lookup and
  // conversion failures.
  if (!NameOk(name) || !out) {
    DebugStandardError(func, 'BAPA');
    return 0;
  }
  *out = 0;
  // The output was zeroed above, so a missing member or one that is not a number leaves 0 behind.
  // T comes from the type of the caller's pointer.
  return GetMemberValue(func, object, name, report, [out](const json::UnknownElement& element) {
    *out = json::NumberToInteger<T>(json::GetNumber(element));
  });
}

// Reads the numbers of the array member `name` in order, handing element i
// to `store(i, value)`, for at most `outputs` elements.
template <typename Store>
static char ReadArrayNumbers(const char* func, const json::Object& object, const char* name, size_t outputs,
                             Store&& store) {
  std::string error;
  bool too_long = false;
  bool ok = JsonTry(
      [&] {
        const json::Array& array = json::GetArray(json::GetMember(object, name));
        size_t index = 0;
        for (const json::UnknownElement& element : array) {
          // Reached only when there is an element beyond the last output. With 2 outputs, [1,2,3]
          // stores 1 and 2 and then fails, while [1] succeeds and leaves the second output alone.
          if (index == outputs) {
            too_long = true;
            return;
          }
          // Values are stored as they are read, so when a later element turns out not to be a
          // number the earlier outputs have already changed.
          store(index, json::GetNumber(element));
          index++;
        }
      },
      &error);
  if (!ok) {
    DebugErrorAlt(func, "json::Exception <%s> <%s>", name, error.c_str());
    return 0;
  }
  if (too_long) {
    DebugErrorAlt(func, "Error during parse.");
    return 0;
  }
  return 1;
}

// ---- Documents ---------------------------------------------------------------------

char EngJsonReadObjectFromFile(json::Object* object, const char* path) {
  // The object changes only on success, because Reader::Read hands over a finished document. An
  // empty file fails as a parse error.
  if (!object || !NameOk(path)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // Checked first so that a missing file gets its own message and not the text of an exception.
  if (!EngFileExists(path, 0)) {
    DebugErrorAlt(ENG_FUNC, "File does not exist <%s>", path);
    return 0;
  }
  std::string error;
  if (!JsonTry(
          [&] {
            json::Reader::Read(*object, json::ReadWholeFile(path));
          },
          &error)) {
    DebugErrorAlt(ENG_FUNC, "json::Exception <%s> in <%s>", error.c_str(), path);
    return 0;
  }
  return 1;
}

// An empty string counts as a bad argument here and is not passed to the parser.
char EngJsonReadObjectFromString(json::Object* object, const char* text) {
  if (!object || !NameOk(text)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  std::string error;
  if (!JsonTry([&] { json::Reader::Read(*object, std::string(text)); }, &error)) {
    DebugErrorAlt(ENG_FUNC, "json::Exception <%s>", error.c_str());
    return 0;
  }
  return 1;
}

// The caller owns the returned block, which comes from EngMalloc. Null means that the element
// could not be written or that memory ran out.
char* EngJsonWriteObjectToString(const json::Object& object) {
  std::string text;
  std::string error;
  if (!JsonTry([&] { json::Writer::Write(object, text); }, &error)) {
    DebugErrorAlt(ENG_FUNC, "json::Exception <%s>", error.c_str());
    return nullptr;
  }
  // The writer emits at least one token for any element, so an empty text means an internal error.
  if (text.empty()) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return nullptr;
  }
  char* result = static_cast<char*>(EngMalloc(text.size() + 1, kJsonTag, 0));
  if (!result) return nullptr;
  memcpy(result, text.c_str(), text.size() + 1);
  return result;
}

char EngJsonWriteObjectToFile(const json::Object& object, const char* path) {
  if (!NameOk(path)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  std::string text;
  std::string error;
  // The whole text is produced before the file layer is called, so an element that cannot be
  // written leaves an existing file untouched.
  if (!JsonTry([&] { json::Writer::Write(object, text); }, &error)) {
    DebugErrorAlt(ENG_FUNC, "json::Exception <%s>", error.c_str());
    return 0;
  }
  // The length is passed on as a 32-bit value; anything above 4294967295 bytes would be cut by the
  // cast below.
  if (text.size() > 0xFFFFFFFFu) {
    DebugErrorAlt(ENG_FUNC, "Text too long for file <%s>", path);
    return 0;
  }
  // The file layer writes beside the file and renames over it.
  return EngFileWriteMemoryContentsToFile(path, 0, text.data(), static_cast<EngUInt32>(text.size()));
}

char EngJsonGetObjectFromObject(json::Object& out, const json::Object& object, const char* name) {
  if (!NameOk(name)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  std::string error;
  // out receives its own deep copy, so later changes to it do not reach the source. A missing
  // member, or one that is not an object, leaves out unchanged.
  if (!JsonTry([&] { out = json::GetObject(json::GetMember(object, name)); }, &error)) {
    DebugErrorAlt(ENG_FUNC, "Could not get \"%s\".", name);
    DebugErrorAlt(ENG_FUNC, "json::Exception <%s>", error.c_str());
    return 0;
  }
  return 1;
}

// ---- Members by name ---------------------------------------------------------------

char EngJsonDoesElementExistInObject(const json::Object& object, const char* name, char report) {
  if (!NameOk(name)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // The empty store makes this a pure lookup. A member whose value is null still exists and gives
  // 1.
  return GetMemberValue(ENG_FUNC, object, name, report, [](const json::UnknownElement&) {});
}

// Returns a pointer into the object, with no copy made. Null means there is no such member; a
// member holding a JSON null gives a pointer to that element.
const json::UnknownElement* EngJsonGetElementFromObject(const json::Object& object, const char* name, char report) {
  if (!NameOk(name)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  const json::UnknownElement* result = nullptr;
  GetMemberValue(ENG_FUNC, object, name, report, [&result](const json::UnknownElement& element) { result = &element; });
  return result;
}

char EngJsonGetStringFromObjectElement(const json::Object& object, const char* name, char* buffer, size_t size,
                                       char report) {
  if (!NameOk(name) || !buffer || size == 0) {
    // Even on a bad name a usable buffer is left as an empty string, so the caller can read it
    // without checking the result.
    if (buffer && size > 0) buffer[0] = 0;
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // Emptied before the lookup, so a missing member or one that is not a string leaves "".
  buffer[0] = 0;
  return GetMemberValue(ENG_FUNC, object, name, report, [buffer, size](const json::UnknownElement& element) {
    EngSafeStrcpy(buffer, json::GetString(element).c_str(), size);
  });
}

// The overload without a buffer returns the document's own characters. They must not be freed, and
// they go stale when the member is changed or the object is destroyed.
const char* EngJsonGetStringFromObjectElement(const json::Object& object, const char* name, char report) {
  if (!NameOk(name)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  const char* result = nullptr;
  GetMemberValue(ENG_FUNC, object, name, report,
                 [&result](const json::UnknownElement& element) { result = json::GetString(element).c_str(); });
  return result;
}

// This and the getters after it differ only in the type of out, which selects the conversion in
// GetIntegerMember. On failure the output is 0, which a stored 0 also gives, so the return value
// has to tell them apart.
char EngJsonGetCharFromObjectElement(const json::Object& object, const char* name, char* out, char report) {
  return GetIntegerMember(ENG_FUNC, object, name, out, report);
}

char EngJsonGetUnsignedCharFromObjectElement(const json::Object& object, const char* name, unsigned char* out,
                                             char report) {
  return GetIntegerMember(ENG_FUNC, object, name, out, report);
}

char EngJsonGetEInt8FromObjectElement(const json::Object& object, const char* name, eint8* out, char report) {
  return GetIntegerMember(ENG_FUNC, object, name, out, report);
}

char EngJsonGetEUInt8FromObjectElement(const json::Object& object, const char* name, euint8* out, char report) {
  return GetIntegerMember(ENG_FUNC, object, name, out, report);
}

// Numbers written with a fraction or an exponent reach the conversion too, since the value is
// fetched as a double first.
char EngJsonGetEInt16FromObjectElement(const json::Object& object, const char* name, EngInt16* out, char report) {
  return GetIntegerMember(ENG_FUNC, object, name, out, report);
}

char EngJsonGetEUInt16FromObjectElement(const json::Object& object, const char* name, euint16* out, char report) {
  return GetIntegerMember(ENG_FUNC, object, name, out, report);
}

char EngJsonGetEIntFromObjectElement(const json::Object& object, const char* name, eint* out, char report) {
  return GetIntegerMember(ENG_FUNC, object, name, out, report);
}

char EngJsonGetEUIntFromObjectElement(const json::Object& object, const char* name, euint* out, char report) {
  return GetIntegerMember(ENG_FUNC, object, name, out, report);
}

// Same pattern as the integer getters, with the output zeroed before the lookup, but the value is
// only narrowed to the nearest float.
char EngJsonGetFloatFromObjectElement(const json::Object& object, const char* name, float* out, char report) {
  if (!NameOk(name) || !out) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  *out = 0;
  return GetMemberValue(ENG_FUNC, object, name, report, [out](const json::UnknownElement& element) {
    *out = static_cast<float>(json::GetNumber(element));
  });
}

// ---- Arrays and composite values ---------------------------------------------------

unsigned EngJsonGetArraySize(const json::Array& array) {
  // The kind is checked because size() also answers for other kinds: 1 for a number or a string,
  // and the member count for an object.
  return array.is_array() ? static_cast<unsigned>(array.size()) : 0;
}

char EngJsonGetDimensionFromObject(const json::Object& object, const char* name, Dimension* out) {
  if (!NameOk(name) || !out) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // The order of this table is the order in the array: [10,20,300,40] gives x 10, y 20, width 300
  // and height 40. A shorter array leaves the remaining fields as they were, so set defaults
  // before the call.
  float* fields[4] = {&out->x, &out->y, &out->width, &out->height};
  return ReadArrayNumbers(ENG_FUNC, object, name, 4,
                          [&fields](size_t i, double value) { *fields[i] = static_cast<float>(value); });
}

// As for a Dimension but with two fields: a third element makes the call fail after x and y have
// been stored.
char EngJsonGetVector2dFromObject(const json::Object& object, const char* name, Vector2d* out) {
  if (!NameOk(name) || !out) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  float* fields[2] = {&out->x, &out->y};
  return ReadArrayNumbers(ENG_FUNC, object, name, 2,
                          [&fields](size_t i, double value) { *fields[i] = static_cast<float>(value); });
}

// Unlike EngJsonGetCharFromObjectElement, this one logs every failure and leaves the output as it
// was, because the value is built in a local first.
char EngJsonGetCharFromObject(const json::Object& object, const char* name, char* out) {
  if (!NameOk(name) || !out) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  std::string error;
  char value = 0;
  if (!JsonTry([&] { value = json::NumberToInteger<char>(json::GetNumber(json::GetMember(object, name))); },
               &error)) {
    DebugErrorAlt(ENG_FUNC, "json::Exception <%s> <%s>", name, error.c_str());
    return 0;
  }
  *out = value;
  return 1;
}

char EngJsonReadNumbersFromObject(const json::Object& object, const char* name, char* a, char* b, char* c, char* d,
                                  char* e) {
  if (!NameOk(name)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // Position in the array picks the output. A null pointer skips its place without shifting the
  // others: with b null, [1,2,3] sets a to 1 and c to 3.
  char* outputs[5] = {a, b, c, d, e};
  return ReadArrayNumbers(ENG_FUNC, object, name, 5, [&outputs](size_t i, double value) {
    // The conversion runs only for outputs that are wanted, but a skipped element must still be a
    // number, since ReadArrayNumbers has read it by then.
    if (outputs[i]) *outputs[i] = json::NumberToInteger<char>(value);
  });
}

// The overloads are told apart by the pointer type, so a call with only null literals would not
// say which one is meant.
char EngJsonReadNumbersFromObject(const json::Object& object, const char* name, float* a, float* b, float* c,
                                  float* d) {
  if (!NameOk(name)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  float* outputs[4] = {a, b, c, d};
  return ReadArrayNumbers(ENG_FUNC, object, name, 4, [&outputs](size_t i, double value) {
    if (outputs[i]) *outputs[i] = static_cast<float>(value);
  });
}

// Stores the values as parsed, without the narrowing of the float overload.
char EngJsonReadNumbersFromObject(const json::Object& object, const char* name, double* a, double* b, double* c,
                                  double* d) {
  if (!NameOk(name)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  double* outputs[4] = {a, b, c, d};
  return ReadArrayNumbers(ENG_FUNC, object, name, 4, [&outputs](size_t i, double value) {
    if (outputs[i]) *outputs[i] = value;
  });
}

// Adds the vector as a two-number array, or replaces a member that already has this name. Going
// from float to double is exact, so (1.5, 2) is later written as [1.5,2].
char EngJsonAddVector2dToObject(json::Object& object, const char* name, const Vector2d& vector) {
  if (!NameOk(name)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  std::string error;
  if (!JsonTry(
          [&] {
            // A null document is let through because operator[] turns it into an object on first
            // use. Other kinds fail here before anything is changed.
            if (!object.is_object() && !object.is_null()) throw json::Exception("Bad cast");
            object[name] = json::Array::array({static_cast<double>(vector.x), static_cast<double>(vector.y)});
          },
          &error)) {
    DebugErrorAlt(ENG_FUNC, "json::Exception <%s> <%s>", name, error.c_str());
    return 0;
  }
  return 1;
}
