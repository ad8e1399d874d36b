/*
 * Builds sound, video and animation clips and skeletons from JSON manifests, and registers a
 * loader for each by file suffix. Small readers each check one member and return its value or an
 * error that names the place. The FromManifest functions stop at the first error and pass its
 * message on, so a caller gets either a fully checked asset or a reason. Members that no reader
 * asks for are ignored without an error. Loaders are registered during static initialization,
 * through the constant at the end.
 */
#include "engine/media/Clips.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/data/Json.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

using json::Json;

// Longer clips than a day are taken for a broken manifest.
constexpr double kMaxSeconds = 86400.0;

// Puts the place before the rule, as in: events[2]: "time" is missing.
template <class T>
Result<T> Fail(const std::string& where, const std::string& rule) {
    return Result<T>::Fail(where + ": " + rule);
}

// A parse error is passed on as it is. Refusing arrays and bare values here lets the callers look
// up members without checking the type again.
Result<Json> ParseObject(std::string_view text) {
    auto parsed = json::Parse(text);
    if (!parsed) return parsed;
    if (!parsed->is_object()) return Result<Json>::Fail("the manifest must be a JSON object");
    return parsed;
}

// An optional number member; `fallback` when absent.
Result<float> Number(const Json& object, const char* key, const std::string& where, float fallback, double lo,
                     double hi, bool required = false) {
    // Only a missing member takes the fallback, which is returned without a range check. A member
    // that is present but null fails the type check below.
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) return Fail<float>(where, std::string("\"") + key + "\" is missing");
        return fallback;
    }
    if (!it->is_number()) return Fail<float>(where, std::string("\"") + key + "\" must be a number");
    double v = it->get<double>();
    // Both bounds are inclusive. The test runs on the double, before the narrowing, so 1e39 is
    // refused instead of overflowing the float. NaN needs its own check because it would pass both
    // comparisons.
    if (!std::isfinite(v) || v < lo || v > hi)
        return Fail<float>(where, std::string("\"") + key + "\" = " + it->dump() + " is outside [" +
                                      json::Dump(Json(lo)) + ", " + json::Dump(Json(hi)) + "]");
    return static_cast<float>(v);
}

// Two separate rules: required is about a missing member, nonEmpty about one that is present but
// empty. A missing optional member reads as empty text, so callers cannot tell the two apart.
Result<std::string> Text(const Json& object, const char* key, const std::string& where, bool required,
                         bool nonEmpty) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) return Fail<std::string>(where, std::string("\"") + key + "\" is missing");
        return std::string();
    }
    if (!it->is_string()) return Fail<std::string>(where, std::string("\"") + key + "\" must be text");
    auto s = it->get<std::string>();
    if (nonEmpty && s.empty())
        return Fail<std::string>(where, std::string("\"") + key + "\" must not be empty");
    return s;
}

Result<int> Integer(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return 0;
    auto v = json::As<int32_t>(*it, std::string("\"") + key + "\"");
    // The conversion error names only the key, so the place is put in front of it.
    if (!v) return Fail<int>(where, v.error());
    return static_cast<int>(*v);
}

// Returns a pointer into the document, not a copy, so it is valid only as long as that document. A
// missing optional list gives the shared empty array, which lets callers loop without a null
// check.
Result<const Json*> Array(const Json& object, const char* key, const std::string& where, bool required) {
    static const Json kEmpty = Json::array();
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) return Fail<const Json*>(where, std::string("\"") + key + "\" is missing");
        return &kEmpty;
    }
    if (!it->is_array()) return Fail<const Json*>(where, std::string("\"") + key + "\" must be an array");
    return &*it;
}

// Indexes in messages count from 0: the third event is events[2].
std::string At(const char* list, size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

template <class T>
Result<std::shared_ptr<T>> LengthOnly(std::string_view text) {
    auto doc = ParseObject(text);
    if (!doc) return Result<std::shared_ptr<T>>::Fail(doc.error());
    auto length = Number(*doc, "length", "clip", 0.0f, 0.0, kMaxSeconds, true);
    if (!length) return Result<std::shared_ptr<T>>::Fail(length.error());
    // Number lets 0 through, so it is refused here. Testing the narrowed value also catches a
    // length such as 1e-50, which is above 0 as a double but becomes 0 as a float.
    if (*length <= 0.0f) return Result<std::shared_ptr<T>>::Fail("clip: \"length\" must be above 0");
    return std::make_shared<T>(*length);
}

}  // namespace

// These destructors have to stay defined out of line here: the loader registration at the end
// counts on programs that use the types linking this code.
AudioClip::~AudioClip() = default;
VideoClip::~VideoClip() = default;
AnimationClip::~AnimationClip() = default;
SkeletonData::~SkeletonData() = default;

Result<std::shared_ptr<AudioClip>> AudioClip::FromManifest(std::string_view json) {
    return LengthOnly<AudioClip>(json);
}

Result<std::shared_ptr<VideoClip>> VideoClip::FromManifest(std::string_view json) {
    return LengthOnly<VideoClip>(json);
}

AnimationClip::AnimationClip(float length, bool loop, std::vector<AnimationEvent> events)
    : _length(length), _loop(loop), _events(std::move(events)) {
    // Puts events in time order whatever order the caller gave. The sort is stable, so events with
    // equal times keep their given order: times 0.5, 0.2, 0.5 become the second, the first, the
    // third.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

Result<std::shared_ptr<AnimationClip>> AnimationClip::FromManifest(std::string_view text) {
    using R = Result<std::shared_ptr<AnimationClip>>;
    auto doc = ParseObject(text);
    if (!doc) return R::Fail(doc.error());
    // Unlike sound and video, an animation clip may have length 0.
    auto length = Number(*doc, "length", "clip", 0.0f, 0.0, kMaxSeconds, true);
    if (!length) return R::Fail(length.error());
    bool loop = false;
    if (auto it = doc->find("loop"); it != doc->end()) {
        // Only a real JSON boolean counts; 1 or the text "true" is refused.
        if (!it->is_boolean()) return R::Fail("clip: \"loop\" must be true or false");
        loop = it->get<bool>();
    }
    auto list = Array(*doc, "events", "clip", false);
    if (!list) return R::Fail(list.error());
    std::vector<AnimationEvent> events;
    for (size_t i = 0; i < (*list)->size(); ++i) {
        const Json& e = (**list)[i];
        std::string where = At("events", i);
        if (!e.is_object()) return R::Fail(where + ": must be an object");
        // The clip's length is the upper bound, so with a length of 1.5 an event at 1.5 is
        // accepted and one at 1.6 is refused.
        auto time = Number(e, "time", where, 0.0f, 0.0, *length, true);
        if (!time) return R::Fail(time.error());
        auto function = Text(e, "function", where, true, true);
        if (!function) return R::Fail(function.error());
        auto i32 = Integer(e, "int", where);
        if (!i32) return R::Fail(i32.error());
        // The bounds lie just inside the range of a float, so the narrowing cannot overflow.
        auto f = Number(e, "float", where, 0.0f, -3.4e38, 3.4e38);
        if (!f) return R::Fail(f.error());
        auto s = Text(e, "string", where, false, false);
        if (!s) return R::Fail(s.error());
        events.push_back({*time, *function, *i32, *f, *s});
    }
    return std::make_shared<AnimationClip>(*length, loop, std::move(events));
}

// The pointer leads into this object and must not outlive it; null means there is no such
// animation.
const SkeletalAnimation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& a : _animations)
        if (a.name == name) return &a;
    return nullptr;
}

// The index is the bone's place in the manifest, the same number that bone parents and slots
// store. -1 means not found.
int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < _bones.size(); ++i)
        if (_bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// An unknown slot and an unknown attachment both give null. The result shares ownership, so it may
// be kept longer than the skeleton.
std::shared_ptr<const Attachment> SkeletonData::FindAttachment(std::string_view slot,
                                                               std::string_view name) const {
    int index = FindSlot(slot);
    if (index < 0) return nullptr;
    for (const auto& a : _slots[static_cast<size_t>(index)].attachments)
        if (a->name == name) return a;
    return nullptr;
}

// Reads bones, then slots, then animations; slots look up their bone by name, so the bones must be
// complete first. Entries are checked against those already stored in data, and on an error the
// half-filled object is simply dropped.
Result<std::shared_ptr<SkeletonData>> SkeletonData::FromManifest(std::string_view text) {
    using R = Result<std::shared_ptr<SkeletonData>>;
    auto doc = ParseObject(text);
    if (!doc) return R::Fail(doc.error());
    auto data = std::make_shared<SkeletonData>();
    auto name = Text(*doc, "skeleton", "skeleton", true, true);
    if (!name) return R::Fail(name.error());
    data->_name = *name;

    auto bones = Array(*doc, "bones", "skeleton", true);
    if (!bones) return R::Fail(bones.error());
    if ((*bones)->empty()) return R::Fail("skeleton: \"bones\" must hold at least the root bone");
    for (size_t i = 0; i < (*bones)->size(); ++i) {
        const Json& b = (**bones)[i];
        std::string where = At("bones", i);
        if (!b.is_object()) return R::Fail(where + ": must be an object");
        BoneData bone;
        auto n = Text(b, "name", where, true, true);
        if (!n) return R::Fail(n.error());
        // Looked up before the bone is added, so it is compared with the earlier ones only. With a
        // name used twice, FindBone would never reach the second bone.
        if (data->FindBone(*n) >= 0) return R::Fail(where + ": the name \"" + *n + "\" is taken");
        bone.name = *n;
        // From the second bone on a parent must be given and not empty; the first may leave it out
        // or give it empty.
        auto parent = Text(b, "parent", where, i > 0, i > 0);
        if (!parent) return R::Fail(parent.error());
        if (i == 0 && !parent->empty())
            return R::Fail(where + ": the first bone is the root and has no parent");
        if (i > 0) {
            // Only earlier bones are stored yet, so a parent's index is always below its child's
            // and no cycle can form. With root, arm under root and hand under arm, arm gets parent
            // 0 and hand gets parent 1; hand listed before arm is refused.
            bone.parent = data->FindBone(*parent);
            if (bone.parent < 0)
                return R::Fail(where + ": the parent \"" + *parent + "\" is not an earlier bone");
        }
        const double big = 1e6;
        auto x = Number(b, "x", where, 0.0f, -big, big);
        auto y = Number(b, "y", where, 0.0f, -big, big);
        auto rotation = Number(b, "rotation", where, 0.0f, -big, big);
        auto sx = Number(b, "scaleX", where, 1.0f, -big, big);
        auto sy = Number(b, "scaleY", where, 1.0f, -big, big);
        // All five are read first and then checked in this order, so the earliest bad one is
        // reported. None may be dereferenced before this check.
        for (auto* r : {&x, &y, &rotation, &sx, &sy})
            if (!*r) return R::Fail(r->error());
        bone.x = *x, bone.y = *y, bone.rotation = *rotation, bone.scaleX = *sx, bone.scaleY = *sy;
        data->_bones.push_back(std::move(bone));
    }

    auto slots = Array(*doc, "slots", "skeleton", false);
    if (!slots) return R::Fail(slots.error());
    for (size_t i = 0; i < (*slots)->size(); ++i) {
        const Json& s = (**slots)[i];
        std::string where = At("slots", i);
        if (!s.is_object()) return R::Fail(where + ": must be an object");
        SlotData slot;
        auto n = Text(s, "name", where, true, true);
        if (!n) return R::Fail(n.error());
        if (data->FindSlot(*n) >= 0) return R::Fail(where + ": the name \"" + *n + "\" is taken");
        slot.name = *n;
        auto bone = Text(s, "bone", where, true, true);
        if (!bone) return R::Fail(bone.error());
        // Every bone is stored by now, so a slot may name any of them, in any order.
        slot.bone = data->FindBone(*bone);
        if (slot.bone < 0) return R::Fail(where + ": no bone \"" + *bone + "\"");
        auto names = Array(s, "attachments", where, false);
        if (!names) return R::Fail(names.error());
        // Fresh for each slot: a name may not repeat within a slot, but two slots may use the same
        // one.
        std::set<std::string> seen;
        for (size_t k = 0; k < (*names)->size(); ++k) {
            const Json& a = (**names)[k];
            // The type test has to come first, since the text is only read when it passes.
            if (!a.is_string() || a.get<std::string>().empty())
                return R::Fail(where + ": " + At("attachments", k) + " must be a non-empty text");
            // insert reports false in second when the name is already there, so one call both
            // tests and records it.
            if (!seen.insert(a.get<std::string>()).second)
                return R::Fail(where + ": the attachment \"" + a.get<std::string>() + "\" is listed twice");
            slot.attachments.push_back(
                std::make_shared<const Attachment>(Attachment{a.get<std::string>(), slot.name}));
        }
        auto setup = Text(s, "attachment", where, false, false);
        if (!setup) return R::Fail(setup.error());
        // A missing or empty setup attachment is allowed and is stored as empty text. Any other
        // must be one of the names just collected, so this check has to follow the loop.
        if (!setup->empty() && !seen.count(*setup))
            return R::Fail(where + ": the attachment \"" + *setup + "\" is not among its attachments");
        slot.setupAttachment = *setup;
        data->_slots.push_back(std::move(slot));
    }

    auto animations = Array(*doc, "animations", "skeleton", false);
    if (!animations) return R::Fail(animations.error());
    for (size_t i = 0; i < (*animations)->size(); ++i) {
        const Json& a = (**animations)[i];
        std::string where = At("animations", i);
        if (!a.is_object()) return R::Fail(where + ": must be an object");
        SkeletalAnimation animation;
        auto n = Text(a, "name", where, true, true);
        if (!n) return R::Fail(n.error());
        if (data->FindAnimation(*n)) return R::Fail(where + ": the name \"" + *n + "\" is taken");
        animation.name = *n;
        // A duration of 0 is allowed; its events can then only be at time 0.
        auto duration = Number(a, "duration", where, 0.0f, 0.0, kMaxSeconds, true);
        if (!duration) return R::Fail(duration.error());
        animation.duration = *duration;
        auto events = Array(a, "events", where, false);
        if (!events) return R::Fail(events.error());
        for (size_t k = 0; k < (*events)->size(); ++k) {
            const Json& e = (**events)[k];
            // Joins both levels, so a message reads like: animations[1]: events[0]: "name" is
            // missing.
            std::string at = where + ": " + At("events", k);
            if (!e.is_object()) return R::Fail(at + ": must be an object");
            EventData event;
            auto en = Text(e, "name", at, true, true);
            if (!en) return R::Fail(en.error());
            auto time = Number(e, "time", at, 0.0f, 0.0, animation.duration, true);
            if (!time) return R::Fail(time.error());
            auto iv = Integer(e, "int", at);
            if (!iv) return R::Fail(iv.error());
            auto fv = Number(e, "float", at, 0.0f, -3.4e38, 3.4e38);
            if (!fv) return R::Fail(fv.error());
            auto sv = Text(e, "string", at, false, false);
            if (!sv) return R::Fail(sv.error());
            event.name = *en, event.time = *time, event.intValue = *iv, event.floatValue = *fv,
            event.stringValue = *sv;
            animation.events.push_back(std::move(event));
        }
        // Same order as in AnimationClip: by time, with equal times left in manifest order.
        std::stable_sort(animation.events.begin(), animation.events.end(),
                         [](const EventData& x, const EventData& y) { return x.time < y.time; });
        data->_animations.push_back(std::move(animation));
    }
    return data;
}

namespace media {

// The flag makes repeated calls harmless: one made after the static registration below does
// nothing, and one made before it takes its place.
void RegisterLoaders() {
    static bool done = false;
    if (done) return;
    done = true;
    using resources::Source;
    // The loaders return the Result of FromManifest unchanged, so the text of a manifest error
    // reaches the resource code.
    resources::RegisterLoader<AudioClip>("AudioClip", {".clip.json"},
                                         [](const Source& s) { return AudioClip::FromManifest(s.bytes); });
    resources::RegisterLoader<VideoClip>("VideoClip", {".video.json"},
                                         [](const Source& s) { return VideoClip::FromManifest(s.bytes); });
    resources::RegisterLoader<AnimationClip>("AnimationClip", {".anim.json"}, [](const Source& s) {
        return AnimationClip::FromManifest(s.bytes);
    });
    resources::RegisterLoader<SkeletonData>(
        "SkeletonData", {".skel.json"}, [](const Source& s) { return SkeletonData::FromManifest(s.bytes); });
}

namespace {
// This file holds the key functions of the asset types, so any program that names
// one of them links it and gets the loaders before its first load.
[[maybe_unused]] const bool kRegistered = (RegisterLoaders(), true);
}  // namespace

}  // namespace media
}  // namespace engine
