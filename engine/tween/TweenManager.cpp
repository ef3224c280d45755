/*
 * Owns the tween records and moves them once a frame from a frame hook. Step adds the frame's time
 * to each live tween outside a sequence and seeks it; a sequence's seek hands its local time down
 * to its children, so single tweens and nested timelines take the same route. Ending a tween only
 * marks its record Done and queues the slot. The slot is cleared and gets a new generation when
 * the outermost Busy scope closes, so callbacks may kill or complete tweens while a seek is still
 * using their records.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

namespace engine {

using detail::SequenceChild;
using detail::TweenProperty;
using detail::TweenRecord;
using detail::TweenState;

namespace {

// Frame times summed in doubles miss a boundary such as 1.4 s by far less than this.
constexpr double kTimeEpsilon = 1e-6;

// Runs a callback of game code. It is moved out of its record first, so it may kill its own tween or
// replace itself; a throw is logged and the tweens go on. Returns the callback, for those that run again.
std::function<void()> RunCallback(std::function<void()>& stored) {
    std::function<void()> callback = std::move(stored);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    // RunRepeating relies on that to see whether the callback stored a successor.
    stored = nullptr;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("A tween callback threw: ") + e.what());
    } catch (...) {
        Log::Error("A tween callback threw.");
    }
    return callback;
}

// Runs a callback that stays on its record (OnUpdate), putting it back unless it was replaced.
void RunRepeating(TweenRecord& record, std::function<void()> TweenRecord::*member) {
    std::function<void()> callback = RunCallback(record.*member);
    // A callback that ended its own tween left the record no longer Live, and then it is not put
    // back.
    if (record.state == TweenState::Live && !(record.*member)) record.*member = std::move(callback);
}

// The angle in (-180, 180] that turns as `degrees` does.
float ShortestTurn(float degrees) {
    // fmod keeps the sign, so both ends need a correction: 350 becomes -10, -270 becomes 90, and
    // -180 becomes 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// Valid only for the transform properties, whose field points to the Transform itself; for the
// plain ones it points to the value.
Transform& TransformOf(const TweenRecord& r) { return *static_cast<Transform*>(r.value.field); }

// Reads the start value, when the tween's delay is over.
void CaptureStart(TweenRecord& r) {
    switch (r.value.property) {
        case TweenProperty::Float: r.from.x = *static_cast<float*>(r.value.field); break;
        case TweenProperty::Vec2: r.from = glm::vec4(*static_cast<glm::vec2*>(r.value.field), 0.0f, 0.0f); break;
        case TweenProperty::Vec3: r.from = glm::vec4(*static_cast<glm::vec3*>(r.value.field), 0.0f); break;
        case TweenProperty::Vec4: r.from = *static_cast<glm::vec4*>(r.value.field); break;
        case TweenProperty::LocalPosition: r.from = glm::vec4(TransformOf(r).localPosition(), 0.0f); break;
        case TweenProperty::Position: r.from = glm::vec4(TransformOf(r).position(), 0.0f); break;
        case TweenProperty::LocalPositionAxis: r.from.x = TransformOf(r).localPosition()[r.value.axis]; break;
        case TweenProperty::PositionAxis: r.from.x = TransformOf(r).position()[r.value.axis]; break;
        case TweenProperty::LocalEuler:
        case TweenProperty::Euler: {
            const Transform& t = TransformOf(r);
            const glm::vec3 from =
                r.value.property == TweenProperty::LocalEuler ? t.localEulerAngles() : t.eulerAngles();
            r.from = glm::vec4(from, 0.0f);
            // Moves the target, not the start, so that each axis takes the short way: from 350 to
            // 10 the difference of -340 becomes 20 and the target 370. With beyond360 the target
            // stays as given, and the turn may be longer than half a circle.
            if (!r.value.beyond360)
                for (int i = 0; i < 3; ++i) r.value.to[i] = from[i] + ShortestTurn(r.value.to[i] - from[i]);
            break;
        }
        case TweenProperty::LocalScale: r.from = glm::vec4(TransformOf(r).localScale(), 0.0f); break;
        case TweenProperty::Sequence: break;
    }
}

// Writes the value at eased fraction e; at the end exactly the target.
void Write(TweenRecord& r, float e, bool end) {
    // The back curves give e below 0 or above 1, so the value can pass either end on the way.
    const glm::vec4 v = end ? r.value.to : r.from + (r.value.to - r.from) * e;
    switch (r.value.property) {
        case TweenProperty::Float: *static_cast<float*>(r.value.field) = v.x; break;
        case TweenProperty::Vec2: *static_cast<glm::vec2*>(r.value.field) = glm::vec2(v); break;
        case TweenProperty::Vec3: *static_cast<glm::vec3*>(r.value.field) = glm::vec3(v); break;
        case TweenProperty::Vec4: *static_cast<glm::vec4*>(r.value.field) = v; break;
        case TweenProperty::LocalPosition: TransformOf(r).setLocalPosition(glm::vec3(v)); break;
        case TweenProperty::Position: TransformOf(r).setPosition(glm::vec3(v)); break;
        case TweenProperty::LocalPositionAxis: {
            Transform& t = TransformOf(r);
            // The vector is read afresh at every write, so the other two axes keep what anything
            // else, such as a tween on another axis, has set.
            glm::vec3 p = t.localPosition();
            p[r.value.axis] = v.x;
            t.setLocalPosition(p);
            break;
        }
        case TweenProperty::PositionAxis: {
            Transform& t = TransformOf(r);
            glm::vec3 p = t.position();
            p[r.value.axis] = v.x;
            t.setPosition(p);
            break;
        }
        case TweenProperty::LocalEuler: TransformOf(r).setLocalEulerAngles(glm::vec3(v)); break;
        case TweenProperty::Euler: TransformOf(r).setEulerAngles(glm::vec3(v)); break;
        case TweenProperty::LocalScale: TransformOf(r).setLocalScale(glm::vec3(v)); break;
        case TweenProperty::Sequence: break;
    }
}

double NonNegative(double seconds) { return seconds > 0.0 ? seconds : 0.0; }  // NaN reads as 0

}  // namespace

// Scope guard that holds back the release of ended slots. Scopes nest by counting, and the
// outermost one flushes the queue when it closes. Code that can end a tween or run callbacks opens
// one first; otherwise a slot could be cleared and reused while a seek further up the stack still
// refers to its record.
class TweenManager::Busy {
public:
    explicit Busy(TweenManager& manager) : manager_(manager) { ++manager_.busy_; }
    ~Busy() {
        if (--manager_.busy_ == 0 && !manager_.releases_.empty()) manager_.FlushReleases();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TweenManager& manager_;
};

namespace {
// Made with the manager, so that a level's tweens (a few hundred at its busiest) and its sequences
// start and end without growing the manager's lists while it plays.
constexpr std::uint32_t kRecordsMadeInAdvance = 512;
constexpr std::uint32_t kSequencesMadeInAdvance = 64;
constexpr std::size_t kChildrenMadeInAdvance = 8;  // per sequence
}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
    // The hook captures this, so the manager must stay at one address until its destructor removes
    // the hook.
    hookId_ = engine_.AddFrameHook(FramePhase::Tweens, [this] { Step(); });
    records_.resize(kRecordsMadeInAdvance);
    freeSlots_.reserve(kRecordsMadeInAdvance);
    active_.reserve(kRecordsMadeInAdvance);
    releases_.reserve(kRecordsMadeInAdvance);
    childLists_.resize(kSequencesMadeInAdvance);
    freeChildLists_.reserve(kSequencesMadeInAdvance);
    for (auto& list : childLists_) list.reserve(kChildrenMadeInAdvance);
}

TweenManager::~TweenManager() { engine_.RemoveFrameHook(hookId_); }

// ---------------------------------------------------------------------------------------------
// Records

TweenRecord* TweenManager::Live(const Tween& handle) {
    // The generation rejects handles whose slot has been released since; the state also rejects a
    // tween that is Done but still waiting for its release.
    if (handle.manager_ != this || handle.slot_ >= records_.size()) return nullptr;
    TweenRecord& r = records_[handle.slot_];
    return r.generation == handle.generation_ && r.state == TweenState::Live ? &r : nullptr;
}

const TweenRecord* TweenManager::Live(const Tween& handle) const {
    return const_cast<TweenManager*>(this)->Live(handle);
}

std::uint32_t TweenManager::Allocate() {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        // Slots never used before are handed out in order, and the list grows only when the
        // records made in advance have run out.
        slot = slotsUsed_++;
        if (slot == records_.size()) records_.emplace_back();
    }
    TweenRecord& r = records_[slot];
    r.state = TweenState::Live;
    // Callbacks and link need no reset because Release cleared them. The generation is left alone,
    // as it is what tells the new handle from older ones.
    r.stepped = r.started = r.nested = r.unscaled = false;
    r.ease = Ease::OutQuad;
    r.value = {};
    r.from = glm::vec4(0.0f);
    r.delay = r.duration = r.elapsed = 0.0;
    r.createdFrame = engine_.time().frameCount;
    r.target = 0;
    r.children = detail::kNoSlot;
    active_.push_back({slot, r.generation});
    return slot;
}

// Gives a slot back, for a sequence after the slots of its children, at any depth.
void TweenManager::Release(std::uint32_t slot) {
    TweenRecord& r = records_[slot];
    if (r.children != detail::kNoSlot) {
        std::vector<SequenceChild>& list = childLists_[r.children];
        for (const SequenceChild& child : list)
            if (child.slot != detail::kNoSlot) Release(child.slot);
        list.clear();  // keeps its capacity for the next sequence
        freeChildLists_.push_back(r.children);
        r.children = detail::kNoSlot;
    }
    // Destroying a callback can run destructors of game objects it captured, and these may start
    // tweens. The slot joins the free list only at the end, so it cannot be handed out while it is
    // being cleared.
    r.onUpdate = nullptr;
    r.onComplete = nullptr;
    r.link.reset();
    // Makes old handles and active_ entries stale. Wrapping round skips 0, the generation of an
    // empty handle.
    if (++r.generation == 0) r.generation = 1;
    r.state = TweenState::Free;
    freeSlots_.push_back(slot);
}

void TweenManager::FlushReleases() {
    ++busy_;  // a capture's destructor that calls back in must not flush again
    while (!releases_.empty()) {
        const std::uint32_t slot = releases_.back();
        // Taken off before Release runs, because a destructor in there may finish another tween
        // and append to this list; the loop then picks that one up.
        releases_.pop_back();
        Release(slot);
    }
    --busy_;
}

// Ends a tween, and with a sequence everything inside it, without running callbacks. The state
// test lets it be called twice: a slot is queued for release only once.
void TweenManager::Finish(std::uint32_t slot) {
    TweenRecord& r = records_[slot];
    if (r.state != TweenState::Live) return;
    r.state = TweenState::Done;
    if (r.children != detail::kNoSlot)
        for (SequenceChild& child : childLists_[r.children]) {
            child.done = true;
            if (child.slot != detail::kNoSlot) Finish(child.slot);
        }
    if (!r.nested) releases_.push_back(slot);  // children go back with their sequence
}

// ---------------------------------------------------------------------------------------------
// Starting

Tween TweenManager::Start(const detail::TweenValue& value, const Object& owner, float duration) {
    const std::uint32_t slot = Allocate();
    TweenRecord& r = records_[slot];
    r.value = value;
    r.duration = NonNegative(duration);
    r.target = owner.instanceId();
    // Ends the tween once its owner is destroyed, so Write does not use a pointer into an object
    // that is gone.
    r.link = owner.lifeToken();
    return Tween(this, slot, r.generation);
}

// Starts with no target and a length of 0, which grows as children are added. The list of children
// is recycled in the same way as the records.
Sequence TweenManager::NewSequence() {
    const std::uint32_t slot = Allocate();
    TweenRecord& r = records_[slot];
    r.value.property = TweenProperty::Sequence;
    r.ease = Ease::Linear;
    if (!freeChildLists_.empty()) {
        r.children = freeChildLists_.back();
        freeChildLists_.pop_back();
    } else {
        r.children = childListsUsed_++;
        if (r.children == childLists_.size()) childLists_.emplace_back();
    }
    return Sequence(this, slot, r.generation);
}

// ---------------------------------------------------------------------------------------------
// Moving

void TweenManager::Step() {
    Busy busy(*this);
    const TimeState& time = engine_.time();
    const std::size_t count = active_.size();  // tweens started by callbacks wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because a callback that starts a tween appends to active_ and may move its
        // storage.
        const Entry entry = active_[i];
        TweenRecord& r = records_[entry.slot];
        // A tween that has joined a sequence can still be listed here; its sequence moves it, and
        // stepping it here as well would move it twice.
        if (r.generation != entry.generation || r.state != TweenState::Live || r.nested) continue;
        // Leaves the frame in which a tween was made free for setting it up and for building a
        // sequence around it.
        if (r.createdFrame == time.frameCount) continue;
        // Tested before the time step, so a tween held by a time scale of 0 still ends when its
        // linked object goes.
        if (r.linkDead()) {
            Finish(entry.slot);
            continue;
        }
        const double dt = r.unscaled ? time.unscaledDeltaTime : time.deltaTime;
        // Without a seek the tween does not count as stepped, so its delay can still be set and it
        // can still join a sequence.
        if (!(dt > 0.0)) continue;
        r.elapsed += dt;
        Seek(entry.slot, r.elapsed, true, false);
    }
    // Done after the loop so that indexes hold while callbacks run. Tweens started meanwhile are
    // Live and stay listed.
    std::erase_if(active_, [this](const Entry& e) {
        const TweenRecord& r = records_[e.slot];
        return r.generation != e.generation || r.state != TweenState::Live || r.nested;
    });
}

// Here t counts from the beginning of the delay, and toEnd overrides it: the tween then jumps to
// its end whatever t says.
void TweenManager::Seek(std::uint32_t slot, double t, bool callbacks, bool toEnd) {
    if (records_[slot].isSequence())
        SeekSequence(slot, t, callbacks, toEnd);
    else
        SeekValue(slot, t, callbacks, toEnd);
}

void TweenManager::SeekValue(std::uint32_t slot, double t, bool callbacks, bool toEnd) {
    TweenRecord& r = records_[slot];
    if (r.state != TweenState::Live) return;
    r.stepped = true;
    if (r.linkDead()) {  // its owner is gone: stop without touching the field
        Finish(slot);
        return;
    }
    const double local = t - r.delay;
    // The tolerance starts a tween with a delay of 1.4 s at a summed time of 1.3999999 instead of
    // a frame later.
    if (!toEnd && local + kTimeEpsilon < 0.0) return;
    if (!r.started) {
        // Read once and only now, so a tween that waited starts from wherever others have moved
        // the value by then. A jump to the end needs this as well, since it may adjust an angle
        // target.
        CaptureStart(r);
        r.started = true;
    }
    const bool end = toEnd || local + kTimeEpsilon >= r.duration;
    // With a duration of 0, end is true as soon as the delay is over, so the division is never by
    // 0. The max covers a local time slightly below 0 that the tolerance let through.
    Write(r, end ? 1.0f : EaseValue(r.ease, static_cast<float>(std::max(local, 0.0) / r.duration)), end);
    if (callbacks && r.onUpdate) RunRepeating(r, &TweenRecord::onUpdate);
    // The update callback may have killed or completed this tween; going on would then run its
    // ending a second time.
    if (!end || r.state != TweenState::Live) return;
    // Finished before the callback, which therefore finds the tween inactive and can start a new
    // one in its place. The record keeps onComplete until the release, which the caller's Busy
    // scope holds back.
    Finish(slot);
    if (callbacks && r.onComplete) RunCallback(r.onComplete);
}

// Plays the timeline up to t. One long step can pass several children, and they run in order: with
// two appended tweens of 1 s each, a step to 1.5 s finishes the first and then puts the second at
// 0.5 s.
void TweenManager::SeekSequence(std::uint32_t slot, double t, bool callbacks, bool toEnd) {
    TweenRecord& r = records_[slot];
    if (r.state != TweenState::Live) return;
    r.stepped = true;
    if (r.linkDead()) {
        Finish(slot);
        return;
    }
    const double local = t - r.delay;
    if (!toEnd && local + kTimeEpsilon < 0.0) return;
    r.started = true;
    // Past the end every child is driven to its end, whatever rounding its own time has.
    const bool end = toEnd || local + kTimeEpsilon >= r.duration;
    // The timeline is sorted by start time and no longer changes: children are taken in order.
    std::vector<SequenceChild>& list = childLists_[r.children];
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (r.state != TweenState::Live) return;  // a callback killed or completed the sequence
        SequenceChild& child = list[i];
        if (child.done) continue;
        // The list is sorted by start time, so nothing after this child is due either.
        if (!end && local + kTimeEpsilon < child.at) break;
        if (child.slot == detail::kNoSlot) {
            // Marked before the call: a callback that completes its own sequence seeks this list
            // again, and must not be run by that inner seek.
            child.done = true;
            if (callbacks && child.callback) RunCallback(child.callback);
            continue;
        }
        // A child's time counts from its place on the timeline: at 2.0 s a child placed at 1.5 is
        // sought to 0.5, from which it takes off its own delay.
        Seek(child.slot, local - child.at, callbacks, end);
        // A child can also end early, when its own linked object is gone; the sequence goes on
        // without it.
        if (records_[child.slot].state != TweenState::Live) child.done = true;
    }
    if (r.state != TweenState::Live) return;
    if (callbacks && r.onUpdate) RunRepeating(r, &TweenRecord::onUpdate);
    if (!end || r.state != TweenState::Live) return;
    Finish(slot);
    if (callbacks && r.onComplete) RunCallback(r.onComplete);
}

// ---------------------------------------------------------------------------------------------
// Killing and completing

void TweenManager::KillSlot(std::uint32_t slot, bool complete) {
    if (complete)
        CompleteSlot(slot, true);
    else
        Finish(slot);
}

// The time of 0.0 has no influence, because toEnd is set. A tween still in its delay jumps to its
// target too.
void TweenManager::CompleteSlot(std::uint32_t slot, bool withCallbacks) { Seek(slot, 0.0, withCallbacks, true); }

void TweenManager::KillHandle(const Tween& handle, bool complete) {
    const TweenRecord* r = Live(handle);
    // A tween inside a sequence is refused with a logged error, since ending it alone would leave
    // a gap in a timeline that only the sequence controls.
    if (!r || ControlledBySequence(*r, "Kill")) return;
    Busy busy(*this);
    KillSlot(handle.slot_, complete);
}

void TweenManager::CompleteHandle(const Tween& handle, bool withCallbacks) {
    const TweenRecord* r = Live(handle);
    if (!r || ControlledBySequence(*r, "Complete")) return;
    Busy busy(*this);
    CompleteSlot(handle.slot_, withCallbacks);
}

bool TweenManager::ControlledBySequence(const TweenRecord& record, const char* operation) const {
    if (!record.nested) return false;
    Log::Error(std::string("Tween.") + operation + ": the tween belongs to a sequence; use the sequence instead");
    return true;
}

// Ends the tweens with this target and returns how many. Children of a sequence are passed over
// even when their own target matches; they end with the sequence, which is found by its own
// target.
int TweenManager::Kill(const Object& target, bool complete) {
    Busy busy(*this);
    const std::uint64_t id = target.instanceId();
    int killed = 0;
    const std::size_t count = active_.size();  // tweens started by the callbacks are left alone
    for (std::size_t i = 0; i < count; ++i) {
        const Entry entry = active_[i];
        const TweenRecord& r = records_[entry.slot];
        // Checked anew for each entry, as callbacks run by earlier ones may have ended it. Ended
        // entries stay listed until Step removes them, so the index remains right.
        if (r.generation != entry.generation || r.state != TweenState::Live || r.nested || r.target != id) continue;
        KillSlot(entry.slot, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::Complete(const Object& target, bool withCallbacks) {
    Busy busy(*this);
    const std::uint64_t id = target.instanceId();
    int completed = 0;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry entry = active_[i];
        const TweenRecord& r = records_[entry.slot];
        if (r.generation != entry.generation || r.state != TweenState::Live || r.nested || r.target != id) continue;
        CompleteSlot(entry.slot, withCallbacks);
        ++completed;
    }
    return completed;
}

// Counted afresh, because active_ can still list ended and nested tweens. A sequence counts as
// one, whatever it contains.
std::size_t TweenManager::activeCount() const {
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), [this](const Entry& e) {
        const TweenRecord& r = records_[e.slot];
        return r.generation == e.generation && r.state == TweenState::Live && !r.nested;
    }));
}

// ---------------------------------------------------------------------------------------------
// Building sequences

TweenRecord* TweenManager::Buildable(const Sequence& sequence, const char* operation) {
    TweenRecord* s = Live(sequence);
    if (!s) return nullptr;  // a stale handle is inert
    // Once nested, a sequence's length is part of the outer timeline, so it may not grow any more.
    if (s->stepped || s->nested) {
        Log::Error(std::string("Sequence.") + operation +
                   ": a sequence is built before it first moves and before it joins another sequence");
        return nullptr;
    }
    return s;
}

void TweenManager::AddChild(const Sequence& sequence, bool append, double at, const Tween& tween) {
    const char* operation = append ? "Append" : "Insert";
    TweenRecord* s = Buildable(sequence, operation);
    if (!s) return;
    TweenRecord* c = Live(tween);
    std::string problem;
    if (!c)
        problem = "the tween is not running (finished, killed, empty or of another engine)";
    else if (tween.slot_ == sequence.slot_)
        problem = "a sequence cannot contain itself";
    else if (c->nested)
        problem = "the tween is in a sequence already";
    else if (c->stepped)
        problem = "the tween has started moving already";
    else if (!append && !(at >= 0.0))
        problem = "the time must be 0 seconds or more";
    // All checks come before the first change, so a refused tween goes on running by itself.
    if (!problem.empty()) {
        Log::Error(std::string("Sequence.") + operation + ": " + problem);
        return;
    }
    const double start = append ? s->duration : at;
    // From here on Step passes the tween over, Kill and Complete on its handle are refused, and
    // its slot is released with the sequence.
    c->nested = true;
    SequenceChild child;
    child.at = start;
    child.slot = tween.slot_;
    std::vector<SequenceChild>& list = childLists_[s->children];
    // upper_bound places the child behind those with the same start time, so equal times play in
    // the order they were added: with starts 0, 1 and 2, a second 1 goes between 1 and 2.
    const auto place = std::upper_bound(list.begin(), list.end(), start,
                                        [](double time, const SequenceChild& other) { return time < other.at; });
    list.insert(place, std::move(child));
    // Grows only when the child ends later than the timeline: with a length of 2, a tween inserted
    // at 1 with a delay of 0.5 and a duration of 3 makes it 4.5, while one ending at 1.5 leaves it
    // at 2.
    s->duration = std::max(s->duration, start + c->delay + c->duration);
}

void TweenManager::AddCallback(const Sequence& sequence, bool append, double at, std::function<void()> callback) {
    TweenRecord* s = Buildable(sequence, append ? "AppendCallback" : "InsertCallback");
    if (!s) return;
    // Written as a negation so that NaN is refused as well; it would break the sorted order.
    if (!append && !(at >= 0.0)) {
        Log::Error("Sequence.InsertCallback: the time must be 0 seconds or more");
        return;
    }
    const double start = append ? s->duration : at;
    SequenceChild child;
    child.at = start;
    child.callback = std::move(callback);
    std::vector<SequenceChild>& list = childLists_[s->children];
    const auto place = std::upper_bound(list.begin(), list.end(), start,
                                        [](double time, const SequenceChild& other) { return time < other.at; });
    list.insert(place, std::move(child));
    // A callback takes no time, so it lengthens the timeline only when placed beyond its end.
    s->duration = std::max(s->duration, start);
}

void TweenManager::AddInterval(const Sequence& sequence, double seconds) {
    TweenRecord* s = Buildable(sequence, "AppendInterval");
    if (!s) return;
    if (!(seconds >= 0.0)) {
        Log::Error("Sequence.AppendInterval: the interval must be 0 seconds or more");
        return;
    }
    // A pause needs no child: after a tween of 1 s, an interval of 0.5 lets the next append start
    // at 1.5. At the end of a timeline it puts off the sequence's completion.
    s->duration += seconds;
}

// Makes the manager on first use, which also registers its frame hook; later calls return the same
// one.
TweenManager& Engine::tweens() {
    if (!tweens_) tweens_ = AdoptModule(std::make_unique<TweenManager>(*this));
    return *tweens_;
}

}  // namespace engine
