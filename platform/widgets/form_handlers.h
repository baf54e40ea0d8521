#pragma once

#include <QString>

#include "platform/widgets/edit.h"

class QObject;

// The handler a layout names for an event, bound to the public slot of that
// name of `receiver`'s class, called through the slot's QMetaMethod:
// (QObject*) for OnChange and OnExit, (QObject*, char&) for OnKeyPress. The
// key goes to the slot by reference, so the key the slot leaves is the one
// the control goes on with. `where` is the event's place in the layout
// ("Edit1.OnChange"). Throws EReadError
//   "<where>: <class> has no handler '<name>'" when the class has no public
//   slot of that name (a private slot or a Q_INVOKABLE method is none), and
//   "<where>: the handler '<name>' does not take (<parameters>)" when its
//   parameters are others.
[[nodiscard]] TNotifyEvent NotifyHandler(const QString& where, QObject* receiver, const QString& name);
[[nodiscard]] TKeyPressEvent KeyPressHandler(const QString& where, QObject* receiver, const QString& name);
