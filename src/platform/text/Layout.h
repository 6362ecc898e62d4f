// Laying out a label: mark-up, bidi (FriBidi) per paragraph, itemising into runs of one face,
// script and direction, shaping (HarfBuzz), wrapping, alignment, and the glyphs' atlas places.
// Main thread only.
#pragma once

#include "platform/text/LayoutRequest.h"
#include "platform/text/TextLayout.h"

namespace text {

TextLayout Layout(const LayoutRequest& request);

// The same, into an existing layout whose memory is reused: with every glyph already in the
// atlas, laying out a left-to-right label this way allocates nothing (the in-run score label
// changes every frame).
void Layout(const LayoutRequest& request, TextLayout& out);

}  // namespace text
