// The one non-trivial operation on the value types: inverting a transform.
#include "platform/base/Types.h"

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    if (det == 0.0f) {
        // A node scaled to zero has no inverse; mapping everything to its origin keeps hit tests
        // from ever matching it instead of producing NaNs.
        return {0, 0, 0, 0, 0, 0};
    }
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}
