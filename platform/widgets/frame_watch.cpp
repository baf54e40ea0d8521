/*
 * An event filter on the window compares its frame geometry with its geometry at each move, resize
 * or show, and removes itself at the first difference.
 */
#include "platform/widgets/frame_watch.h"

#include <QEvent>

#include <utility>

namespace {

class FrameWatcher : public QObject {
 public:
  FrameWatcher(QWidget* window, std::function<void()> then)
      : QObject(window), window_(window), then_(std::move(then)) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == window_ &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) &&
        window_->frameGeometry() != window_->geometry()) {
      window_->removeEventFilter(this);
      // Unhooked and emptied before the call, so the moves and resizes that `then` itself causes
      // cannot run it again.
      auto then = std::move(then_);
      deleteLater();
      then();
    }
    return false;
  }

 private:
  QWidget* window_;
  std::function<void()> then_;
};

}  // namespace

void OnceFrameKnown(QWidget* window, std::function<void()> then) {
  new FrameWatcher(window, std::move(then));
}
