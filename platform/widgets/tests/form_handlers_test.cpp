// The handlers bound by name on their own, on a plain object with slots:
// each event calls the public slot of its name, a key-press slot's
// replacement is the key an edit box inserts, and a name that is no handler
// of the right parameters is a read error.
#include <QApplication>
#include <QWidget>
#include <QtTest>

#include "platform/runtime/exceptions.h"
#include "platform/widgets/edit.h"
#include "platform/widgets/form_handlers.h"

// The object whose slots are bound; its slots record their calls.
class THandlerOwner : public QObject {
  Q_OBJECT

 public:
  QStringList calls;

  Q_INVOKABLE void InvokableChange(QObject* sender) {
    calls << "InvokableChange " + sender->objectName();
  }

 public slots:
  void NameChange(QObject* sender) { calls << "NameChange " + sender->objectName(); }
  void NameExit(QObject* sender) { calls << "NameExit " + sender->objectName(); }
  // Types the next letter in place of the one typed.
  void NameKeyPress(QObject* sender, char& key) {
    calls << "NameKeyPress " + sender->objectName() + u' ' + QChar::fromLatin1(key);
    ++key;
  }
  // Types a small letter as its capital, any other key as it is.
  void NameCapital(QObject* sender, char& key) {
    calls << "NameCapital " + sender->objectName() + u' ' + QChar::fromLatin1(key);
    if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
  }

 private slots:
  void HiddenChange(QObject* sender) { calls << "HiddenChange " + sender->objectName(); }
};

class FormHandlersTest : public QObject {
  Q_OBJECT

 private slots:
  void notifyCallsTheSlot_data();
  void notifyCallsTheSlot();
  void replacedKeyIsInserted_data();
  void replacedKeyIsInserted();
  void handlerWithoutSuchSlotIsAReadError_data();
  void handlerWithoutSuchSlotIsAReadError();
};

void FormHandlersTest::notifyCallsTheSlot_data() {
  QTest::addColumn<QString>("slot");
  QTest::newRow("a change handler") << "NameChange";
  QTest::newRow("an exit handler") << "NameExit";
}

void FormHandlersTest::notifyCallsTheSlot() {
  QFETCH(QString, slot);
  THandlerOwner owner;
  QObject sender;
  sender.setObjectName("Name");
  const TNotifyEvent handler = NotifyHandler("Name.OnChange", &owner, slot);
  QVERIFY(owner.calls.isEmpty());  // binding calls nothing
  handler(&sender);
  QCOMPARE(owner.calls, QStringList{slot + " Name"});
}

// A key typed into an edit box whose OnKeyPress is the slot: the slot sees
// the typed key, and the box inserts the key the slot leaves.
void FormHandlersTest::replacedKeyIsInserted_data() {
  QTest::addColumn<QString>("slot");
  QTest::addColumn<char>("typed");
  QTest::addColumn<QString>("text");
  QTest::newRow("the next letter") << "NameKeyPress" << 'a' << "b";
  QTest::newRow("a small letter made its capital") << "NameCapital" << 'q' << "Q";
  QTest::newRow("a capital kept") << "NameCapital" << 'Q' << "Q";
  QTest::newRow("a digit kept") << "NameCapital" << '7' << "7";
}

void FormHandlersTest::replacedKeyIsInserted() {
  QFETCH(QString, slot);
  QFETCH(char, typed);
  QFETCH(QString, text);
  THandlerOwner owner;
  QWidget window;
  auto* edit = new TEdit(&window);
  edit->setObjectName("Name");
  edit->OnKeyPress = KeyPressHandler("Name.OnKeyPress", &owner, slot);
  QTest::keyClick(edit, typed);
  QCOMPARE(owner.calls, QStringList{slot + " Name " + QChar::fromLatin1(typed)});
  QCOMPARE(edit->text(), text);
}

void FormHandlersTest::handlerWithoutSuchSlotIsAReadError_data() {
  QTest::addColumn<QString>("event");
  QTest::addColumn<QString>("handler");
  QTest::addColumn<QString>("message");
  QTest::newRow("no method of that name")
      << "OnChange"
      << "NoSuchChange"
      << "Name.OnChange: THandlerOwner has no handler 'NoSuchChange'";
  QTest::newRow("a private slot") << "OnChange"
                                  << "HiddenChange"
                                  << "Name.OnChange: THandlerOwner has no handler 'HiddenChange'";
  QTest::newRow("an invokable method, not a slot")
      << "OnChange"
      << "InvokableChange"
      << "Name.OnChange: THandlerOwner has no handler 'InvokableChange'";
  QTest::newRow("a public slot of a base class")
      << "OnChange"
      << "deleteLater"
      << "Name.OnChange: THandlerOwner has no handler 'deleteLater'";
  QTest::newRow("a slot of other parameters")
      << "OnKeyPress"
      << "NameChange"
      << "Name.OnKeyPress: the handler 'NameChange' does not take (QObject*, char&)";
  QTest::newRow("a key-press slot for a notify event")
      << "OnExit"
      << "NameKeyPress"
      << "Name.OnExit: the handler 'NameKeyPress' does not take (QObject*)";
}

void FormHandlersTest::handlerWithoutSuchSlotIsAReadError() {
  QFETCH(QString, event);
  QFETCH(QString, handler);
  QFETCH(QString, message);
  THandlerOwner owner;
  const QString where = "Name." + event;
  QString thrown;
  try {
    if (event == "OnKeyPress")
      (void)KeyPressHandler(where, &owner, handler);
    else
      (void)NotifyHandler(where, &owner, handler);
  } catch (const EReadError& error) {
    thrown = QString::fromStdString(error.Message());
  }
  QCOMPARE(thrown, message);
}

QTEST_MAIN(FormHandlersTest)
#include "form_handlers_test.moc"
