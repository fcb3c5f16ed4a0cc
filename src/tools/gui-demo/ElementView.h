#pragma once
#include <functional>
#include <utility>

#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UView.h"

// A view that draws one standard element of the window's scheme over its
// whole area: the demo's tree, and the X11 tests' twin of it.
class ElementView : public UView {
public:
  using Painter = std::function<void(UScheme &, UDrawPort &, const URect &)>;
  ElementView(const URect &frameRect, const char *viewName, Painter painter)
      : UView(frameRect, viewName), paint(std::move(painter)) {}
  CmObject *clone() const override { return nullptr; }
  bool draw(const URect &updateRect) override {
    if (UScheme *scheme = getScheme()) {
      UDrawPort port(this);
      URect all;
      getLocalRect(all);
      paint(*scheme, port, all);
    }
    return UView::draw(updateRect);
  }

private:
  Painter paint;
};
