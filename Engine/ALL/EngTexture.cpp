// The texture handle: every operation forwards to the OpenGL back end when the
// device type is OpenGL and the back end exists.
#include "EngTexture.h"

#include <cstring>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngTextureGL.h"

// Gives callers a texture object whose state, from size to draw settings, lives in a separate
// EngTextureGL reached through gl. Back() is the gate: it yields that object or null, and with
// null a call changes nothing and answers 0, 0.0f or null. Loading and creating calls run Create()
// first, so they also work on a deferred handle, while setters, queries and draw calls do not and
// are silently dropped until a back end exists. Drawing takes two steps, a Position call and then
// a matching Draw call. EngTexture_GetFileExt stands apart and works on the text of a file name
// alone.
static inline bool EngTextureIsGL() { return eng_main_device_type == ENG_DEVICE_TYPE_GL; }

// The device type is tested on every call, so a gl pointer that is already set is ignored while
// another device type is active. GetGL() returns the raw pointer without this test. New forwarding
// methods should go through here and check for null.
EngTextureGL* EngTexture::Back() const { return EngTextureIsGL() ? gl : nullptr; }

// ---- The handle ----------------------------------------------------------------------------

EngTexture::EngTexture(const char* name, char defer) : gl(nullptr) {
  // A non-zero defer leaves gl null until Construct(), Create() or one of the loading calls makes
  // the back end. A name passed together with defer is reported as an error, but the object is
  // still built.
  if (!defer) {
    Create();
  } else if (name) {
    DebugErrorAlt(ENG_FUNC, "Cannot set name if not contstructing.");
  }
}

EngTexture::~EngTexture() {
  // Destroy() has to run while gl still points at the back end. The delete below stands outside
  // the device test, so the object is released even if the device type has changed since it was
  // made; deleting null does nothing.
  if (EngTextureIsGL()) Destroy();
  delete gl;
  gl = nullptr;
}

// Makes the back end of a deferred handle. It refuses once a texture has been created, but a back
// end that exists without a texture is accepted and kept, because Create() leaves a non-null gl
// alone. The name is ignored.
char EngTexture::Construct(const char*) {
  if (EngTextureIsGL() && gl && gl->created) {
    DebugErrorAlt(ENG_FUNC, "Must be called before loading textures.");
    return 0;
  }
  return Create();
}

// Can be called any number of times: a new back end is made only when gl is null, so draw settings
// already stored in an existing one survive. The answer is 1 even when the device type is not
// OpenGL and nothing was made, so success here does not mean that the texture is usable; IsOk()
// tells that.
char EngTexture::Create() {
  if (EngTextureIsGL() && !gl) gl = new EngTextureGL(this);
  return 1;
}

// Forwards only, and gl stays allocated. The handle can therefore be loaded again afterwards with
// the same back end object, which only the destructor deletes.
void EngTexture::Destroy() {
  if (EngTextureGL* b = Back()) b->Destroy();
}

// Reports the back end's created flag, so a handle that has a back end but no texture yet still
// answers 0.
char EngTexture::IsOk() {
  EngTextureGL* b = Back();
  return b ? b->created : 0;
}

int EngTexture::GetWidth() {
  EngTextureGL* b = Back();
  return b ? b->width : 0;
}

int EngTexture::GetHeight() {
  EngTextureGL* b = Back();
  return b ? b->height : 0;
}

int EngTexture::GetOrigWidth() {
  EngTextureGL* b = Back();
  return b ? b->orig_width : 0;
}

int EngTexture::GetOrigHeight() {
  EngTextureGL* b = Back();
  return b ? b->orig_height : 0;
}

int EngTexture::GetNumChannels() {
  EngTextureGL* b = Back();
  return b ? b->channels : 0;
}

float EngTexture::GetDrawWidth() {
  EngTextureGL* b = Back();
  return b ? b->draw_width : 0.0f;
}

float EngTexture::GetDrawHeight() {
  EngTextureGL* b = Back();
  return b ? b->draw_height : 0.0f;
}

// Hands out the address of the back end's own coordinates, not a copy. A write through it changes
// the stored values directly, without passing through SetTextureCoordinates(), and the pointer
// must not be used after this handle is destroyed.
TexCoords* EngTexture::GetTCs() {
  EngTextureGL* b = Back();
  return b ? &b->tex_coords : nullptr;
}

// Copies the coordinates out. Any of the four pointers may be null and is then skipped; when the
// answer is 0 none of them is written, so the caller's variables keep their old values.
char EngTexture::GetTCs(float* left, float* top, float* right, float* bottom) {
  EngTextureGL* b = Back();
  if (!b) return 0;
  if (left) *left = b->tex_coords.left;
  if (top) *top = b->tex_coords.top;
  if (right) *right = b->tex_coords.right;
  if (bottom) *bottom = b->tex_coords.bottom;
  return 1;
}

// Stored straight into the back end. On a deferred handle without a back end the value is lost,
// not remembered for later, and Get3dDrawDir() goes on answering 0.
void EngTexture::Set3dDrawDir(char dir) {
  if (EngTextureGL* b = Back()) b->draw_dir_3d = dir;
}

char EngTexture::Get3dDrawDir() {
  EngTextureGL* b = Back();
  return b ? b->draw_dir_3d : 0;
}

char EngTexture::BindTexture_GL() {
  EngTextureGL* b = Back();
  return b ? b->BindTexture() : 0;
}

void EngTexture::UnbindTexture_GL() {
  if (EngTextureGL* b = Back()) b->UnbindTexture();
}

// ---- Loading ---------------------------------------------------------------------------------

char EngTexture::LoadFromFile(const char* file, char want_alpha, char alpha_type, char) {
  // Without this a deferred handle would have no back end, and the load would answer 0 without
  // trying the file. The null test is still needed, since Create() makes nothing for other device
  // types.
  Create();
  EngTextureGL* b = Back();
  return b ? b->LoadFromFile(file, want_alpha, alpha_type) : 0;
}

// The format-specific loaders all end in LoadFromFile(), which is not told which one was called.
// Calling this for a file of another kind therefore gives the same result as calling
// LoadFromFile() directly.
char EngTexture::LoadFromBmpFile(const char* file, char want_alpha, char alpha_type, char unused) {
  return LoadFromFile(file, want_alpha, alpha_type, unused);
}

char EngTexture::LoadFromJpegFile(const char* file, char want_alpha, char alpha_type, char unused) {
  return LoadFromFile(file, want_alpha, alpha_type, unused);
}

char EngTexture::LoadFromTgaFile(const char* file, char want_alpha, char alpha_type, char unused) {
  return LoadFromFile(file, want_alpha, alpha_type, unused);
}

char EngTexture::LoadFromPngFile(const char* file, char want_alpha, char alpha_type, char unused) {
  return LoadFromFile(file, want_alpha, alpha_type, unused);
}

// The kind argument has no name because it is dropped; passing a different kind does not change
// how the file is loaded.
char EngTexture::LoadFromFileUsingExt(const char* file, char want_alpha, char alpha_type, _EngTextureFileExt,
                                      char unused) {
  return LoadFromFile(file, want_alpha, alpha_type, unused);
}

char EngTexture::LoadFromFileToMemory(const char* file, char want_alpha, char alpha_type, char upscale, EngTga* tga) {
  Create();
  EngTextureGL* b = Back();
  return b ? b->LoadFromFileToMemory(file, want_alpha, alpha_type, upscale, tga) : 0;
}

// Drops the kind and fixes two arguments of the full call: upscale is 1, and no EngTga is
// supplied. Callers that need either of them different must use LoadFromFileToMemory().
char EngTexture::LoadFromFileToMemoryUsingExt(const char* file, char want_alpha, char alpha_type,
                                              _EngTextureFileExt) {
  return LoadFromFileToMemory(file, want_alpha, alpha_type, 1, nullptr);
}

char EngTexture::LoadFromTextureInMemory(TexCoords* out) {
  Create();
  EngTextureGL* b = Back();
  return b ? b->LoadFromTextureInMemory(out) : 0;
}

char EngTexture::LoadEmptyTextureToMemory(int* width, int* height, char alpha) {
  Create();
  EngTextureGL* b = Back();
  return b ? b->LoadEmptyTextureToMemory(width, height, alpha) : 0;
}

// Passes the addresses of its own parameter copies, so if the back end changes the size, the
// caller does not see it here. Use the pointer overload, or ask GetWidth() and GetHeight()
// afterwards.
char EngTexture::CreateEmptyTexture(int width, int height, char alpha) { return CreateEmptyTexture(&width, &height, alpha); }

char EngTexture::CreateEmptyTexture(int* width, int* height, char alpha) {
  Create();
  EngTextureGL* b = Back();
  return b ? b->CreateEmptyTexture(width, height, alpha) : 0;
}

char EngTexture::LoadFromTgaData(EngTga* tga, char want_alpha, char alpha_type, char) {
  Create();
  EngTextureGL* b = Back();
  return b ? b->LoadFromTgaData(tga, want_alpha, alpha_type) : 0;
}

char EngTexture::LoadFromFileAndShrinkToHalfSize(const char* file, char want_alpha, char alpha_type, char) {
  Create();
  EngTextureGL* b = Back();
  return b ? b->LoadFromFileAndShrinkToHalfSize(file, want_alpha, alpha_type) : 0;
}

// Unlike the loading calls, the calls that work on an image already in memory do not run Create():
// a back end made at this point would hold no image to work on.
void EngTexture::FreeTextureInMemory() {
  if (EngTextureGL* b = Back()) b->FreeTextureInMemory();
}

void EngTexture::DontFreeTextureInMemoryOnNextLoad_GL() {
  if (EngTextureGL* b = Back()) b->DontFreeTextureInMemoryOnNextLoad();
}

char EngTexture::IsTextureLoadedToMemory() {
  EngTextureGL* b = Back();
  return b ? b->IsTextureLoadedToMemory() : 0;
}

char EngTexture::IsTextureLoadedToMemoryAndReadyToBeLoaded() {
  EngTextureGL* b = Back();
  return b ? b->IsTextureLoadedToMemoryAndReadyToBeLoaded() : 0;
}

char EngTexture::GetTexInMemoryInfo(int* width, int* height, int* orig_width, int* orig_height, int* channels) {
  EngTextureGL* b = Back();
  return b ? b->GetTexInMemoryInfo(width, height, orig_width, orig_height, channels) : 0;
}

unsigned char* EngTexture::GetTexInMemoryData() {
  EngTextureGL* b = Back();
  return b ? b->GetTexInMemoryData() : nullptr;
}

// The result is 0 both when the back end reports failure and when there is no back end, so a
// caller cannot tell the two apart from the answer.
char EngTexture::UpscaleImageDataInMemoryToNearestPowerOfTwoFast_GL(TexCoords* out) {
  EngTextureGL* b = Back();
  return b ? b->UpscaleImageDataInMemoryToNearestPowerOfTwoFast(out) : 0;
}

char EngTexture::ShrinkDataInMemoryToHalfSize_GL() {
  EngTextureGL* b = Back();
  return b ? b->ShrinkDataInMemoryToHalfSize() : 0;
}

void EngTexture::DestroyAllExceptTextureInMemory_GL() {
  if (EngTextureGL* b = Back()) b->DestroyAllExceptTextureInMemory();
}

// ---- Read-back --------------------------------------------------------------------------------

unsigned char* EngTexture::AllocAndGetTextureImageData() {
  EngTextureGL* b = Back();
  return b ? b->AllocAndGetTextureImageData() : nullptr;
}

char EngTexture::UpdateTextureFromAllocatedImageData() {
  EngTextureGL* b = Back();
  return b ? b->UpdateTextureFromAllocatedImageData() : 0;
}

char EngTexture::UpdateTextureFromData(unsigned char* data) {
  EngTextureGL* b = Back();
  return b ? b->UpdateTextureFromData(data) : 0;
}

void EngTexture::FreeAllocatedTextureImageData() {
  if (EngTextureGL* b = Back()) b->FreeAllocatedTextureImageData();
}

char EngTexture::IsTextureImageDataAllocated() {
  EngTextureGL* b = Back();
  return b ? b->IsTextureImageDataAllocated() : 0;
}

int EngTexture::GetAllocatedTextureImageDataSize() {
  EngTextureGL* b = Back();
  return b ? b->GetAllocatedTextureImageDataSize() : 0;
}

unsigned char* EngTexture::AllocEmptyTextureImageData(char zero) {
  EngTextureGL* b = Back();
  return b ? b->AllocEmptyTextureImageData(zero) : nullptr;
}

char EngTexture::CreateFromScreen(TexCoords* out) {
  Create();
  EngTextureGL* b = Back();
  return b ? b->CreateFromScreen(out) : 0;
}

// Only this handle is checked for a back end. The source handle goes through untested, and the two
// rectangles, from (fx, fy, fw, fh) and to (tx, ty, tw, th), are passed on unchanged.
char EngTexture::CopyAlphaChannelFromAnotherTexture(EngTexture* from, int fx, int fy, int fw, int fh, int tx, int ty,
                                                    int tw, int th) {
  EngTextureGL* b = Back();
  return b ? b->CopyAlphaChannelFromAnotherTexture(from, fx, fy, fw, fh, tx, ty, tw, th) : 0;
}

// ---- Placing --------------------------------------------------------------------------------------

void EngTexture::PositionRatioed(int x, int y, int w, int h) {
  // The casts choose the float overload. With plain int arguments the call would pick this same
  // overload again and recurse without end.
  PositionRatioed(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void EngTexture::PositionRatioed(float x, float y, float w, float h) {
  if (EngTextureGL* b = Back()) b->PositionRatioed(x, y, w, h);
}

void EngTexture::PositionRatioed(const Dimension* area) {
  if (EngTextureGL* b = Back()) b->PositionRatioed(area);
}

void EngTexture::PositionPure(float x, float y, float w, float h) {
  if (EngTextureGL* b = Back()) b->PositionPure(x, y, w, h);
}

void EngTexture::PositionPure(const Dimension* area) {
  if (EngTextureGL* b = Back()) b->PositionPure(area);
}

// Positioning must come before the draw, which takes no rectangle of its own. The rectangle is not
// put back afterwards, so a later plain Draw() uses it again.
void EngTexture::PositionRatioedAndDraw(int x, int y, int w, int h) {
  PositionRatioed(x, y, w, h);
  Draw();
}

void EngTexture::PositionRatioedAndDraw(float x, float y, float w, float h) {
  PositionRatioed(x, y, w, h);
  Draw();
}

void EngTexture::PositionRatioedAndDraw(const Dimension* area) {
  PositionRatioed(area);
  Draw();
}

// The Pure placing is paired with DrawPure(), as the Ratioed one is with Draw(). Keep the pairs
// together, because the two kinds of placing use different coordinate systems.
void EngTexture::PositionPureAndDraw(float x, float y, float w, float h) {
  PositionPure(x, y, w, h);
  DrawPure();
}

void EngTexture::PositionPureAndDraw(const Dimension* area) {
  PositionPure(area);
  DrawPure();
}

void EngTexture::Position3dVec3(char axis, Vector3d* a, Vector3d* b) {
  // The back end is called t here because b is already the second vector; the colour methods below
  // do the same where b is the blue channel.
  if (EngTextureGL* t = Back()) t->Position3dVec3(axis, a, b);
}

// ---- Coordinates, colour, normal ---------------------------------------------------------------------

void EngTexture::SetTextureCoordinates(float left, float top, float right, float bottom) {
  if (EngTextureGL* b = Back()) b->SetTextureCoordinates(left, top, right, bottom);
}

void EngTexture::SetTextureCoordinates(const TexCoords* tc) {
  if (EngTextureGL* b = Back()) b->SetTextureCoordinates(tc);
}

void EngTexture::RestoreTexCoordinates() {
  if (EngTextureGL* b = Back()) b->RestoreTexCoordinates();
}

char EngTexture::AreFullTexCoordinatesSet() {
  EngTextureGL* b = Back();
  return b ? b->full_coords_set : 0;
}

// Gives the same pointer as GetTCs() without arguments, so the same care applies to writes and
// lifetime.
TexCoords* EngTexture::GetTexCoordinates() {
  EngTextureGL* b = Back();
  return b ? &b->tex_coords : nullptr;
}

void EngTexture::SetColour(float r, float g, float b, float a) {
  if (EngTextureGL* t = Back()) t->SetColour(r, g, b, a);
}

void EngTexture::SetColour(const ColourRGBA* colour) {
  if (EngTextureGL* t = Back()) t->SetColour(colour);
}

void EngTexture::RestoreColour() {
  if (EngTextureGL* t = Back()) t->RestoreColour();
}

// Makes the same back end call as RestoreColour(), so the two methods are interchangeable.
void EngTexture::RestoreColourAndAlpha() {
  if (EngTextureGL* t = Back()) t->RestoreColour();
}

void EngTexture::SetAlphaLevel(float a) {
  if (EngTextureGL* t = Back()) t->SetAlphaLevel(a);
}

void EngTexture::SetCornerColour(int corner, float r, float g, float b, float a) {
  if (EngTextureGL* t = Back()) t->SetCornerColour(corner, r, g, b, a);
}

void EngTexture::SetCornerColour(int corner, const ColourRGBA* colour) {
  if (EngTextureGL* t = Back()) t->SetCornerColour(corner, colour);
}

void EngTexture::SetNormal(float x, float y, float z) {
  if (EngTextureGL* t = Back()) t->SetNormal(x, y, z);
}

void EngTexture::SetNormal(const Vector3d* n) {
  if (EngTextureGL* t = Back()) t->SetNormal(n);
}

// ---- Drawing -------------------------------------------------------------------------------------------

void EngTexture::Draw() {
  if (EngTextureGL* t = Back()) t->Draw();
}

void EngTexture::DrawPure() {
  if (EngTextureGL* t = Back()) t->DrawPure();
}

void EngTexture::DrawWithColour(float r, float g, float b, float a) {
  // The last argument selects the mode: 0 for the plain draw, 1 for the Pure one. The part and cap
  // drawing calls below that end in a literal 0 or 1 follow the same pattern.
  if (EngTextureGL* t = Back()) t->DrawWithColour(r, g, b, a, 0);
}

void EngTexture::DrawWithColour(const ColourRGBA* colour) {
  if (EngTextureGL* t = Back()) t->DrawWithColour(colour);
}

void EngTexture::DrawWithColourPure(float r, float g, float b, float a) {
  if (EngTextureGL* t = Back()) t->DrawWithColour(r, g, b, a, 1);
}

void EngTexture::DrawPart(float left, float top, float right, float bottom) {
  if (EngTextureGL* t = Back()) t->DrawPart(left, top, right, bottom, 0);
}

void EngTexture::DrawPartPure(float left, float top, float right, float bottom) {
  if (EngTextureGL* t = Back()) t->DrawPart(left, top, right, bottom, 1);
}

void EngTexture::DrawPart(TexCoords* tc) {
  // The TexCoords overloads have separate back end methods for the plain and Pure forms, so no
  // mode flag is passed. The pointer is forwarded without a null test here.
  if (EngTextureGL* t = Back()) t->DrawPart(tc);
}

void EngTexture::DrawPartPure(TexCoords* tc) {
  if (EngTextureGL* t = Back()) t->DrawPartPure(tc);
}

void EngTexture::DrawPartWithColour(float left, float top, float right, float bottom, float r, float g, float b,
                                    float a) {
  if (EngTextureGL* t = Back()) t->DrawPartWithColour(left, top, right, bottom, r, g, b, a, 0);
}

void EngTexture::DrawPartWithColour(float left, float top, float right, float bottom, const ColourRGBA* colour) {
  if (EngTextureGL* t = Back()) t->DrawPartWithColour(left, top, right, bottom, colour);
}

void EngTexture::DrawPartWithColour(TexCoords* tc, const ColourRGBA* colour) {
  if (EngTextureGL* t = Back()) t->DrawPartWithColour(tc, colour);
}

void EngTexture::DrawPartWithColourPure(float left, float top, float right, float bottom, float r, float g, float b,
                                        float a) {
  if (EngTextureGL* t = Back()) t->DrawPartWithColour(left, top, right, bottom, r, g, b, a, 1);
}

void EngTexture::DrawPartWithColourPure(TexCoords* tc, float r, float g, float b, float a) {
  if (EngTextureGL* t = Back()) t->DrawPartWithColourPure(tc, r, g, b, a);
}

void EngTexture::DrawInPartsHorz(float cap_width, float cap_u, char middle) {
  // Both cap values and the middle flag pass through unchanged; the only difference from the Pure
  // variant is the final 0.
  if (EngTextureGL* t = Back()) t->DrawInPartsHorz(cap_width, cap_u, middle, 0);
}

void EngTexture::DrawInPartsHorzPure(float cap_width, float cap_u, char middle) {
  if (EngTextureGL* t = Back()) t->DrawInPartsHorz(cap_width, cap_u, middle, 1);
}

void EngTexture::DrawInPartsVert(float cap_height, float cap_v, char middle) {
  if (EngTextureGL* t = Back()) t->DrawInPartsVert(cap_height, cap_v, middle, 0);
}

void EngTexture::DrawInPartsVertPure(float cap_height, float cap_v, char middle) {
  if (EngTextureGL* t = Back()) t->DrawInPartsVert(cap_height, cap_v, middle, 1);
}

void EngTexture::DrawInParts(float cap_width, float cap_height, float cap_u, float cap_v, char middle) {
  if (EngTextureGL* t = Back()) t->DrawInParts(cap_width, cap_height, cap_u, cap_v, middle, 0);
}

void EngTexture::DrawInPartsPure(float cap_width, float cap_height, float cap_u, float cap_v, char middle) {
  if (EngTextureGL* t = Back()) t->DrawInParts(cap_width, cap_height, cap_u, cap_v, middle, 1);
}

void EngTexture::DrawSpecifyingCorners(_EngTextureCornersInfo* info) {
  if (EngTextureGL* t = Back()) t->DrawSpecifyingCorners(info);
}

// ---- Kind from a file name ---------------------------------------------------------------------------------

_EngTextureFileExt EngTexture_GetFileExt(const char* name, _EngTextureFileExt kind_for_dat) {
  if (!name) return ENG_TEXTURE_FILE_EXT_UNKNOWN;
  size_t len = strlen(name);
  // Must come before the indexing below: len is unsigned, so len - 4 would wrap to a huge index
  // for a shorter name.
  if (len < 4) return ENG_TEXTURE_FILE_EXT_UNKNOWN;
  const char* ext;
  if (name[len - 4] == '.') {
    ext = name + len - 3;
  } else if (len >= 5 && name[len - 5] == '.') {
    // The len >= 5 test guards len - 5 in the same way, for names of exactly four characters.
    ext = name + len - 4;
  } else {
    return ENG_TEXTURE_FILE_EXT_UNKNOWN;
  }
  struct Kind {
    const char* ext;
    _EngTextureFileExt kind;
  };
  static const Kind kinds[] = {{"bmp", ENG_TEXTURE_FILE_EXT_BMP}, {"tga", ENG_TEXTURE_FILE_EXT_TGA},
                               {"jpg", ENG_TEXTURE_FILE_EXT_JPG}, {"jpeg", ENG_TEXTURE_FILE_EXT_JPG},
                               {"png", ENG_TEXTURE_FILE_EXT_PNG}, {"gif", ENG_TEXTURE_FILE_EXT_GIF}};
  size_t ext_len = strlen(ext);
  for (const Kind& k : kinds) {
    // Lengths are compared first because the text comparison covers only ext_len characters.
    // Without that, "jpe" would match the first three letters of "jpeg" and be taken as a JPG.
    if (strlen(k.ext) == ext_len && EngAnsiStrnicmp(ext, k.ext, ext_len) == 0) return k.kind;
  }
  // "dat" says nothing about the content, so the caller decides what it stands for; passing
  // UNKNOWN makes such files unrecognised.
  if (ext_len == 3 && EngAnsiStrnicmp(ext, "dat", 3) == 0) return kind_for_dat;
  return ENG_TEXTURE_FILE_EXT_UNKNOWN;
}
