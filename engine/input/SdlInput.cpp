/*
 * Gathers window events between polls and turns them into one raw input state per frame. Event
 * methods update fingers, mouse, keys and pads at once, except that a release arriving before its
 * press was polled is only marked: Poll reports the press as held and applies the release
 * afterwards. Positions are converted as events arrive, with the sizes SetSizes gave last. Poll
 * also empties the wheel, key and text buffers, so their contents count in one frame.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>

namespace engine {

SdlInput::SdlInput() {
    fingers_.reserve(16);
    keys_.reserve(32);
}

void SdlInput::SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // Keeps ToDrawable from dividing by zero.
    window_ = glm::max(windowSize, glm::ivec2(1));
    drawable_ = glm::max(drawableSize, glm::ivec2(1));
}

glm::vec2 SdlInput::ToDrawable(glm::vec2 windowPosition) const {
    // Example: a 540x960 window with a 1080x1920 drawable scales by 2, so (270, 240) from the top
    // left becomes (540, 1920 - 480) = (540, 1440) from the bottom left.
    const glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(window_);
    return {windowPosition.x * scale.x, static_cast<float>(drawable_.y) - windowPosition.y * scale.y};
}

void SdlInput::MouseButton(std::uint32_t mouseId, bool down, glm::vec2 windowPosition) {
    if (mouseId == kTouchMouseId) return;
    mousePosition_ = ToDrawable(windowPosition);
    if (down) {
        if (mouseHeld_) return;
        mouseHeld_ = true;
        mousePolled_ = false;
        mouseCanceled_ = false;
        return;
    }
    if (!mouseHeld_) return;  // a release after a focus loss already ended the press
    mouseHeld_ = false;
    // The press has not been reported yet, so this flag makes the next Poll show the button held
    // once.
    if (!mousePolled_) mouseReleasedUnpolled_ = true;
}

void SdlInput::MouseMove(std::uint32_t mouseId, glm::vec2 windowPosition) {
    if (mouseId == kTouchMouseId) return;
    mousePosition_ = ToDrawable(windowPosition);
}

void SdlInput::MouseWheel(std::uint32_t mouseId, glm::vec2 notches) {
    if (mouseId == kTouchMouseId) return;
    wheel_ += notches;
}

void SdlInput::KeyDown(Key key) {
    keys_.push_back(key);
    const auto i = static_cast<std::size_t>(key);
    keysHeld_.set(i);
    keysPressed_.set(i);
    // Down, up and down again between polls must end held, so the earlier release is forgotten.
    keysReleasePending_.reset(i);
}

void SdlInput::KeyUp(Key key) {
    const auto i = static_cast<std::size_t>(key);
    if (keysPressed_.test(i))
        keysReleasePending_.set(i);  // seen held for one poll, then let go
    else
        keysHeld_.reset(i);
}

SdlInput::Pad* SdlInput::FindPad(std::int32_t instance) {
    for (Pad& pad : pads_)
        if (pad.used && pad.instance == instance) return &pad;
    return nullptr;
}

void SdlInput::PadAdded(std::int32_t instance) {
    // A repeated add keeps the pad's slot and state. With every slot taken, the loop below ends
    // without storing the pad.
    if (FindPad(instance)) return;
    for (Pad& pad : pads_) {
        if (pad.used) continue;
        pad = Pad{};
        pad.used = true;
        pad.instance = instance;
        return;
    }
}

void SdlInput::PadRemoved(std::int32_t instance) {
    if (Pad* pad = FindPad(instance)) *pad = Pad{};
}

void SdlInput::PadButton(std::int32_t instance, engine::PadButton button, bool down) {
    Pad* pad = FindPad(instance);
    // Count is no button: its index lies past the bitset's end, where set would throw.
    if (!pad || button == engine::PadButton::Count) return;
    const auto i = static_cast<std::size_t>(button);
    if (down) {
        pad->held.set(i);
        pad->pressed.set(i);
        pad->releasePending.reset(i);
    } else if (pad->pressed.test(i)) {
        // The press is still unpolled, so held stays set until Poll has reported it.
        pad->releasePending.set(i);
    } else {
        pad->held.reset(i);
    }
}

void SdlInput::PadStick(std::int32_t instance, glm::vec2 sdlAxes) {
    if (Pad* pad = FindPad(instance)) pad->stick = ShapeStick(sdlAxes);
}

glm::vec2 SdlInput::ShapeStick(glm::vec2 sdlAxes) {
    const glm::vec2 up{sdlAxes.x, -sdlAxes.y};
    const float length = glm::length(up);
    if (!(length > kStickDeadZone)) return glm::vec2(0.0f);  // NaN rests too
    // Example: axes (0.625, 0) give (0.625 - 0.25) / 0.75 = 0.5, so the result is (0.5, 0). The
    // cap matters in corners: (1, 1) has a length of about 1.41.
    const float shaped = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
    return up * (shaped / length);
}

void SdlInput::TextInput(std::string_view utf8) { text_ += utf8; }

SdlInput::Finger* SdlInput::Find(std::int64_t touchId, std::int64_t sdlId) {
    // Lifted and canceled entries only wait for the next poll, so a new down with the same SDL ids
    // starts a fresh touch.
    for (Finger& f : fingers_)
        if (f.touchId == touchId && f.sdlId == sdlId && !f.lifted && !f.canceled) return &f;
    return nullptr;
}

int SdlInput::FreeId() const {
    // Starts at 1 because Poll reports the mouse as finger 0. Lifted entries keep their id until
    // polled, so two touches in one report never share one.
    for (int id = 1;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) return id;
}

void SdlInput::FingerDown(std::int64_t touchId, std::int64_t fingerId, glm::vec2 windowPosition) {
    if (touchId == kMouseTouchId) return;
    if (Finger* f = Find(touchId, fingerId)) {  // a down we missed the up of: the same touch goes on
        f->position = ToDrawable(windowPosition);
        return;
    }
    Finger f;
    f.touchId = touchId;
    f.sdlId = fingerId;
    f.id = FreeId();
    f.position = ToDrawable(windowPosition);
    fingers_.push_back(f);
}

void SdlInput::FingerMove(std::int64_t touchId, std::int64_t fingerId, glm::vec2 windowPosition) {
    if (Finger* f = Find(touchId, fingerId)) f->position = ToDrawable(windowPosition);
}

void SdlInput::FingerUp(std::int64_t touchId, std::int64_t fingerId, glm::vec2 windowPosition) {
    Finger* f = Find(touchId, fingerId);
    if (!f) return;
    f->position = ToDrawable(windowPosition);
    // A finger already reported can go at once: its absence from the next poll is what tells of
    // the lift.
    if (f->polled) {
        const int id = f->id;
        std::erase_if(fingers_, [id](const Finger& g) { return g.id == id; });
    } else {
        f->lifted = true;  // seen down for one poll, then gone
    }
}

void SdlInput::FocusLost() {
    // The entries stay listed so that Poll can report the cancel, but Find skips them, so late
    // moves and ups do nothing.
    for (Finger& f : fingers_) f.canceled = true;
    if (mouseHeld_ || mouseReleasedUnpolled_) {
        mouseCanceled_ = true;
        mouseHeld_ = false;
        mouseReleasedUnpolled_ = false;
    }
    keysHeld_.reset();
    keysReleasePending_.reset();
    for (Pad& pad : pads_) {
        pad.held.reset();
        pad.releasePending.reset();
        pad.stick = glm::vec2(0.0f);
    }
}

void SdlInput::Poll(RawInput& raw) {
    raw.fingers.clear();
    if (mouseHeld_ || mouseReleasedUnpolled_ || mouseCanceled_)
        raw.fingers.push_back({0, mousePosition_, mouseCanceled_});
    for (const Finger& f : fingers_) raw.fingers.push_back({f.id, f.position, f.canceled});
    raw.mouseHeld = mouseHeld_ || mouseReleasedUnpolled_;
    raw.mousePosition = mousePosition_;
    raw.wheel = wheel_;
    wheel_ = glm::vec2(0.0f);
    // Swapping passes the list on without copying and takes raw's old buffer for reuse.
    raw.keys.swap(keys_);
    keys_.clear();
    raw.text.swap(text_);
    text_.clear();
    raw.screenSize = drawable_;
    raw.keysHeld = keysHeld_;
    // Applied after the copy above; the other way round, a quick tap would never be seen held.
    keysHeld_ &= ~keysReleasePending_;
    keysReleasePending_.reset();
    keysPressed_.reset();
    // Starts blank because the pads are merged with OR, which would keep last frame's buttons
    // held.
    raw.pad = RawInput::Pad{};
    for (Pad& pad : pads_) {
        if (!pad.used) continue;
        raw.pad.connected = true;
        raw.pad.held |= pad.held;
        raw.pad.pressed |= pad.pressed;
        if (glm::length(pad.stick) > glm::length(raw.pad.stick)) raw.pad.stick = pad.stick;
        pad.held &= ~pad.releasePending;
        pad.releasePending.reset();
        pad.pressed.reset();
    }

    // A press still down has now been reported, so its release can end it without the extra frame.
    mousePolled_ = mouseHeld_;
    mouseReleasedUnpolled_ = false;
    mouseCanceled_ = false;
    std::erase_if(fingers_, [](const Finger& f) { return f.lifted || f.canceled; });
    for (Finger& f : fingers_) f.polled = true;
}

}  // namespace engine
