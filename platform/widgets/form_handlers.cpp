/*
 * Looks up a handler named in a layout among the receiver's slots and wraps it in a callable for a
 * control's event. Name and parameters are checked when the handler is bound, not when the event
 * runs. The callable holds a plain pointer, so the receiver must outlive it.
 */
#include "platform/widgets/form_handlers.h"

#include <QByteArray>
#include <QList>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>

#include "platform/widgets/layout_read.h"

namespace {

// The public slot `name` of `receiver`'s own class, with `parameters`.
QMetaMethod HandlerMethod(const QString& where, const QObject* receiver, const QString& name,
                          const QList<QByteArray>& parameters) {
  const QMetaObject* meta = receiver->metaObject();
  const QByteArray wanted = name.toUtf8();
  // Starting at methodOffset() passes over inherited methods, so a layout cannot name a slot of
  // QObject such as deleteLater.
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Public ||
        method.name() != wanted)
      continue;
    // The first public slot of that name decides; later overloads are not tried.
    if (method.parameterTypes() != parameters)
      layout::Fail(where + ": the handler '" + name + "' does not take (" +
                   QString::fromUtf8(parameters.join(", ")) + ")");
    return method;
  }
  layout::Fail(where + ": " + meta->className() + " has no handler '" + name + "'");
}

}  // namespace

TNotifyEvent NotifyHandler(const QString& where, QObject* receiver, const QString& name) {
  const QMetaMethod method = HandlerMethod(where, receiver, name, {"QObject*"});
  return [receiver, method](QObject* sender) {
    method.invoke(receiver, Qt::DirectConnection, QGenericReturnArgument(),
                  Q_ARG(QObject*, sender));
  };
}

TKeyPressEvent KeyPressHandler(const QString& where, QObject* receiver, const QString& name) {
  const QMetaMethod method = HandlerMethod(where, receiver, name, {"QObject*", "char&"});
  return [receiver, method](QObject* sender, char& key) {
    // The call must be direct: `key` refers to the caller's variable, which has to hold the slot's
    // change once invoke returns.
    method.invoke(receiver, Qt::DirectConnection, QGenericReturnArgument(), Q_ARG(QObject*, sender),
                  Q_ARG(char&, key));
  };
}
