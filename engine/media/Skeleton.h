#pragma once
// Skeletal animation. A skeleton is an instance of its data (bones, slots with
// their attachments, colour, mirroring); an animation state plays the data's
// animations on numbered tracks. Headless nothing is posed or drawn: a track keeps
// time and fires the animation's events at their times, once per crossing (every
// loop of a looping animation), also when one update crosses several.
//
//   auto* anim = object->AddComponent<engine::SkeletonAnimation>(data);
//   auto entry = anim->state().SetAnimation(0, "attack", false);  // none: no such animation
//   anim->state().SetEventHandler([](engine::TrackEntry&, const engine::EventData& e) { ... });
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/media/Clips.h"
#include "engine/scene/Component.h"

namespace engine {

class Skeleton;

class Bone {
public:
    const BoneData& data() const { return *_data; }
    const std::string& name() const { return _data->name; }
    Bone* parent() const { return _parent; }

    // The local pose; starts at the setup pose of the data.
    float x() const { return _x; }
    float y() const { return _y; }
    float rotation() const { return _rotation; }
    void SetPosition(float x, float y);
    void SetRotation(float degrees);
    void SetScale(float scaleX, float scaleY);

    // Position in the skeleton's own space, its scale and mirroring included.
    float worldX() const;
    float worldY() const;

private:
    friend class Skeleton;
    const BoneData* _data = nullptr;
    // A read of the world position takes the skeleton's dirty flag and these two: together
    // they are one line of a bone, not the two ends of it.
    Skeleton* _skeleton = nullptr;
    float _worldX = 0, _worldY = 0;
    Bone* _parent = nullptr;
    float _x = 0, _y = 0, _rotation = 0, _scaleX = 1, _scaleY = 1;
    float _a = 1, _b = 0, _c = 0, _d = 1;
};

class Slot {
public:
    const SlotData& data() const { return *_data; }
    const std::string& name() const { return _data->name; }
    Bone& bone() const { return *_bone; }
    // None when the slot shows nothing.
    const std::shared_ptr<const Attachment>& attachment() const { return _attachment; }
    // Any attachment, also one taken from another skeleton.
    void SetAttachment(std::shared_ptr<const Attachment> attachment) { _attachment = std::move(attachment); }

private:
    friend class Skeleton;
    const SlotData* _data = nullptr;
    Bone* _bone = nullptr;
    std::shared_ptr<const Attachment> _attachment;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return _data; }
    Bone* FindBone(std::string_view name);
    // The bone at an index the data's FindBone gave (none for -1 or past the end): callers
    // that read bones every frame resolve their names once per skeleton data.
    Bone* BoneAt(int index) {
        return index >= 0 && static_cast<size_t>(index) < _bones.size() ? &_bones[static_cast<size_t>(index)]
                                                                        : nullptr;
    }
    Slot* FindSlot(std::string_view name);
    // The attachment of that name made for that slot of this skeleton's data, or none.
    std::shared_ptr<const Attachment> GetAttachment(std::string_view slot, std::string_view attachment) const;
    // Shows one of the slot's own attachments; an empty name shows nothing. False
    // (nothing changes) when the slot or the attachment does not exist.
    bool SetAttachment(std::string_view slot, std::string_view attachment);
    // Bones, slots, colour and scale back to the setup pose.
    void SetToSetupPose();

    // -1 mirrors the skeleton along x.
    float scaleX() const { return _scaleX; }
    void SetScaleX(float scale);
    float scaleY() const { return _scaleY; }
    void SetScaleY(float scale);
    Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    // Recomputes the bones' world positions; reading one does this when needed.
    void UpdateWorldTransform();

    // Changes whenever a bone's world position may have changed, and differs between any
    // two skeletons ever built: a reader that keeps bone positions keeps them with it.
    uint64_t pose() const { return _pose; }

private:
    friend class Bone;
    void Touch();
    static inline uint64_t _poses = 0;
    // What a bone read takes first: the data, the bones and whether they need working out.
    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    uint64_t _pose = ++_poses;
    bool _dirty = true;
    float _scaleX = 1.0f, _scaleY = 1.0f;
    Color _color = Color::white();
    std::vector<Slot> _slots;
};

class TrackEntry;
using AnimationEventHandler = std::function<void(TrackEntry&, const EventData&)>;

// One animation playing on one track. Entries stay valid objects after they are
// replaced; `isActive` then turns false and they no longer move.
class TrackEntry {
public:
    const SkeletalAnimation& animation() const { return *_animation; }
    int trackIndex() const { return _track; }
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float timeScale() const { return _timeScale; }
    void SetTimeScale(float scale);
    // Seconds the track has played (scaled by the time scales); grows past the end.
    float trackTime() const { return static_cast<float>(_trackTime); }
    // Where in the animation it is: wraps for a loop, stops at the end otherwise.
    float animationTime() const;
    // The animation's duration.
    float animationEnd() const { return _animation->duration; }
    bool isComplete() const { return _trackTime >= _animation->duration; }
    bool isActive() const { return _active; }
    // Called for this entry's events before the state's handler.
    void SetEventHandler(AnimationEventHandler handler) {
        _onEvent = std::move(handler);
        _held = true;
    }

private:
    friend class AnimationState;
    // What a step reads, first: the block's count and these share a line.
    const SkeletalAnimation* _animation = nullptr;
    double _trackTime = 0.0;
    float _timeScale = 1.0f;
    int _track = 0;
    bool _loop = false;
    bool _fresh = true;
    bool _active = true;
    // `_data` or `_onEvent` may hold something: an entry reused without either leaves their
    // line untouched.
    bool _held = false;
    // Keeps the animation alive once the state lets go of an entry someone still holds; the
    // state's own data does that while the entry is current. Declared before the handler, so
    // whatever the handler holds goes first.
    std::shared_ptr<const SkeletonData> _data;
    AnimationEventHandler _onEvent;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Replaces the track's animation with the named one from its start. None (and
    // nothing changes) for an unknown name or a negative track.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTrack(int track);

    float timeScale() const { return _timeScale; }
    void SetTimeScale(float scale);
    void SetEventHandler(AnimationEventHandler handler) { _onEvent = std::move(handler); }

    // Moves every track by `delta` seconds × the state's and the entry's time scale.
    // Entries set during this call start moving on the next one.
    void Update(float delta);

private:
    // Moves the tracks when the step fires no event; false (nothing moved) otherwise.
    bool StepWithoutEvents(float delta);
    double Step(float delta, const TrackEntry& entry) const;
    size_t TrackCount() const { return _moreTracks.size() + 1; }
    std::shared_ptr<TrackEntry>& Track(size_t i) { return i == 0 ? _track0 : _moreTracks[i - 1]; }
    const std::shared_ptr<TrackEntry>& Track(size_t i) const { return i == 0 ? _track0 : _moreTracks[i - 1]; }
    // An entry the state lets go of: it stops, and one still held keeps its animation alive.
    void Release(std::shared_ptr<TrackEntry>& entry);
    // What a step reads comes first. Track 0, the one every caller plays, is held here, not
    // in a list of its own.
    std::shared_ptr<TrackEntry> _track0;
    std::vector<std::shared_ptr<TrackEntry>> _moreTracks;  // tracks 1 and up
    float _timeScale = 1.0f;
    std::shared_ptr<const SkeletonData> _data;
    AnimationEventHandler _onEvent;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // The list one step walks, kept between steps so a step allocates nothing; shared so a
    // handler that destroys the state cannot pull it from under the walk.
    std::shared_ptr<std::vector<std::shared_ptr<TrackEntry>>> _stepEntries;
};

// The component: a skeleton and its animation state, moved once per frame on
// scaled game time.
class SkeletonAnimation : public Component {
public:
    SkeletonAnimation() = default;
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);
    ~SkeletonAnimation() override;

    // (Re)builds skeleton and state from `data`; false (warning) without data.
    bool Initialize(std::shared_ptr<const SkeletonData> data);
    bool valid() const { return _valid; }
    // Only on a valid component.
    Skeleton& skeleton() const {
        return *std::launder(reinterpret_cast<Skeleton*>(const_cast<std::byte*>(_skeletonRoom)));
    }
    AnimationState& state() const {
        return *std::launder(reinterpret_cast<AnimationState*>(const_cast<std::byte*>(_stateRoom)));
    }

    float timeScale() const { return _timeScale; }
    void SetTimeScale(float scale);

    // A bone's position in the world, through this object's transform; none when
    // the bone does not exist.
    std::optional<Vec3> BoneWorldPosition(std::string_view bone) const;

protected:
    void Update() override;

private:
    // The skeleton and the animation state live inside the component, next to what their
    // users read first, so a bone read or a step takes the component's lines, not blocks of
    // their own. Both are built while `_valid`.
    float _timeScale = 1.0f;
    bool _valid = false;
    alignas(AnimationState) std::byte _stateRoom[sizeof(AnimationState)];
    alignas(Skeleton) std::byte _skeletonRoom[sizeof(Skeleton)];
};

}  // namespace engine
