#pragma once
// ObjectPool<T>: a pool of copies of a template component's object. Copies are made with
// Instantiate (no parent, at the template's pose), shown when taken and hidden when given back. At
// most maxPoolSize - 1 copies are kept idle (a release beyond that destroys the copy); the number
// of copies in use is not limited. Parenting and placement are the user's business: a released copy
// keeps its parent and position.
//
// The idle copies wait in a first-in first-out ring that only ever grows, so a pool in its steady
// state takes and gives back without touching the heap. A copy destroyed by someone else while
// idle (its level object went away) is skipped. Main thread only.
//
// A pool told to park (setParkBeyondLimit) keeps a copy released beyond the limit hidden in a
// parking list instead of destroying it, and hands parked copies out before it makes new ones:
// a level whose pools are made to its peak in advance then never makes a copy while it plays.
// Parked copies do not count as idle: the limit still says how many wait in the ring.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/gameplay/pool/IPool.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace rr {

template <class T>
class ObjectPool : public IPool<T> {
public:
    ObjectPool(T* orig, std::int32_t maxPoolSize) : maxPoolSize(maxPoolSize), orig_(orig) {}

    /// The template new copies are made from; not owned by the pool.
    T* Orig() const { return orig_.get(); }

    void warmUp() override {
        for (std::int32_t i = 0; i < maxPoolSize; ++i) releaseReusable(attainReusable());
    }

    void releaseReusable(T* t) override {
        if (!t) return;
        if (static_cast<std::int64_t>(idleCount()) >= static_cast<std::int64_t>(maxPoolSize) - 1) {
            if (parkBeyondLimit_) {
                t->gameObject().SetActive(false);
                parked_.emplace_back(t);
            } else {
                engine::Destroy(t->gameObject());
            }
            return;
        }
        t->gameObject().SetActive(false);
        Push(t);
    }

    void setMaxPoolSize(std::int32_t size) override { maxPoolSize = size; }
    std::int32_t getMaxPoolSize() const override { return maxPoolSize; }

    T* attainReusable() override {
        T* t = PopLive();
        if (!t) t = PopParked();
        if (!t) {
            T* orig = Orig();
            if (!orig) return nullptr;
            t = &engine::Instantiate(*orig);
        }
        t->gameObject().SetActive(true);
        return t;
    }

    /// Idle copies waiting in the ring (copies destroyed meanwhile included until they are skipped).
    std::size_t idleCount() const { return count_; }
    /// Copies released beyond the limit are parked (hidden, kept) instead of destroyed.
    void setParkBeyondLimit(bool park) { parkBeyondLimit_ = park; }
    /// Parked copies (copies destroyed meanwhile included until they are skipped).
    std::size_t parkedCount() const { return parked_.size(); }

protected:
    std::int32_t maxPoolSize;

private:
    void Push(T* t) {
        if (count_ == ring_.size()) Grow();
        ring_[(head_ + count_) % ring_.size()] = engine::Ref<T>(t);
        ++count_;
    }

    T* PopLive() {
        while (count_ > 0) {
            engine::Ref<T>& slot = ring_[head_];
            T* t = slot.get();
            slot = nullptr;
            head_ = (head_ + 1) % ring_.size();
            --count_;
            if (t && !t->destroyPending()) return t;
        }
        return nullptr;
    }

    // The copy parked last, so the list's end is the only place it changes.
    T* PopParked() {
        while (!parked_.empty()) {
            T* t = parked_.back().get();
            parked_.pop_back();
            if (t && !t->destroyPending()) return t;
        }
        return nullptr;
    }

    void Grow() {
        std::vector<engine::Ref<T>> bigger(ring_.empty() ? 4 : ring_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i) bigger[i] = ring_[(head_ + i) % ring_.size()];
        ring_.swap(bigger);
        head_ = 0;
    }

    engine::Ref<T> orig_;
    std::vector<engine::Ref<T>> ring_;  // reusablePool: idle copies, oldest at head_
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    bool parkBeyondLimit_ = false;
    std::vector<engine::Ref<T>> parked_;  // released beyond the limit when parking; never shrinks its storage
};

}  // namespace rr
