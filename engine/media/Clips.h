#pragma once
// The media assets: sound clips, video clips, animation clips and skeletons, each
// read from a JSON manifest below the resource root (formats in engine/media/README.md).
//
//   auto clip = engine::resources::Load<engine::AudioClip>("Sounds/Button");
//   auto hero = engine::resources::Load<engine::SkeletonData>("Spines/Hero_Squire");
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "engine/resources/Asset.h"

namespace engine {

// A sound: headless it is only its length.
class AudioClip : public Asset {
public:
    explicit AudioClip(float length) : _length(length) {}
    ~AudioClip() override;
    // Seconds at pitch 1.
    float length() const { return _length; }

    static Result<std::shared_ptr<AudioClip>> FromManifest(std::string_view json);

private:
    float _length;
};

class VideoClip : public Asset {
public:
    explicit VideoClip(float length) : _length(length) {}
    ~VideoClip() override;
    float length() const { return _length; }

    static Result<std::shared_ptr<VideoClip>> FromManifest(std::string_view json);

private:
    float _length;
};

// An event of an animation clip: at `time` the animator calls its handler with it.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

class AnimationClip : public Asset {
public:
    AnimationClip(float length, bool loop, std::vector<AnimationEvent> events);
    ~AnimationClip() override;
    float length() const { return _length; }
    bool isLooping() const { return _loop; }
    // In time order.
    const std::vector<AnimationEvent>& events() const { return _events; }

    static Result<std::shared_ptr<AnimationClip>> FromManifest(std::string_view json);

private:
    float _length;
    bool _loop;
    std::vector<AnimationEvent> _events;
};

// ---- skeletons

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for the root
    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float scaleX = 1.0f, scaleY = 1.0f;
};

// An image that a slot shows. Attachments are shared, so one skeleton can take
// another skeleton's attachment into a slot of its own.
struct Attachment {
    std::string name;
    std::string slot;  // the slot it was made for
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::vector<std::shared_ptr<const Attachment>> attachments;
    std::string setupAttachment;  // empty: shows nothing at first
};

struct EventData {
    std::string name;
    float time = 0.0f;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

struct SkeletalAnimation {
    std::string name;
    float duration = 0.0f;
    std::vector<EventData> events;  // in time order
};

class SkeletonData : public Asset {
public:
    ~SkeletonData() override;
    const std::string& skeletonName() const { return _name; }
    const std::vector<BoneData>& bones() const { return _bones; }
    const std::vector<SlotData>& slots() const { return _slots; }
    const std::vector<SkeletalAnimation>& animations() const { return _animations; }

    const SkeletalAnimation* FindAnimation(std::string_view name) const;
    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    std::shared_ptr<const Attachment> FindAttachment(std::string_view slot, std::string_view name) const;

    static Result<std::shared_ptr<SkeletonData>> FromManifest(std::string_view json);

private:
    std::string _name;
    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::vector<SkeletalAnimation> _animations;
};

namespace media {
// Registers the loaders of the types above with the resources area. Runs on its
// own when this library is linked in; calling it again does nothing.
void RegisterLoaders();
}  // namespace media

}  // namespace engine
