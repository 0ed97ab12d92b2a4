// Picture sets: the run-time variables of stages, ticking (stage changes,
// transitions, rotations, alpha throb, texture-coordinate scrolling) and
// drawing (fades, blend types, the draw area inside the current viewport).
#include <cmath>

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceGL.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMatrix.h"
#include "EngPicture.h"
#include "EngRandom.h"
#include "EngWindow.h"

float EngPictureEase(float p) { return std::sin((2.0f * p - 1.0f) * ENG_MATH_HALF_PI) * 0.5f + 0.5f; }

// ---- Run-time variables ----------------------------------------------------------------

void EngPicture::ResetStageVars(EngPictureStage* stage) {
  if (!stage) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  EngPictureStageVars& vars = stage->vars;
  vars.pos.phase = 0.0f;
  vars.pos.direction = 1;
  vars.pos.current_area = stage->pos.main_area;
  vars.rot.angle = stage->rot.start;
  vars.rot.direction = 1;
  vars.alpha.throb_level = 0.0f;
  vars.alpha.throb_phase = 0.0f;
  // The time variables are copies made from the description. Tick and the fade factor read only
  // the copies, so a change to the stage's alpha times takes effect only once ResetStageTimeVars
  // has run again.
  ResetStageTimeVars(&stage->alpha, &vars.alpha);
  ResetTextureCoordinates(stage);
  MoveToNextRandomPosition(&stage->pos, &vars.pos);
}

// Copies the four alpha times and sums them, once as given and once shortened. A time up to 5
// seconds stays, one up to 10 becomes 5 and a longer one becomes 0.5. Times of 2, 8, 30 and 0
// total 40, while their short forms 2, 5, 0.5 and 0 total 7.5.
void EngPicture::ResetStageTimeVars(const EngPictureStageAlpha* alpha, EngPictureStageAlphaVars* vars) {
  if (!alpha || !vars) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  vars->total_time = 0.0f;
  vars->short_total_time = 0.0f;
  for (int i = 0; i < 4; i++) {
    float t = alpha->times[i];
    vars->times[i] = t;
    vars->short_times[i] = t <= 5.0f ? t : (t <= 10.0f ? 5.0f : 0.5f);
    vars->total_time += vars->times[i];
    vars->short_total_time += vars->short_times[i];
  }
}

void EngPicture::ResetTextureCoordinates(EngPictureStage* stage) {
  if (!stage) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  // With the default flag a tile of 2, 1 spans the texture twice across and once down. Otherwise
  // the stage's own coordinates are taken as they are, without the tile.
  if (stage->tc.default_flag) {
    stage->vars.tex_coords = TexCoords{0.0f, 0.0f, stage->tc.tile.x, stage->tc.tile.y};
  } else {
    stage->vars.tex_coords = stage->tc.coords;
  }
}

void EngPicture::MoveToNextRandomPosition(const EngPictureStagePos* pos, EngPictureStagePosVars* vars) {
  if (!pos || !vars) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  if (pos->trans_type != 4) return;
  const Dimension& r = pos->random_area;
  // The main area's size is taken off the range so that a picture of that size stays inside the
  // random area. With a random x of 0.1, a width of 0.6 and a main width of 0.2, the target x lies
  // between 0.1 and 0.5.
  vars->target_x = EngMiscRandRangeFloat(r.x, r.x + r.width - pos->main_area.width, 0);
  vars->target_y = EngMiscRandRangeFloat(r.y, r.y + r.height - pos->main_area.height, 0);
}

// Works out current_area only for types 1 to 4; for other types it stays untouched, and DrawSet
// uses the main area instead. The phase must already have been moved on by Tick.
void EngPicture::TickCalcStageTransArea(const EngPictureStagePos* pos, EngPictureStagePosVars* vars,
                                        const EngPictureStageAlphaVars* alpha_vars) {
  if (!pos || !vars || !alpha_vars) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  switch (pos->trans_type) {
    case 1:
    case 2:
      EngMathInterpolateTwoDimensions(pos->main_area, pos->end_area, vars->phase, &vars->current_area);
      break;
    case 3:
      EngMathInterpolateTwoDimensions(pos->main_area, pos->end_area, EngPictureEase(vars->phase),
                                      &vars->current_area);
      break;
    case 4:
      // The throb level only sets the size here. The interpolated position is then overwritten by
      // the random target, which stays put until MoveToNextRandomPosition picks another.
      EngMathInterpolateTwoDimensions(pos->main_area, pos->end_area, alpha_vars->throb_level, &vars->current_area);
      vars->current_area.x = vars->target_x;
      vars->current_area.y = vars->target_y;
      break;
    default:
      break;
  }
}

// Picks, group by group, whether a stage uses its own data or that of stage 0. Each description is
// paired with the variables of the same stage, so ticking a locked group moves stage 0's variables
// on and the motion carries across stage changes. The pointers lead into the set's stage vector,
// so adding or removing stages can leave them dangling; fetch them afresh for each use.
char EngPicture::GetStageGroups(EngPictureSet* set, int stage_num, EngPictureStageGroups* out) {
  if (!set || !out || stage_num < 0 || stage_num >= static_cast<int>(set->stages.size())) return 0;
  EngPictureStage* own = &set->stages[static_cast<size_t>(stage_num)];
  EngPictureStage* first = &set->stages[0];
  // Locks count only for later stages of sets with two or more stages.
  bool locks = set->stages.size() >= 2 && stage_num != 0;
  EngPictureStage* s = locks && own->locks[ENG_PICTURE_LOCK_AREA] ? first : own;
  out->pos = &s->pos;
  out->pos_vars = &s->vars.pos;
  s = locks && own->locks[ENG_PICTURE_LOCK_ROTATION] ? first : own;
  out->rot = &s->rot;
  out->rot_vars = &s->vars.rot;
  s = locks && own->locks[ENG_PICTURE_LOCK_ALPHA] ? first : own;
  out->alpha = &s->alpha;
  out->alpha_vars = &s->vars.alpha;
  s = locks && own->locks[ENG_PICTURE_LOCK_TEX_COORDS] ? first : own;
  out->tc = &s->tc;
  out->tc_vars = &s->vars.tex_coords;
  return 1;
}

void EngPicture::SetCurrentStageInSet(int set_num, int stage_num) {
  int count = GetNumSets();
  if (set_num < 0 || set_num >= count) {
    DebugErrorAlt(ENG_FUNC, "Bad set num %d (%d).", set_num, count);
    return;
  }
  EngPictureSetVars& vars = sets[static_cast<size_t>(set_num)]->vars;
  // The stage number is stored as given. With one outside the set, Tick passes the set over and
  // DrawSet draws nothing.
  vars.current_stage = stage_num;
  vars.stage_start_time = eng_main_current_time.load();
}

void EngPicture::DebugSetSkipLongTimes(int set_num, char flag) {
  if (set_num == -1) {
    for (int i = 0; i < GetNumSets(); i++) DebugSetSkipLongTimes(i, flag);
    return;
  }
  if (set_num < 0 || set_num >= GetNumSets()) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  EngPictureSet* set = sets[static_cast<size_t>(set_num)];
  // The current stage stays current, but its time starts again because its total length has just
  // changed. Resetting the variables also restarts the movement of each stage in the set.
  set->vars.stage_start_time = eng_main_current_time.load();
  set->vars.skip_long_times = flag;
  for (EngPictureStage& stage : set->stages) ResetStageVars(&stage);
}

// ---- Ticking ------------------------------------------------------------------------------

// Moves a phase by d, turning at 1 and 0. With `clamp` the phase stops at
// the turning point; without, only the direction turns.
static void EngPictureSwingPhase(float* phase, char* direction, float d, bool clamp) {
  // A direction of 0 counts as rising. With the clamp, a phase of 0.95 moved by 0.1 stops at 1 and
  // the next call takes it to 0.9; without it, the phase reaches 1.05 and then comes back to 0.95.
  if (*direction >= 0) {
    *phase += d;
    if (*phase >= 1.0f) {
      if (clamp) *phase = 1.0f;
      *direction = -1;
    }
  } else {
    *phase -= d;
    if (*phase <= 0.0f) {
      if (clamp) *phase = 0.0f;
      *direction = 1;
    }
  }
}

// Turns the angle according to the type: 0 and below holds the start angle, 1 runs from start to
// end and jumps back, 2 turns on through the full circle, 3 swings at an even speed, and above 3
// swings with easing. The speed is in degrees per second, so 90 with a multiplier of 1 and a dt of
// 0.02 gives a step of 1.8 degrees.
static void EngPictureTickRotation(const EngPictureStageRot* rot, EngPictureStageRotVars* vars, float dt) {
  float d = rot->speed * rot->speed_mult * dt;
  float low = std::fmin(rot->start, rot->end);
  float high = std::fmax(rot->start, rot->end);
  if (rot->type <= 0) {
    vars->angle = rot->start;
  } else if (rot->type == 1) {
    vars->angle += d;
    if (vars->angle >= rot->end) vars->angle = rot->start;
  } else if (rot->type == 2) {
    vars->angle += d;
    // Subtracting 360 rather than setting 0 keeps the overshoot, so the turn stays even: 359 plus
    // 3 becomes 2.
    if (vars->angle >= 360.0f) vars->angle -= 360.0f;
  } else if (rot->type == 3) {
    if (vars->direction >= 0) {
      vars->angle += d;
      // With equal start and end angles there is no range to swing in, so the turning points are
      // left out and the angle simply moves on.
      if (rot->start != rot->end && vars->angle >= high) {
        vars->angle = high;
        vars->direction = -1;
      }
    } else {
      vars->angle -= d;
      if (rot->start != rot->end && vars->angle <= low) {
        vars->angle = low;
        vars->direction = 1;
      }
    }
  } else if (rot->start == rot->end) {
    vars->angle = rot->start;
  } else {
    // The step in degrees becomes a share of the range, so 1.8 degrees in a range of 90 moves the
    // phase by 0.02. The branch above has already dealt with equal angles, which would make this a
    // division by zero.
    EngPictureSwingPhase(&vars->phase, &vars->direction, d / (high - low), false);
    vars->angle = low + EngPictureEase(vars->phase) * (high - low);
  }
}

// One axis of texture-coordinate scrolling.
static void EngPictureScrollAxis(float* first, float* second, float coords_first, float coords_second, float tile,
                                 float speed, char default_flag, float dt) {
  *first += speed * dt * tile;
  // In default mode, stepping back by 1 moves the coordinates by one whole texture, so the same
  // part of a repeating texture shows before and after. With a tile of 2, a first coordinate of
  // 1.05 becomes 0.05 and the second becomes 2.05.
  if (default_flag) {
    if (*first >= 1.0f) {
      *first -= 1.0f;
    } else if (*first < 0.0f) {
      *first += 1.0f;
    }
    *second = *first + tile;
  } else {
    *second = *first + (coords_second - coords_first) * tile;
    if (*first > coords_second) {
      *first = coords_first;
      *second = coords_second;
    }
  }
}

// Advances each set by one frame: first a possible stage change, then position, rotation, throb
// and texture scrolling of the stage that is current afterwards. Only that stage is animated; the
// others keep their variables and go on from there when their turn comes. Despite its name,
// eng_main_frames_per_second holds the length of a frame in seconds, so dt is in seconds.
void EngPicture::Tick(float mult) {
  float dt = mult * eng_main_frames_per_second;
  double now = eng_main_current_time.load();
  for (EngPictureSet* set : sets) {
    int count = static_cast<int>(set->stages.size());
    int current = set->vars.current_stage;
    // This covers an empty set as well as a stage number out of range, so GetStageGroups below
    // cannot fail and its result needs no check.
    if (current < 0 || current >= count) continue;

    // Stage change, timed by the stage's alpha times (stage 0's when locked).
    if (count >= 2) {
      const EngPictureStage& own = set->stages[static_cast<size_t>(current)];
      const EngPictureStage& timing = (current != 0 && own.locks[ENG_PICTURE_LOCK_ALPHA]) ? set->stages[0] : own;
      float total = set->vars.skip_long_times ? timing.vars.alpha.short_total_time : timing.vars.alpha.total_time;
      if (now >= set->vars.stage_start_time + total) {
        // The new stage starts at the present time, not at the planned end of the old one, so a
        // long pause moves the set on by one stage only. A stage whose times add up to 0 lasts a
        // single tick.
        set->vars.stage_start_time = now;
        current = current + 1 >= count ? 0 : current + 1;
        set->vars.current_stage = current;
      }
    }
    EngPictureStageGroups g;
    GetStageGroups(set, current, &g);

    // Position.
    float d = g.pos->trans_speed * g.pos->trans_speed_mult * dt;
    switch (g.pos->trans_type) {
      case 1:
        g.pos_vars->phase += d;
        // The remainder is kept so that the ramp repeats evenly: 0.98 plus 0.05 goes on from 0.03.
        if (g.pos_vars->phase >= 1.0f) g.pos_vars->phase -= 1.0f;
        break;
      case 2:
      case 3:
        EngPictureSwingPhase(&g.pos_vars->phase, &g.pos_vars->direction, d, true);
        break;
      default:
        break;
    }
    // This runs before the throb is updated below, so type 4 is placed with the throb level and
    // the random target of the previous tick.
    TickCalcStageTransArea(g.pos, g.pos_vars, g.alpha_vars);

    if (g.rot->on) EngPictureTickRotation(g.rot, g.rot_vars, dt);

    if (g.alpha->throb_on) {
      char cycled = 0;
      float v = EngMiscThrobEffect(&g.alpha_vars->throb_phase, g.alpha->throb_speed * dt * g.alpha->throb_mult,
                                   &cycled);
      // Stretches the throb value between the minimum level and the stage's level: with a level of
      // 0.8 and a minimum of 0.2, a value of 0.5 gives 0.5.
      g.alpha_vars->throb_level = (g.alpha->level - g.alpha->throb_min_level) * v + g.alpha->throb_min_level;
      // The random target changes only when the throb reports a finished cycle, so a type 4 stage
      // does not jump about in the middle of one.
      if (cycled) MoveToNextRandomPosition(g.pos, g.pos_vars);
    }

    if (g.tc->move) {
      TexCoords* c = g.tc_vars;
      if (g.tc->speed.x != 0.0f)
        EngPictureScrollAxis(&c->left, &c->right, g.tc->coords.left, g.tc->coords.right, g.tc->tile.x,
                             g.tc->speed.x, g.tc->default_flag, dt);
      if (g.tc->speed.y != 0.0f)
        EngPictureScrollAxis(&c->top, &c->bottom, g.tc->coords.top, g.tc->coords.bottom, g.tc->tile.y,
                             g.tc->speed.y, g.tc->default_flag, dt);
    }
  }
}

// ---- Drawing ------------------------------------------------------------------------------

char EngPictureGetBlendFactors(int blend_type, int* src, int* dest) {
  // For these types src and dest are left untouched, so callers must look at the result before
  // using them.
  if (blend_type <= 0 || blend_type == 20) return 0;
  int s, d;
  if (blend_type >= 21) {
    s = EDEV_BLEND_INV_DEST_ALPHA;
    d = EDEV_BLEND_ZERO;
  } else {
    // Types 1 to 10 over the source alpha, 11 to 19 over the inverse
    // destination alpha, each with the destination factors in this order.
    const int dests[10] = {EDEV_BLEND_INV_SRC_ALPHA,  EDEV_BLEND_SRC_ALPHA,       EDEV_BLEND_ONE,
                           EDEV_BLEND_SRC_COLOUR,     EDEV_BLEND_INV_SRC_COLOUR,  EDEV_BLEND_DEST_COLOUR,
                           EDEV_BLEND_INV_DEST_COLOUR, EDEV_BLEND_DEST_ALPHA,     EDEV_BLEND_INV_DEST_ALPHA,
                           EDEV_BLEND_SRC_ALPHA_SATURATE};
    s = blend_type <= 10 ? EDEV_BLEND_SRC_ALPHA : EDEV_BLEND_INV_DEST_ALPHA;
    // The remainder lets types 11 to 19 go through the same list again: 3 and 13 both reach index
    // 2, EDEV_BLEND_ONE, and differ only in the source factor.
    d = dests[(blend_type - 1) % 10];
  }
  if (src) *src = s;
  if (dest) *dest = d;
  return 1;
}

// With times of 1, 2, 3 and 1 for fade-in, fade-out, hold and hidden wait, the total is 7. The set
// fades in until 1, holds until 4, fades out until 6 and is hidden until 7. So 0.25 seconds give
// 0.25, 5 seconds give 0.5 and 6.5 seconds give 0.
float EngPictureGetFadeFactor(const EngPictureSetVars* set_vars, const EngPictureStageAlphaVars* alpha_vars,
                              double now) {
  if (!set_vars || !alpha_vars) return 1.0f;
  const float* t = set_vars->skip_long_times ? alpha_vars->short_times : alpha_vars->times;
  double total = set_vars->skip_long_times ? alpha_vars->short_total_time : alpha_vars->total_time;
  double start = set_vars->stage_start_time;
  double m = 1.0;
  if (t[ENG_PICTURE_ALPHA_FADE_IN] > 0.0f && now < start + t[ENG_PICTURE_ALPHA_FADE_IN])
    m *= 1.0 - (start + t[ENG_PICTURE_ALPHA_FADE_IN] - now) / t[ENG_PICTURE_ALPHA_FADE_IN];
  double fade_out_start = start + total - t[ENG_PICTURE_ALPHA_HIDDEN_WAIT] - t[ENG_PICTURE_ALPHA_FADE_OUT];
  if (t[ENG_PICTURE_ALPHA_FADE_OUT] > 0.0f && now >= fade_out_start)
    m *= 1.0 - (now - fade_out_start) / t[ENG_PICTURE_ALPHA_FADE_OUT];
  if (t[ENG_PICTURE_ALPHA_HIDDEN_WAIT] > 0.0f && now >= start + total - t[ENG_PICTURE_ALPHA_HIDDEN_WAIT]) m = 0.0;
  // A clock read before the start or after the end of the timing (a late
  // tick) gives no negative alpha.
  return m < 0.0 ? 0.0f : static_cast<float>(m);
}

void EngPicture::Draw() { DrawWithAlpha(1.0f); }

void EngPicture::DrawWithAlpha(float alpha) {
  for (int i = 0; i < GetNumSets(); i++) DrawSet(i, alpha);
}

void EngPicture::DrawSet(int set_num, float alpha) {
  EngDevice* device = eng_main_device;
  if (!device) return;
  EngPictureSet* set = GetSet(set_num);
  if (!set) return;
  int current = set->vars.current_stage;
  EngPictureStageGroups g;
  if (!GetStageGroups(set, current, &g)) return;
  // The texture number comes from the stage itself and has no lock, while the show flag comes from
  // the alpha group and so from stage 0 when that is locked.
  const EngPictureStage& stage = set->stages[static_cast<size_t>(current)];
  if (stage.tex_num < 0 || !g.alpha->show) return;
  if (!textures || stage.tex_num >= num_textures) return;
  EngTexture* texture = textures[stage.tex_num].texture;
  if (!texture) return;

  const Dimension* area =
      g.pos->trans_type >= 1 && g.pos->trans_type <= 4 ? &g.pos_vars->current_area : &g.pos->main_area;

  float m = alpha;
  // A set with one stage never changes stage, so its start time is not renewed; fading it would
  // leave it hidden for good once its times had run out.
  if (set->stages.size() >= 2) m *= EngPictureGetFadeFactor(&set->vars, g.alpha_vars, eng_main_current_time.load());
  float level = g.alpha->level * m;
  if (g.alpha->throb_on) level *= g.alpha_vars->throb_level;
  // The alpha level is set on the texture object, which several stages may share. Each way out
  // from here on must therefore call RestoreColour.
  texture->SetAlphaLevel(level);
  texture->SetTextureCoordinates(g.tc_vars);

  // A stage without width or height is not drawn, and its blending is never
  // switched on: later drawing finds blending as it was.
  if (!(area->width > 0.0f && area->height > 0.0f)) {
    DebugErrorAlt(ENG_FUNC, "No pos.");
    texture->RestoreColour();
    return;
  }

  int blend_type = g.alpha->blend_type;
  int src = 0, dest = 0;
  if (blend_type == 20) {
    DebugErrorAlt(ENG_FUNC, "Invalid blend num");
  } else if (EngPictureGetBlendFactors(blend_type, &src, &dest)) {
    device->EnableSpecificBlending(src, dest);
  }

  // The draw area inside the current viewport, scaled by the viewport's
  // share of the window.
  char full_screen = device->IsViewportFullScreen();
  // The current viewport is kept so that it can be put back after the quad. In a partial viewport,
  // with a window ratio of 1.25 and a viewport 400 wide at x 200 in a window 800 wide, sx is
  // 0.625; a draw area at x 64 and 320 wide then lands at x 240 and is 200 wide.
  _EngDeviceViewport saved;
  device->GetCurrentViewport(&saved);
  if (full_screen) {
    device->SetViewportToSizeRatioed(&draw_area);
  } else {
    float sx = eng_main_window_x_ratio * static_cast<float>(saved.width) / static_cast<float>(eng_main_window_width);
    float sy =
        eng_main_window_y_ratio * static_cast<float>(saved.height) / static_cast<float>(eng_main_window_height);
    device->SetViewportToSize(EngMathRound(static_cast<float>(saved.x) + draw_area.x * sx),
                              EngMathRound(static_cast<float>(saved.y) + draw_area.y * sy),
                              EngMathRound(draw_area.width * sx), EngMathRound(draw_area.height * sy));
  }

  // The unit quad scaled to the area, turned about its centre, moved into
  // place (in the viewport's -1..1 units, y up).
  float x = 2.0f * area->x - 1.0f;
  float y = 2.0f * area->y - 1.0f;
  // Fractions of 0..1 become -1..1, which doubles lengths as well. An area of 0.25, 0.5, 0.5, 0.25
  // gives x -0.5, y 0, w 1 and h 0.5, so its centre lies at 0, -0.25 once y is turned upwards.
  float w = 2.0f * area->width;
  float h = 2.0f * area->height;
  EngMatrix matrix;
  matrix.SetTranslateMatrix(x + w / 2.0f, -(y + h / 2.0f), 0.0f);
  if (g.rot->on) {
    EngMatrix turn;
    turn.SetRotateZMatrix(-(g.rot_vars->angle * ENG_MATH_PI / 180.0f));
    matrix.PreMultiplyByMatrix(&turn);
  }
  // The scale goes in last so that it acts on the quad first, followed by the turn and the move.
  // In another order the turn would no longer be about the centre of the area.
  EngMatrix scale;
  scale.SetScaleMatrix(w, h, 1.0f);
  matrix.PreMultiplyByMatrix(&scale);
  device->PushTransformMatrix();
  device->SetTransformMatrix(&matrix);
  // The quad is centred on the origin with sides of 1, so the matrix alone gives it its size and
  // place.
  texture->PositionPure(-0.5f, -0.5f, 1.0f, 1.0f);
  texture->DrawPure();
  device->PopTransformMatrix();
  texture->RestoreColour();

  if (full_screen) {
    device->SetViewportFullScreen();
  } else {
    device->SetViewportToViewportStruct(&saved);
  }
  if (blend_type > 0) device->DisableBlending();
}
