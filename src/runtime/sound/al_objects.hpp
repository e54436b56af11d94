/*
 * Gives OpenAL names, the device and the context owners that clean up by scope. One move-only
 * template is built from a generate and a delete function, once for buffers and once for sources;
 * name 0 marks an owner that holds nothing. The right context must be current whenever such an
 * object is made or deleted.
 */
#pragma once
// Owners of OpenAL objects. Each deletes its object when it goes; a source must have been
// stopped and detached from its buffers first (openal_sound_system does that).
#include <AL/al.h>
#include <AL/alc.h>

#include <utility>

namespace px::sound {

template <void (*gen)(ALsizei, ALuint*), void (*del)(ALsizei, const ALuint*)>
class al_object {
 public:
  al_object() {
    alGetError();
    gen(1, &id_);
    // A failed call leaves the owner empty, which callers find out through operator bool.
    if (alGetError() != AL_NO_ERROR) id_ = 0;
  }
  ~al_object() {
    if (id_) del(1, &id_);
  }
  al_object(al_object&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  al_object& operator=(al_object&& o) noexcept {
    if (this != &o) {
      if (id_) del(1, &id_);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  al_object(const al_object&) = delete;
  al_object& operator=(const al_object&) = delete;

  ALuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  ALuint id_ = 0;
};

inline void gen_buffers(ALsizei n, ALuint* ids) {
  alGenBuffers(n, ids);
}
inline void delete_buffers(ALsizei n, const ALuint* ids) {
  alDeleteBuffers(n, ids);
}
inline void gen_sources(ALsizei n, ALuint* ids) {
  alGenSources(n, ids);
}
inline void delete_sources(ALsizei n, const ALuint* ids) {
  alDeleteSources(n, ids);
}

using al_buffer = al_object<gen_buffers, delete_buffers>;
using al_source = al_object<gen_sources, delete_sources>;

struct alc_device_closer {
  void operator()(ALCdevice* d) const { alcCloseDevice(d); }
};
struct alc_context_destroyer {
  void operator()(ALCcontext* c) const {
    // A current context cannot be destroyed, so it is detached first.
    if (alcGetCurrentContext() == c) alcMakeContextCurrent(nullptr);
    alcDestroyContext(c);
  }
};

}  // namespace px::sound
