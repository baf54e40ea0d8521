#pragma once

#include <QString>

#include "platform/widgets/edit.h"

class QObject;

// The handler a layout names for an event, bound to the public slot of that
// name of `receiver`'s own class and called directly through the slot's
// QMetaMethod: (QObject*) for OnChange and OnExit, (QObject*, char&) for
// OnKeyPress. The key goes to the slot by reference (Q_ARG(char&, key)
// passes its address), so the key the slot leaves is the one the control
// goes on with; form_handlers_test's replacedKeyIsInserted fails the day it
// is a copy. `where` is the event's place in the layout ("Edit1.OnChange").
// Throws EReadError
//   "<where>: <class> has no handler '<name>'" when the class has no public
//   slot of that name (a private slot, a Q_INVOKABLE method or a slot of a
//   base class is none), and
//   "<where>: the handler '<name>' does not take (<parameters>)" when its
//   parameters are others.
[[nodiscard]] TNotifyEvent NotifyHandler(const QString& where, QObject* receiver,
                                         const QString& name);
[[nodiscard]] TKeyPressEvent KeyPressHandler(const QString& where, QObject* receiver,
                                             const QString& name);
