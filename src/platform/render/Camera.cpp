// Camera projection.
#include "platform/render/Camera.h"

namespace render {

// `aspect` is width over height; the height of the view is fixed by the camera and the width
// follows from it.
engine::Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Written as a negation so that NaN is caught along with zero and negative values, such as
    // those of an empty window.
    if (!(aspect > 0)) aspect = 1;
    if (projection == Projection::orthographic) {
        // Half extents: size 5 at aspect 2 gives h = 5 and w = 10, a view 20 units wide and 10
        // high.
        float h = orthographicSize, w = orthographicSize * aspect;
        return engine::Mat4::Orthographic(-w, w, -h, h, nearClip, farClip);
    }
    return engine::Mat4::Perspective(fieldOfView, aspect, nearClip, farClip);
}

}  // namespace render
