#pragma once

#include <QJsonValue>
#include <QString>

class QObject;
class QWidget;

// The controls a layout lists, made as children of `client` from
// `controls`, the layout's list at `where` ("Form1.controls"):
//
//   [{"name": "Edit1", "class": "TEdit", "Left": 16, ..., "TabOrder": 2,
//     "OnChange": "Edit1Change"}, ...]
//
// They are made in their tab order ("TabOrder"; those without one last, in
// the layout's order), so that Tab goes through them in that order. A
// TEdit's events are bound to the public slots of `receiver` named for them
// (form_handlers.h), after its other properties are set, so that setting them
// raises none. Throws EReadError when a control has no name or a taken
// one, is of an unknown class, has an unknown property or a value of the
// wrong kind, or names an unknown handler or one of other parameters.
void MakeControls(const QString& where, const QJsonValue& controls, QWidget* client,
                  QObject* receiver);
