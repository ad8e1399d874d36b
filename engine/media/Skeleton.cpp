/*
 * Holds the pose of a skeleton and, apart from it, runs animation tracks that advance time and
 * report the events they cross; the tracks move no bones. A Skeleton copies its setup pose from
 * shared SkeletonData, and its setters only mark it dirty until a world position is read. An
 * AnimationState keeps one entry per track, and its Update calls the event handlers, which may
 * replace entries or destroy the state in mid-step. SkeletonAnimation builds both from the same
 * data in Initialize and drives the state with the frame time. Bones, slots and entries point into
 * the data, so it must outlive them.
 */
#include "engine/media/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/frame/Time.h"
#include "engine/media/Timeline.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {
// Callers pass the current value as the fallback, so a NaN or infinite argument changes nothing;
// SetPosition(NaN, 3) keeps x and still moves y.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

// ---- bones and skeletons

void Bone::SetPosition(float x, float y) {
    _x = Finite(x, _x);
    _y = Finite(y, _y);
    _skeleton->Touch();
}

void Bone::SetRotation(float degrees) {
    _rotation = Finite(degrees, _rotation);
    _skeleton->Touch();
}

void Bone::SetScale(float scaleX, float scaleY) {
    _scaleX = Finite(scaleX, _scaleX);
    _scaleY = Finite(scaleY, _scaleY);
    _skeleton->Touch();
}

float Bone::worldX() const {
    // The first read after a change recomputes the whole skeleton, so any number of setter calls
    // before it costs one pass.
    if (_skeleton->_dirty) _skeleton->UpdateWorldTransform();
    return _worldX;
}

float Bone::worldY() const {
    if (_skeleton->_dirty) _skeleton->UpdateWorldTransform();
    return _worldY;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    // Sized once, before any address is taken: parents and slots keep pointers into this vector,
    // and each bone points back to this skeleton, so neither may move afterwards.
    _bones.resize(_data->bones().size());
    for (size_t i = 0; i < _bones.size(); ++i) {
        Bone& b = _bones[i];
        b._data = &_data->bones()[i];
        b._skeleton = this;
        int parent = b._data->parent;
        b._parent = parent >= 0 ? &_bones[static_cast<size_t>(parent)] : nullptr;
    }
    _slots.resize(_data->slots().size());
    for (size_t i = 0; i < _slots.size(); ++i) {
        _slots[i]._data = &_data->slots()[i];
        _slots[i]._bone = &_bones[static_cast<size_t>(_slots[i]._data->bone)];
    }
    SetToSetupPose();
}

// Also resets the colour and the skeleton's own scale, so a mirrored skeleton loses its facing.
void Skeleton::SetToSetupPose() {
    for (Bone& b : _bones) {
        b._x = b._data->x;
        b._y = b._data->y;
        b._rotation = b._data->rotation;
        b._scaleX = b._data->scaleX;
        b._scaleY = b._data->scaleY;
    }
    for (Slot& s : _slots) {
        const auto& setup = s._data->setupAttachment;
        s._attachment = setup.empty() ? nullptr : _data->FindAttachment(s._data->name, setup);
    }
    _color = Color::white();
    _scaleX = _scaleY = 1.0f;
    Touch();
}

Bone* Skeleton::FindBone(std::string_view name) {
    int i = _data->FindBone(name);
    return i >= 0 ? &_bones[static_cast<size_t>(i)] : nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int i = _data->FindSlot(name);
    return i >= 0 ? &_slots[static_cast<size_t>(i)] : nullptr;
}

std::shared_ptr<const Attachment> Skeleton::GetAttachment(std::string_view slot,
                                                          std::string_view attachment) const {
    return _data->FindAttachment(slot, attachment);
}

// False means an unknown slot or attachment and leaves the slot as it was; an empty attachment
// name empties the slot.
bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
    Slot* s = FindSlot(slot);
    if (!s) return false;
    if (attachment.empty()) {
        s->SetAttachment(nullptr);
        return true;
    }
    auto a = GetAttachment(slot, attachment);
    if (!a) return false;
    s->SetAttachment(std::move(a));
    return true;
}

void Skeleton::Touch() {
    _dirty = true;
    // Each change takes a new number, so comparing _pose with a remembered one shows whether the
    // pose was touched since.
    _pose = ++_poses;
}

// Facing is set again and again to what it is: that moves no bone.
void Skeleton::SetScaleX(float scale) {
    const float next = Finite(scale, _scaleX);
    // Compared bit by bit, so going from 0.0 to -0.0 counts as a change.
    if (std::memcmp(&next, &_scaleX, sizeof next) == 0) return;
    _scaleX = next;
    Touch();
}

void Skeleton::SetScaleY(float scale) {
    const float next = Finite(scale, _scaleY);
    if (std::memcmp(&next, &_scaleY, sizeof next) == 0) return;
    _scaleY = next;
    Touch();
}

void Skeleton::UpdateWorldTransform() {
    // Parents come before their children in the data, so one pass suffices.
    for (Bone& b : _bones) {
        // Local rotation and scale as a 2x2 matrix, then multiplied by the parent's. A parent at
        // (10, 0) turned by 90 degrees has a=0, b=-1, c=1, d=0, so a child at (5, 0) lands at (10,
        // 5).
        float r = b._rotation * math::kDeg2Rad;
        float la = std::cos(r) * b._scaleX, lb = -std::sin(r) * b._scaleY;
        float lc = std::sin(r) * b._scaleX, ld = std::cos(r) * b._scaleY;
        float pa, pb, pc, pd, px, py;
        if (b._parent) {
            const Bone& p = *b._parent;
            pa = p._a, pb = p._b, pc = p._c, pd = p._d, px = p._worldX, py = p._worldY;
        } else {
            // The skeleton's scale acts as the parent of the root: a _scaleX of -1 puts a root at
            // x 3 to -3 and mirrors everything below it.
            pa = _scaleX, pb = 0, pc = 0, pd = _scaleY, px = 0, py = 0;
        }
        b._a = pa * la + pb * lc;
        b._b = pa * lb + pb * ld;
        b._c = pc * la + pd * lc;
        b._d = pc * lb + pd * ld;
        b._worldX = pa * b._x + pb * b._y + px;
        b._worldY = pc * b._x + pd * b._y + py;
    }
    _dirty = false;
}

// ---- tracks

void TrackEntry::SetTimeScale(float scale) {
    _timeScale = Finite(scale, _timeScale);
}

// With duration 2 and track time 5 this gives 1 when looping and 2 otherwise. A duration of 0
// returns early, since fmod by zero gives NaN.
float TrackEntry::animationTime() const {
    double d = _animation->duration;
    if (d <= 0.0) return 0.0f;
    if (_loop) return static_cast<float>(std::fmod(_trackTime, d));
    return static_cast<float>(std::min(_trackTime, d));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {}

// An Update in progress holds its own reference to the _alive flag and checks it after each
// handler, so it can leave without touching the destroyed state.
AnimationState::~AnimationState() {
    *_alive = false;
    for (size_t i = 0; i < TrackCount(); ++i)
        if (Track(i)) Release(Track(i));
}

// An entry that someone else still holds may outlive this state, and its _animation points into
// the data, so it takes a share of the data. Callers drop or replace the track's reference right
// after.
void AnimationState::Release(std::shared_ptr<TrackEntry>& entry) {
    entry->_active = false;
    if (entry.use_count() > 1) {
        entry->_data = _data;
        entry->_held = true;
    }
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    if (track < 0) return nullptr;
    const SkeletalAnimation* animation = _data->FindAnimation(name);
    if (!animation) return nullptr;
    // _moreTracks holds the tracks after the first, so track 3 needs a size of 3. The reference
    // below is taken after the resize, which may move the entries.
    if (static_cast<size_t>(track) >= TrackCount()) _moreTracks.resize(static_cast<size_t>(track));
    std::shared_ptr<TrackEntry>& current = Track(static_cast<size_t>(track));
    std::shared_ptr<TrackEntry> entry;
    if (current && current.use_count() == 1) {
        // Nobody holds the entry it replaces (a step in progress holds its own): its room
        // serves the new one, as a fresh entry: the line a step reads is written again, the
        // handler and the data's line only when they hold something.
        TrackEntry& e = *current;
        if (e._held) {
            e._data.reset();
            e._onEvent = nullptr;
            e._held = false;
        }
        e._trackTime = 0.0;
        e._timeScale = 1.0f;
        e._fresh = true;
        e._active = true;
        entry = current;
    } else {
        // An entry held by a caller or by a running step must not turn into the new animation.
        // Release marks it inactive, which ends its step.
        if (current) Release(current);
        entry = std::make_shared<TrackEntry>();
    }
    entry->_animation = animation;
    entry->_track = track;
    entry->_loop = loop;
    current = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= TrackCount()) return nullptr;
    return Track(static_cast<size_t>(track));
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= TrackCount()) return;
    if (auto& entry = Track(static_cast<size_t>(track))) {
        Release(entry);
        entry.reset();
    }
}

void AnimationState::SetTimeScale(float scale) {
    _timeScale = Finite(scale, _timeScale);
}

// A negative product counts as 0, so track time never runs backwards.
inline double AnimationState::Step(float delta, const TrackEntry& entry) const {
    const double step = static_cast<double>(delta) * _timeScale * entry._timeScale;
    return step < 0.0 ? 0.0 : step;
}

// Looks at every track first and moves them only if none crosses an event. On false nothing has
// changed, so Update can run the same step again with handlers.
bool AnimationState::StepWithoutEvents(float delta) {
    // Most steps cross no event: then nothing can change the tracks while they move, and
    // they need no list of their own.
    for (size_t t = 0; t < TrackCount(); ++t) {
        const auto& entry = Track(t);
        if (!entry || !entry->_active) continue;
        const double from = entry->_trackTime;
        const double to = from + Step(delta, *entry);
        bool crosses = false;
        const auto& events = entry->_animation->events;
        media::detail::ForEachCrossed(
            events.size(), [&](size_t i) { return static_cast<double>(events[i].time); }, from, to,
            entry->_animation->duration, entry->_loop, entry->_fresh,
            [&](size_t) {
                crosses = true;
                return false;
            });
        if (crosses) return false;
    }
    for (size_t t = 0; t < TrackCount(); ++t) {
        const auto& entry = Track(t);
        if (!entry || !entry->_active) continue;
        entry->_fresh = false;
        entry->_trackTime = entry->_trackTime + Step(delta, *entry);
    }
    return true;
}

void AnimationState::Update(float delta) {
    if (!std::isfinite(delta)) return;
    if (StepWithoutEvents(delta)) return;
    // The entries as they are now. A step inside a handler's step walks a list of its own.
    if (!_stepEntries || _stepEntries.use_count() > 1)
        _stepEntries = std::make_shared<std::vector<std::shared_ptr<TrackEntry>>>();
    // This second reference makes an Update called from a handler see a count above 1 and take
    // another list; it also keeps the list alive if the state is destroyed.
    const auto held = _stepEntries;
    auto& entries = *held;
    entries.clear();
    for (size_t t = 0; t < TrackCount(); ++t) entries.push_back(Track(t));
    struct Release {
        std::vector<std::shared_ptr<TrackEntry>>& list;
        ~Release() { list.clear(); }  // keeps the capacity, lets the entries go
    } release{entries};
    auto alive = _alive;
    for (auto& entry : entries) {
        // A handler of an earlier track may have cleared or replaced this one. The replacement is
        // not in the list and first moves in the next Update.
        if (!entry || !entry->_active) continue;
        double from = entry->_trackTime;
        double to = from + Step(delta, *entry);
        bool inclusive = entry->_fresh;
        entry->_fresh = false;
        // Stored before the handlers run: they read the time at the end of the step, and a nested
        // Update goes on from there instead of repeating this stretch.
        entry->_trackTime = to;
        const auto& events = entry->_animation->events;
        media::detail::ForEachCrossed(
            events.size(), [&](size_t i) { return static_cast<double>(events[i].time); }, from, to,
            entry->_animation->duration, entry->_loop, inclusive,
            [&](size_t i) {
                const EventData& e = events[i];
                if (entry->_onEvent) {
                    // Called through a copy, because the handler may replace _onEvent while it is
                    // running.
                    auto handler = entry->_onEvent;
                    handler(*entry, e);
                }
                if (*alive && entry->_active && _onEvent) {
                    auto handler = _onEvent;
                    handler(*entry, e);
                }
                // A handler that replaces the entry or destroys the state ends this step.
                return *alive && entry->_active;
            });
        if (!*alive) return;
    }
}

// ---- the component

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data) {
    Initialize(std::move(data));
}

SkeletonAnimation::~SkeletonAnimation() {
    if (_valid) {
        state().~AnimationState();
        skeleton().~Skeleton();
    }
}

bool SkeletonAnimation::Initialize(std::shared_ptr<const SkeletonData> data) {
    if (!data) {
        log::Warning("SkeletonAnimation: no skeleton data on " + name());
        return false;
    }
    if (_valid) {
        // Both objects live in raw storage and are destroyed by hand; clearing the flag first
        // keeps the destructor from doing it again should construction throw. Bone and slot
        // pointers taken earlier end here.
        _valid = false;
        state().~AnimationState();
        skeleton().~Skeleton();
    }
    new (_skeletonRoom) Skeleton(data);
    // The move comes last because the skeleton needs its own share of the data first.
    new (_stateRoom) AnimationState(std::move(data));
    _valid = true;
    return true;
}

void SkeletonAnimation::SetTimeScale(float scale) {
    _timeScale = Finite(scale, _timeScale);
}

std::optional<Vec3> SkeletonAnimation::BoneWorldPosition(std::string_view bone) const {
    if (!_valid) return std::nullopt;
    Bone* b = skeleton().FindBone(bone);
    if (!b) return std::nullopt;
    Vec3 local{b->worldX(), b->worldY(), 0.0f};
    // Without an object the position stays in skeleton space.
    return gameObject() ? gameObject()->TransformPoint(local) : local;
}

void SkeletonAnimation::Update() {
    // This scale multiplies with those of the state and the entry, which Step applies.
    if (_valid) state().Update(Time::deltaTime() * _timeScale);
}

}  // namespace engine
