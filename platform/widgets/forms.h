#pragma once

#include <QJsonValue>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QWidget>

class QScreen;

#include "platform/runtime/exceptions.h"
#include "platform/widgets/client_scroller.h"

// A top-level window built from a declarative layout (JSON). The layout
// gives the window's properties and its controls, which are made in their
// tab order ("TabOrder"; those without one last, in the layout's order):
//
//   {"name": "Form1", "class": "TForm1", "Left": 192, ..., "Font": {...},
//    "controls": [{"name": "Edit1", "class": "TEdit", "Left": 16, ...,
//                  "OnChange": "Edit1Change"}, ...]}
//
// Positions are of the window's outer frame and of the controls in the
// client area; sizes are outer sizes. The window's client area is its
// layout size less the frame the layout was made with (LayoutFrame in
// native_frame.h), in layout pixels, scaled with the controls on a denser
// screen; the window system's own frame goes around it. A window that would
// not fit on its screen is moved onto it, and made smaller where it is
// larger than the screen. An event is bound to the public slot of
// that name of the window class (form_handlers.h): (QObject*) for OnChange
// and OnExit, (QObject*, char&) for OnKeyPress. The window class then finds
// its controls by name with Control<T>(). The controls scroll when the client
// area is smaller than they need. Screen readers see the window as an
// application's frame.
class TForm : public QWidget {
  Q_OBJECT

 public:
  explicit TForm(QWidget* parent = nullptr);

 protected:
  // The control `name` of class T that the layout made. Throws EReadError
  // when the layout made none of that name and class.
  template <class T>
  [[nodiscard]] T* Control(const char* name) const {
    T* control = findChild<T*>(QString::fromLatin1(name));
    if (!control)
      throw EReadError(objectName().toStdString() + ": the layout has no " +
                       T::staticMetaObject.className() + " named " + name);
    return control;
  }

  // Reads the layout at `path` (a file or a Qt resource) and builds the
  // window from it. Throws EReadError when it is not valid JSON, names an
  // unknown class, property or handler, or a handler has the wrong
  // parameters.
  void ReadLayout(const QString& path);

  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void ReadFormProperty(const QString& key, const QJsonValue& value);
  // The client area at least as large as its controls need, and the outer
  // frame where the layout puts it.
  void FitClient();
  void PlaceFrame();
  // The screen at the layout's place, else the window's.
  [[nodiscard]] QScreen* LayoutScreen() const;
  // Moves and resizes the window, where it is not there yet, to its place
  // on the screen `on` (none: as the layout says) with `frame` (in
  // device-independent pixels) around it.
  void Place(QScreen* on, const QMargins& frame);

  ClientScroller scroller_;
  QWidget* client_;
  // The window's outer frame as the layout gives it.
  QRect outer_;
};
