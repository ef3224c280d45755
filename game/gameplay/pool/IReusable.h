#pragma once
// IReusable: a pooled copy that can be put back into the state it was made in. A reset pool calls
// ResetProperties each time it hands the copy out, so a recycled platform behaves like a new one.

namespace rr {

class IReusable {
public:
    virtual ~IReusable() = default;
    virtual void ResetProperties() = 0;
};

}  // namespace rr
