// JSON helpers: whole documents read from and written to files and texts,
// and typed values fetched by member name, without exceptions reaching the
// caller: every JSON exception thrown inside a helper is caught there,
// logged and turned into a result of 0 or null. Other exceptions (a failed
// allocation, for example) pass through.
//
// The document model is nlohmann's ordered_json (members keep their
// insertion order) behind the small adapter in namespace `json`, which
// gives the model its rules:
// - a missing member throws "Object member not found: <name>";
// - a value of another type (null and booleans included) throws "Bad cast";
// - numbers are read as doubles; integer getters truncate toward zero and
//   keep the low bits of the target width, however large the number;
// - the top level of a document must be an object, a member name may
//   appear only once in an object ("Duplicate object member token: <name>"),
//   and objects and arrays nest at most json::kMaxDepth deep;
// - the writer is compact, writes numbers with up to 20 significant digits
//   ("240", not "240.0"), escapes control characters (\u0001, also \u0000)
//   and writes 8-bit text bytes as they are;
// - the reader reads back exactly what the writer wrote: a text that is
//   valid UTF-8 is read as UTF-8 (its strings keep their UTF-8 bytes), any
//   other text as ISO-8859-1, the system's own text, whose strings come back
//   as the same bytes (a \u escape above U+00FF becomes '?').
// Code outside these helpers that walks documents uses the adapter too.
#ifndef ENGJSON_H
#define ENGJSON_H

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

#include "EngTypes.h"

struct Vector2d;

namespace json {

typedef nlohmann::ordered_json UnknownElement;
typedef nlohmann::ordered_json Object;
typedef nlohmann::ordered_json Array;

// The deepest nesting of objects and arrays a document may have; the reader
// refuses deeper documents and the writer deeper elements.
const int kMaxDepth = 256;

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& text) : std::runtime_error(text) {}
};

// Parses one document whose top level is an object into `object` (replaced
// only when the whole text parsed), as UTF-8 or as ISO-8859-1 (above).
// Throws json::Exception or nlohmann::json::exception.
class Reader {
 public:
  static void Read(Object& object, const std::string& text);
};

// The compact text of an element, appended to `out`. Throws json::Exception
// for an element nested deeper than kMaxDepth.
class Writer {
 public:
  static void Write(const UnknownElement& element, std::string& out);
};

// Lookups and conversions that throw json::Exception.
const UnknownElement& GetMember(const Object& object, const std::string& name);
double GetNumber(const UnknownElement& element);
const std::string& GetString(const UnknownElement& element);
const Array& GetArray(const UnknownElement& element);
const Object& GetObject(const UnknownElement& element);

// A number as an integer of type T: truncated toward zero, then the low
// bits of T's width (the whole number taken modulo 2^64 first, so numbers
// of 2^63 and more keep their low bits too); 0 for infinities and NaN.
template <typename T>
T NumberToInteger(double value) {
  double whole = std::trunc(value);
  if (!std::isfinite(whole)) return 0;
  // Exact: fmod of doubles has no rounding, and the remainder is below 2^64.
  EngUInt64 low = static_cast<EngUInt64>(std::fmod(std::fabs(whole), 18446744073709551616.0));
  if (whole < 0) low = 0 - low;
  return static_cast<T>(low);
}

}  // namespace json

// ---- Documents ---------------------------------------------------------------------

char EngJsonReadObjectFromFile(json::Object* object, const char* path);
char EngJsonReadObjectFromString(json::Object* object, const char* text);
// A new zero-terminated text (free it with EngFree), or null.
char* EngJsonWriteObjectToString(const json::Object& object);
// Writes the object's text as the file `path` (under a temporary name in the
// same folder, then renamed over an old file).
char EngJsonWriteObjectToFile(const json::Object& object, const char* path);
// Copies the member object `name` into `out`.
char EngJsonGetObjectFromObject(json::Object& out, const json::Object& object, const char* name);

// ---- Members by name ---------------------------------------------------------------
// With `report` 0 a missing member or a wrong type fails silently; bad
// arguments are always reported. Outputs are cleared first.

char EngJsonDoesElementExistInObject(const json::Object& object, const char* name, char report);
const json::UnknownElement* EngJsonGetElementFromObject(const json::Object& object, const char* name, char report);
// Copies the string member into `buffer` (cut to size - 1 characters, always
// terminated).
char EngJsonGetStringFromObjectElement(const json::Object& object, const char* name, char* buffer, size_t size,
                                       char report);
// The string member's own text, valid while the document is unchanged; null
// on failure.
const char* EngJsonGetStringFromObjectElement(const json::Object& object, const char* name, char report);
char EngJsonGetCharFromObjectElement(const json::Object& object, const char* name, char* out, char report);
char EngJsonGetUnsignedCharFromObjectElement(const json::Object& object, const char* name, unsigned char* out,
                                             char report);
char EngJsonGetEInt8FromObjectElement(const json::Object& object, const char* name, eint8* out, char report);
char EngJsonGetEUInt8FromObjectElement(const json::Object& object, const char* name, euint8* out, char report);
char EngJsonGetEInt16FromObjectElement(const json::Object& object, const char* name, EngInt16* out, char report);
char EngJsonGetEUInt16FromObjectElement(const json::Object& object, const char* name, euint16* out, char report);
char EngJsonGetEIntFromObjectElement(const json::Object& object, const char* name, eint* out, char report);
char EngJsonGetEUIntFromObjectElement(const json::Object& object, const char* name, euint* out, char report);
char EngJsonGetFloatFromObjectElement(const json::Object& object, const char* name, float* out, char report);

// ---- Arrays and composite values ---------------------------------------------------
// Errors are always reported. An array shorter than the outputs fills the
// first ones and succeeds; a longer one fails with "Error during parse."
// after filling all of them.

// The number of elements of an array (0 for any other value).
unsigned EngJsonGetArraySize(const json::Array& array);
// [x, y, w, h]
char EngJsonGetDimensionFromObject(const json::Object& object, const char* name, Dimension* out);
// [x, y]
char EngJsonGetVector2dFromObject(const json::Object& object, const char* name, Vector2d* out);
// A number member as a char; `out` is untouched on failure.
char EngJsonGetCharFromObject(const json::Object& object, const char* name, char* out);
// Up to five (chars) or four (floats, doubles) numbers in order; a null
// output is skipped.
char EngJsonReadNumbersFromObject(const json::Object& object, const char* name, char* a, char* b, char* c, char* d,
                                  char* e);
char EngJsonReadNumbersFromObject(const json::Object& object, const char* name, float* a, float* b, float* c,
                                  float* d);
char EngJsonReadNumbersFromObject(const json::Object& object, const char* name, double* a, double* b, double* c,
                                  double* d);
// Stores [x, y] as the member `name` (replacing one of that name).
char EngJsonAddVector2dToObject(json::Object& object, const char* name, const Vector2d& vector);

#endif
