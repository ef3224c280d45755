#pragma once
// ScrollMotion: the one-dimensional movement of a scrolled list's content, in canvas pixels from the
// start of the content (0) to its end (maxPosition): a finger dragging it, inertia after the finger
// lifts (the speed decays), an elastic edge (dragged past an end it gives way with resistance, and
// once free it springs back to that end), instant steps (the wheel) and an eased move to a target.
// Plain data: the caller steps it with the frame time it chooses.
// Does not: read input, know cells or views (ScrollList does).

namespace engine {

class ScrollMotion {
public:
    struct Settings {
        float decelerationRate = 0.135f;  ///< the share of the speed left after one second of inertia
        float elasticity = 0.1f;          ///< the spring's time constant, seconds, past an end
        float resistance = 0.55f;         ///< how far the content follows a finger past an end, at first
        float stopSpeed = 10.0f;          ///< pixels per second below which inertia stops
    };
    Settings settings;

    /// The content's range [0, maxPosition] and the viewport's length (the elastic edge's scale).
    /// When idle the position is brought into the new range at once.
    void SetRange(float maxPosition, float viewLength);
    float maxPosition() const { return max_; }

    float position() const { return position_; }
    float velocity() const { return velocity_; }
    bool dragging() const { return mode_ == Mode::Drag; }
    /// Anything still to happen by itself: inertia, the spring back, an eased move.
    bool moving() const { return mode_ == Mode::Free || mode_ == Mode::Animate; }

    /// Puts the content at `position` (clamped into the range) and stops every movement.
    void SetPosition(float position);
    /// Moves by `delta` at once, clamped into the range; stops inertia and eased moves (not a drag).
    void ScrollBy(float delta);
    /// Eases to `target` (clamped into the range) over `duration` seconds; 0 or less jumps there.
    void AnimateTo(float target, float duration);

    /// A finger holds the content: whatever moved it stops.
    void BeginDrag();
    /// The finger moved the content by `delta` (0 when it held still) during `dt` seconds.
    void DragBy(float delta, float dt);
    /// The finger lifted: inertia at the speed it had, or the spring back from past an end.
    void EndDrag();

    /// Runs inertia, the spring back or the eased move on by `dt` seconds.
    void Step(float dt);

private:
    enum class Mode { Idle, Drag, Free, Animate };

    float Clamp(float p) const;
    float Resisted(float raw) const;   // where a finger at `raw` holds the content
    float Unresisted(float shown) const;
    void Spring(float end, float dt);

    Mode mode_ = Mode::Idle;
    float position_ = 0.0f;
    float velocity_ = 0.0f;
    float max_ = 0.0f;
    float view_ = 1.0f;
    float dragRaw_ = 0.0f;  // where the finger would have the content without the elastic edge
    float from_ = 0.0f;     // the eased move's start, end, length and time so far
    float to_ = 0.0f;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
};

}  // namespace engine
