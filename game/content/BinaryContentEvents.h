#pragma once
// BinaryContentEvents: a list of events of one file, as a view into the file's event store:
// either a run of consecutive events (a track as read) or a list of event indices (the combined
// track, the events of one kind). Copies of a list refer to the same events, which live as long
// as any list or file that holds their store.
// Does not: own events or change their order in the store.

#include "game/content/BinaryContentEvent.h"
#include "game/content/BinaryContentEventStore.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace Veltrano {

class BinaryContentEvents {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = BinaryContentEvent;
        using difference_type = std::ptrdiff_t;
        using pointer = BinaryContentEvent*;
        using reference = BinaryContentEvent&;

        iterator() = default;
        iterator(BinaryContentEvent* base, const std::uint32_t* order, std::size_t i)
            : base_(base), order_(order), i_(i) {}
        reference operator*() const { return order_ ? base_[order_[i_]] : base_[i_]; }
        pointer operator->() const { return &**this; }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++i_;
            return was;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.i_ == b.i_; }

    private:
        BinaryContentEvent* base_ = nullptr;
        const std::uint32_t* order_ = nullptr;  // null: consecutive events from base_
        std::size_t i_ = 0;
    };

    BinaryContentEvents() = default;
    /// `count` consecutive events of `store` from index `first`.
    BinaryContentEvents(std::shared_ptr<BinaryContentEventStore> store, std::size_t first, std::size_t count)
        : store_(std::move(store)), first_(first), count_(count) {}
    /// The events of `store` at `order`'s indices, in that order.
    BinaryContentEvents(std::shared_ptr<BinaryContentEventStore> store, std::vector<std::uint32_t> order)
        : store_(std::move(store)), count_(order.size()), order_(std::move(order)), indexed_(true) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    BinaryContentEvent& operator[](std::size_t i) const { return store_->events[Index(i)]; }
    BinaryContentEvent& front() const { return (*this)[0]; }
    BinaryContentEvent& back() const { return (*this)[count_ - 1]; }
    iterator begin() const { return {Base(), indexed_ ? order_.data() : nullptr, 0}; }
    iterator end() const { return {nullptr, nullptr, count_}; }

    /// The index in the store of the i-th event.
    std::size_t Index(std::size_t i) const { return indexed_ ? order_[i] : first_ + i; }
    /// The parameter slots of one of these events.
    BinaryContentEvent::ParameterSlots Parameters(const BinaryContentEvent& event) const {
        return store_->Parameters(event);
    }
    const std::shared_ptr<BinaryContentEventStore>& Store() const { return store_; }

    /// The same event objects in the same order.
    friend bool operator==(const BinaryContentEvents& a, const BinaryContentEvents& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (&a[i] != &b[i]) return false;
        return true;
    }

private:
    BinaryContentEvent* Base() const {
        if (!store_) return nullptr;
        return store_->events.data() + (indexed_ ? 0 : first_);
    }

    std::shared_ptr<BinaryContentEventStore> store_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    std::vector<std::uint32_t> order_;
    bool indexed_ = false;
};

}  // namespace Veltrano
