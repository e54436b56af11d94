// Sprites: textures with frames, origin, speed, bounding box and the exact alpha mask.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "runtime/gfx/renderer_impl.hpp"
#include "runtime/gfx/sprite_pixels.hpp"

namespace px::gfx {

// Null for ids out of range and for slots emptied by sprite_delete, so callers test the pointer
// and need no check of the id.
sprite_data* renderer::impl::sprite(int id) {
  if (id < 0 || id >= static_cast<int>(sprites.size())) return nullptr;
  sprite_data& s = sprites[static_cast<std::size_t>(id)];
  return s.used ? &s : nullptr;
}
const sprite_data* renderer::impl::sprite(int id) const {
  if (id < 0 || id >= static_cast<int>(sprites.size())) return nullptr;
  const sprite_data& s = sprites[static_cast<std::size_t>(id)];
  return s.used ? &s : nullptr;
}

int renderer::impl::add_sprite(sprite_data s) {
  s.used = true;
  // Ids are not reused: a stale id held by an entity must not find a newer picture.
  sprites.push_back(std::move(s));
  return static_cast<int>(sprites.size() - 1);
}

// Screen pixels per world unit, taking the axis with the larger scale so that neither ends up too
// coarse. A port of 1920 x 1080 over a camera of 960 x 720 gives 2 and 1.5, so 2. An empty camera
// side counts as 1, and the floor keeps the result above zero.
double renderer::impl::view_scale() const {
  const double sx = camera.w > 0 ? port_w / camera.w : 1, sy = camera.h > 0 ? port_h / camera.h : 1;
  return std::max({sx, sy, 1e-3});
}

std::array<int, 2> renderer::impl::texture_size(int w, int h, double largest) const {
  // The most screen pixels one picture pixel can cover. At 1 or more the full picture is needed. A
  // 1000 x 500 picture with largest 0.5 and a view scale of 1 needs 500 x 250, and with a view
  // scale of 2 it needs full size.
  const double d = largest * view_scale();
  if (largest <= 0 || d >= 1) return {w, h};
  const int tw = std::clamp(static_cast<int>(std::ceil(w * d)), 1, w);
  const int th = std::clamp(static_cast<int>(std::ceil(h * d)), 1, h);
  // Too little saved for a softer picture.
  if (double(tw) * th > 0.8 * double(w) * h) return {w, h};
  return {tw, th};
}

// Makes the texture again from its file when the size it needs has changed. This works only for a
// single frame with a file and a size limit; other sprites keep the texture they have. Mask, box
// and frame size stay as they are, being in full-size pixels.
void renderer::impl::refit_texture(sprite_data& s) {
  if (!s.tex || s.custom || s.frames != 1 || s.file.empty() || s.largest <= 0) return;
  const double limit = std::max(s.largest, s.raised);
  const auto want = texture_size(s.frame_w, s.frame_h, limit);
  const int have_w = s.tex->width, have_h = s.tex->height;
  if (want[0] == have_w && want[1] == have_h) return;
  // Sharper only when it shows; smaller only when that frees a good part of it.
  const bool coarser = want[0] > have_w || want[1] > have_h;
  // Shrinking must save at least a fifth of the pixels. From 500 x 250 to 470 x 235 leaves 110450
  // of 125000, more than the 100000 allowed, so the texture stays.
  if (!coarser && double(want[0]) * want[1] > 0.8 * double(have_w) * have_h) return;
  rgba_image img;
  std::string error;
  // A file whose picture now has other dimensions would no longer fit the stored mask and box, so
  // the old texture is kept.
  if (!load_png(s.file, img, error) || img.width != s.frame_w || img.height != s.frame_h) {
    log_once("refit" + s.file, "picture not made again at another size: " +
                                   (error.empty() ? s.file + " changed" : error));
    return;
  }
  const sprite_pixels px = alpha_and_bbox(img, img.width, img.height);
  // Bleeding comes before the downscale, because the mask matches only the full-size picture and
  // the scaled edge pixels are made from these colours.
  bleed_edges(img, img.width, img.height, px.alpha);
  if (want[0] != img.width || want[1] != img.height) img = downscale(img, want[0], want[1]);
  // Draws waiting in the batch were made for the old texture. They go out first, and then the
  // batch's own reference is dropped so that it does not keep that texture alive.
  flush();
  if (batch_tex == s.tex) batch_tex.reset();
  s.tex = dev->sprite_texture(std::move(img));
}

void renderer::impl::refit_for_view() {
  const double before = fitted_view_scale;
  fitted_view_scale = view_scale();
  // Only a closer view needs sharper textures, so zooming out makes none again here. The stored
  // scale still follows it down: going from 2 to 1 does nothing, and going from 1 to 1.5 then
  // counts as growth.
  if (fitted_view_scale <= before) return;
  for (auto& s : sprites)
    if (s.used && s.largest > 0) refit_texture(s);
}

// All sprites made from pixels end here. The picture must divide evenly into frames. When ready is
// given for a single frame, its mask and box are taken over and bleed_edges is not run, so that
// picture must arrive with its edges already done.
int renderer::impl::make_sprite(rgba_image strip, int frames, double xo, double yo,
                                sprite_pixels* ready, double largest) {
  if (strip.empty() || frames < 1 || strip.width % frames != 0) return no_sprite;
  const int max_size = max_texture_size;
  const int fw = strip.width / frames, fh = strip.height;
  // A strip wider than the GPU allows (long animations) wraps into rows of frames.
  const int columns = strip.width > max_size ? std::max(1, max_size / fw) : frames;
  const int rows = (frames + columns - 1) / columns;
  if (fw * columns > max_size || fh * rows > max_size) {
    log_once("tex-size", "picture of " + std::to_string(strip.width) + " x " +
                             std::to_string(strip.height) + " exceeds the GL texture limit " +
                             std::to_string(max_size));
    return no_sprite;
  }
  if (columns != frames) {
    rgba_image grid = make_image(fw * columns, fh * rows);
    for (int f = 0; f < frames; ++f) {
      for (int y = 0; y < fh; ++y) {
        // Frames fill the grid row by row: of 16 columns, frame 17 lands in column 1 of row 1.
        // frame_uv and sprite_image find a frame by the same division.
        std::memcpy(grid.at((f % columns) * fw, (f / columns) * fh + y), strip.at(f * fw, y),
                    static_cast<std::size_t>(fw) * 4);
      }
    }
    strip = std::move(grid);
  }
  sprite_pixels px;
  if (ready && frames == 1) {
    px = std::move(*ready);
  } else {
    px = alpha_and_bbox(strip, fw, fh);
    bleed_edges(strip, fw, fh, px.alpha);
  }
  sprite_data s;
  const std::size_t n = px.alpha.size();
  // One bit per pixel in the order of the picture, with no padding between rows: pixel 130 is bit
  // 2 of word 2. Rounding up gives a partly filled last word whose spare bits stay zero.
  s.opaque.assign((n + 63) / 64, 0);
  for (std::size_t w = 0; w < s.opaque.size(); ++w) {
    const std::uint8_t* a = px.alpha.data() + w * 64;
    const std::size_t count = std::min<std::size_t>(64, n - w * 64);
    std::uint64_t bits = 0;
    for (std::size_t j = 0; j < count; ++j) bits |= std::uint64_t{a[j] != 0} << j;
    s.opaque[w] = bits;
  }
  // The byte mask goes before the upload: the driver's copy of the texture is made meanwhile.
  px.alpha = {};
  if (frames == 1 && largest > 0) {
    s.largest = largest;
    // Only the texture shrinks. The mask, box and frame size were taken from the full picture, so
    // hit tests and drawing sizes do not depend on the limit.
    const auto size = texture_size(fw, fh, largest);
    if (size[0] != fw || size[1] != fh) strip = downscale(strip, size[0], size[1]);
  }
  s.tex = dev->sprite_texture(std::move(strip));
  s.frames = frames;
  s.columns = columns;
  s.frame_w = fw;
  s.frame_h = fh;
  s.xorigin = xo;
  s.yorigin = yo;
  s.bbox = px.bbox;
  return add_sprite(std::move(s));
}

int renderer::impl::wrap_frame(const sprite_data& s, double frame) const {
  if (s.frames <= 1 || !std::isfinite(frame)) return 0;
  const int n = s.frames;
  // The remainder keeps the sign of a negative frame, which the next line corrects. With 4 frames,
  // -0.25 floors to -1 and becomes 3, while 4.5 becomes 0.
  int f = static_cast<int>(std::floor(frame)) % n;
  if (f < 0) f += n;
  return f;
}

void renderer::impl::frame_uv(const sprite_data& s, int frame, double left, double top, double w,
                              double h, double& u0, double& v0, double& u1, double& v1) const {
  // In the picture's own pixels: a limited picture's texture may be smaller.
  const double tw = double(s.frame_w) * s.columns;
  const double th = double(s.frame_h) * ((s.frames + s.columns - 1) / s.columns);
  const double fx = double(frame % s.columns) * s.frame_w;
  const double fy = double(frame / s.columns) * s.frame_h;
  // With 16 columns of 256-pixel frames, frame 17 starts at 256 of 4096, so u0 is 0.0625 for a
  // left of 0. As a fraction it holds for a texture of any size.
  u0 = (fx + left) / tw;
  u1 = (fx + left + w) / tw;
  v0 = (fy + top) / th;
  v1 = (fy + top + h) / th;
}

// ---------------------------------------------------------------------------------------

void renderer::prefetch_pictures(std::vector<std::string> paths) {
  // The old prefetch goes before a new one is made, and an empty list just ends it.
  p_->prefetch.reset();
  if (paths.empty()) return;
  const int workers = prefetch_workers();
  p_->prefetch = std::make_unique<picture_prefetch>(std::move(paths), workers,
                                                    static_cast<std::size_t>(workers));
}

void renderer::drop_prefetched() { p_->prefetch.reset(); }

int renderer::sprite_add(const std::string& path, int frames, double xorigin, double yorigin,
                         std::string& error, double largest_scale) {
  impl& m = *p_;
  if (frames < 1) frames = 1;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  const auto time =
      ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, ec);
  // Either file query may fail. The sprite can then still load, but it takes no released texture
  // and records no file, so it is never refitted or reused later.
  const bool known = !ec;
  // The same file, unchanged, released a moment ago: its texture serves again.
  if (known) {
    // A caller without a scale limit needs the full picture, so a texture that was made smaller
    // does not match for it: with no limit, refit_texture would return without enlarging it.
    const auto it = std::find_if(m.released.begin(), m.released.end(), [&](const sprite_data& d) {
      return d.file == path && d.frames == frames && d.file_size == size && d.file_time == time &&
             (largest_scale > 0 || d.largest <= 0 || d.tex->width == d.frame_w);
    });
    if (it != m.released.end()) {
      sprite_data again = std::move(*it);
      m.released.erase(it);
      // The mask, box and pixels carry over from the released sprite. Everything a caller could
      // have changed is set again, and the texture is then fitted to the new limit.
      again.xorigin = xorigin;
      again.yorigin = yorigin;
      again.speed = 1;
      again.raised = 0;
      again.largest = frames == 1 ? std::max(0.0, largest_scale) : 0;
      m.refit_texture(again);
      return m.add_sprite(std::move(again));
    }
  }
  int id = no_sprite;
  prepared_picture ready;
  // Prefetched pictures serve single frames only. If one was taken but failed to load, its error
  // is final and the file is not read a second time here.
  if (frames == 1 && m.prefetch && m.prefetch->take(path, ready)) {
    if (!ready.ok) {
      error = ready.error;
      return no_sprite;
    }
    id = m.make_sprite(std::move(ready.image), 1, xorigin, yorigin, &ready.pixels, largest_scale);
  } else {
    rgba_image img;
    if (!load_png(path, img, error)) return no_sprite;
    // make_sprite refuses such a width too, but without a message, so the check is made here where
    // the error text can be filled in.
    if (img.width % frames != 0) {
      error = path + ": width " + std::to_string(img.width) + " does not split into " +
              std::to_string(frames) + " frames";
      return no_sprite;
    }
    id = m.make_sprite(std::move(img), frames, xorigin, yorigin, nullptr, largest_scale);
  }
  if (sprite_data* s = m.sprite(id); s && known) {
    // The path lets refit_texture read the picture again and lets sprite_delete keep the texture
    // for reuse. Size and time reveal whether the file has changed since.
    s->file = path;
    s->file_size = size;
    s->file_time = time;
  }
  return id;
}

// Lifts the limit until sprite_unraise. refit_texture takes the larger of the two scales, so a
// value below the sprite's own limit changes nothing.
void renderer::sprite_raise(int sprite, double scale) {
  sprite_data* s = p_->sprite(sprite);
  if (!s || s->largest <= 0 || s->raised == scale) return;
  s->raised = scale;
  p_->refit_texture(*s);
}

void renderer::sprite_unraise(int sprite) {
  sprite_data* s = p_->sprite(sprite);
  if (!s || s->largest <= 0 || s->raised == 0) return;
  s->raised = 0;
  p_->refit_texture(*s);
}

// Joins single pictures into one strip, each as large as the first. The result records no file, so
// its texture is neither refitted nor kept after deletion.
int renderer::sprite_add_frames(const std::vector<std::string>& paths, double xorigin,
                                double yorigin, std::string& error) {
  if (paths.empty()) {
    error = "no frames given";
    return no_sprite;
  }
  std::vector<rgba_image> frames(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (!load_png(paths[i], frames[i], error)) return no_sprite;
    if (frames[i].width != frames[0].width || frames[i].height != frames[0].height) {
      error = paths[i] + ": frame size differs from " + paths[0];
      return no_sprite;
    }
  }
  const int fw = frames[0].width, fh = frames[0].height;
  rgba_image strip = make_image(fw * static_cast<int>(frames.size()), fh);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    for (int y = 0; y < fh; ++y) {
      std::memcpy(strip.at(static_cast<int>(i) * fw, y), frames[i].at(0, y),
                  static_cast<std::size_t>(fw) * 4);
    }
  }
  return p_->make_sprite(std::move(strip), static_cast<int>(frames.size()), xorigin, yorigin);
}

int renderer::sprite_from_image(rgba_image image, int frames, double xorigin, double yorigin) {
  return p_->make_sprite(std::move(image), std::max(1, frames), xorigin, yorigin);
}

// Expects rows without padding, four bytes per pixel, and copies them, so the caller's buffer is
// free again on return.
int renderer::sprite_from_rgba(const std::uint8_t* rgba, int width, int height, double xorigin,
                               double yorigin) {
  if (!rgba || width <= 0 || height <= 0) return no_sprite;
  rgba_image img;
  img.width = width;
  img.height = height;
  img.pixels.assign(rgba,
                    rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  return p_->make_sprite(std::move(img), 1, xorigin, yorigin);
}

int renderer::sprite_from_surface(int surface, int x, int y, int width, int height, double xorigin,
                                  double yorigin) {
  rgba_image img;
  if (width <= 0 || height <= 0 || !surface_read(surface, x, y, width, height, img)) {
    return no_sprite;
  }
  return p_->make_sprite(std::move(img), 1, xorigin, yorigin);
}

// A custom sprite has no texture, mask or box. It takes an ordinary id, but the pixel tests answer
// false for it and sprite_image returns an empty picture.
int renderer::sprite_add_custom(std::unique_ptr<custom_sprite> sprite) {
  if (!sprite) return no_sprite;
  sprite_data s;
  s.frames = std::max(1, sprite->frames());
  s.frame_w = sprite->width();
  s.frame_h = sprite->height();
  s.custom = std::move(sprite);
  return p_->add_sprite(std::move(s));
}

custom_sprite* renderer::sprite_custom(int sprite) const {
  const sprite_data* s = p_->sprite(sprite);
  return s ? s->custom.get() : nullptr;
}

void renderer::sprite_delete(int sprite) {
  impl& m = *p_;
  // The renderer's own sprites stay, whoever asks for their deletion.
  if (sprite == m.placeholder || sprite == m.white_sprite || sprite == m.font_sprite) return;
  sprite_data* s = m.sprite(sprite);
  if (!s) return;
  // The batch may still hold the texture; it keeps its own reference until drawn. A custom
  // sprite may delete sprites of its own as it goes, so it goes after the slot is cleared.
  sprite_data doomed = std::move(*s);
  *s = sprite_data{};
  doomed.custom.reset();
  // The batch remembers its last texture after it is sent: let go now, or a large page
  // outlives its sprite until the next texture is drawn.
  if (doomed.tex && m.batch_tex == doomed.tex) {
    m.flush();
    m.batch_tex.reset();
  }
  constexpr long large_texture = 1024 * 1024;  // pixels
  // A use count of 1 means no batch or sampler still holds the texture, so dropping it here really
  // frees it. Sprites with a file are left out because they may be reused below.
  if (doomed.tex && doomed.tex.use_count() == 1 && doomed.file.empty() &&
      long(doomed.tex->width) * doomed.tex->height >= large_texture) {
    doomed.tex.reset();
    m.release_driver_textures();
  }
  // Kept for a load of the same file before the next frame is drawn (see released).
  if (!doomed.file.empty() && doomed.tex && !doomed.tex->repeat) {
    m.released.push_back(std::move(doomed));
  }
}

bool renderer::sprite_exists(int sprite) const {
  return p_->sprite(sprite) != nullptr;
}
int renderer::placeholder_sprite() const {
  return p_->placeholder;
}

// A custom sprite is asked each time, since its size may change after it was added.
int renderer::sprite_width(int sprite) const {
  const sprite_data* s = p_->sprite(sprite);
  return s ? (s->custom ? s->custom->width() : s->frame_w) : 0;
}
int renderer::sprite_height(int sprite) const {
  const sprite_data* s = p_->sprite(sprite);
  return s ? (s->custom ? s->custom->height() : s->frame_h) : 0;
}
int renderer::sprite_frames(int sprite) const {
  const sprite_data* s = p_->sprite(sprite);
  return s ? (s->custom ? std::max(1, s->custom->frames()) : s->frames) : 0;
}
double renderer::sprite_xorigin(int sprite) const {
  const sprite_data* s = p_->sprite(sprite);
  return s ? s->xorigin : 0;
}
double renderer::sprite_yorigin(int sprite) const {
  const sprite_data* s = p_->sprite(sprite);
  return s ? s->yorigin : 0;
}
void renderer::sprite_set_origin(int sprite, double xorigin, double yorigin) {
  if (sprite_data* s = p_->sprite(sprite)) {
    s->xorigin = xorigin;
    s->yorigin = yorigin;
  }
}
double renderer::sprite_speed(int sprite) const {
  const sprite_data* s = p_->sprite(sprite);
  return s ? s->speed : 1;
}
void renderer::sprite_set_speed(int sprite, double speed) {
  if (sprite_data* s = p_->sprite(sprite)) s->speed = speed;
}

rect renderer::sprite_bbox(int sprite) const {
  const sprite_data* s = p_->sprite(sprite);
  return s ? s->bbox : rect{};
}

// Coordinates are in full-size frame pixels from the top left corner, before any origin or scale.
// Anything outside the frame counts as not showing, while the frame number wraps round.
bool renderer::sprite_pixel_opaque(int sprite, int frame, int px, int py) const {
  const sprite_data* s = p_->sprite(sprite);
  if (!s || s->custom || s->opaque.empty()) return false;
  if (px < 0 || py < 0 || px >= s->frame_w || py >= s->frame_h) return false;
  return s->shows(p_->wrap_frame(*s, frame), px, py);
}

bool renderer::sprite_hit(int sprite, double frame, double x, double y, double xscale,
                          double yscale, double angle, double px, double py) const {
  const sprite_data* s = p_->sprite(sprite);
  // A zero scale draws nothing that could be hit, and it would divide by zero below.
  if (!s || s->custom || xscale == 0 || yscale == 0) return false;
  // Undo the drawing transform: translate, rotate back, unscale, add the origin.
  const double a = angle * M_PI / 180.0;
  const double c = std::cos(a), sn = std::sin(a);
  const double dx = px - x, dy = py - y;
  // At 90 degrees, c is 0 and sn is 1, so an offset of (0, -10) becomes (10, 0): a point straight
  // above lies along the sprite's own x axis.
  const double rx = dx * c - dy * sn;
  const double ry = dx * sn + dy * c;
  const double lx = rx / xscale + s->xorigin;
  const double ly = ry / yscale + s->yorigin;
  // floor matters just outside the left and top sides: a cast alone would turn -0.5 into 0 and
  // count it as the first column.
  return sprite_pixel_opaque(sprite, p_->wrap_frame(*s, frame), static_cast<int>(std::floor(lx)),
                             static_cast<int>(std::floor(ly)));
}

rgba_image renderer::sprite_image(int sprite, int frame) const {
  const sprite_data* s = p_->sprite(sprite);
  if (!s || s->custom) return {};
  const int f = p_->wrap_frame(*s, frame);
  rgba_image file;
  std::string error;
  // A limited texture has lost detail, so the picture is read from its file. Only single-frame
  // sprites have limits, so the file's picture is the frame itself and needs no cropping.
  if (s->tex->width != s->frame_w * s->columns && load_png(s->file, file, error)) return file;
  p_->flush();
  const rgba_image strip = p_->dev->texture_pixels(*s->tex);
  return crop(strip, (f % s->columns) * s->frame_w, (f / s->columns) * s->frame_h, s->frame_w,
              s->frame_h);
}

}  // namespace px::gfx
