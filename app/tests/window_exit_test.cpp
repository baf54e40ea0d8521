// Leaving the number field: each verdict's message box, the reset, and where the focus ends.
#include "app/tests/window_fixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "app/entry_modes.h"

// Where the focus is once the field has been left.
enum class FocusAfter {
  kGoesOn,  // in the control moved to (Edit2)
  kBack,    // in Edit1 again
};
// Lets the type be a column of a test table, for addColumn and QFETCH.
Q_DECLARE_METATYPE(FocusAfter)
Q_DECLARE_METATYPE(const EntryMode*)

class WindowExitTest : public WindowFixture {
  Q_OBJECT

 private slots:
  void exitOutcomes_data();
  void exitOutcomes();
  void resetEndState();
  void noExitForContextMenuOrClose();
  void controlMovedToGetsNoEnterWhenTheFocusIsTakenBack_data();
  void controlMovedToGetsNoEnterWhenTheFocusIsTakenBack();
};

// Qt Test calls this before exitOutcomes and then runs that test once for each row. A row gives
// the kind, the text in the field and the mode, and then what leaving the field must bring: the
// box, if any, the text left and the place of the focus.
void WindowExitTest::exitOutcomes_data() {
  QTest::addColumn<PersonKind>("kind");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");  // empty: no box
  QTest::addColumn<int>("icon");
  QTest::addColumn<QString>("description");  // the box's kind, as a screen reader reads it
  QTest::addColumn<QString>("textAfter");
  QTest::addColumn<FocusAfter>("focusAfter");
  QTest::addColumn<const EntryMode*>("mode");
  const int none = QMessageBox::NoIcon;
  const int stop = QMessageBox::Critical;
  const QString message = QStringLiteral("Mensagem do programa");
  const QString error = QStringLiteral("Erro do programa");
  const FocusAfter goes_on = FocusAfter::kGoesOn;
  const FocusAfter back = FocusAfter::kBack;
  const EntryMode* numeric = &kNumericMode;
  const EntryMode* alphanumeric = &kAlphanumericCnpjMode;
  // An empty field may be left without a word even while no kind is selected; compare the "no
  // kind" row, where there is text.
  QTest::newRow("empty") << kNoKind << ""
                         << "" << none << ""
                         << "" << goes_on << numeric;
  // The first nine digits, weighted 10 down to 2, sum to 210, which leaves 1 modulo 11 and gives
  // the digit 0; the ten digits, weighted 11 down to 2, sum to 255, which leaves 2 and gives 9.
  QTest::newRow("valid cpf") << kFisica << "123.456.789-09"
                             << "" << none << ""
                             << "123.456.789-09" << goes_on << numeric;
  QTest::newRow("valid cnpj") << kJuridica << "11.222.333/0001-81"
                              << "" << none << ""
                              << "11.222.333/0001-81" << goes_on << numeric;
  // A wrong check digit is reported, but the text stays and the focus goes on. The message quotes
  // the number without its mask and ends in a space, which the comparison includes.
  QTest::newRow("wrong cpf digits")
      << kFisica << "123.456.789-00" << QString::fromUtf8("O CPF Nº 12345678900, não é válido ")
      << none << message << "123.456.789-00" << goes_on << numeric;
  QTest::newRow("wrong cnpj digits")
      << kJuridica << "11.222.333/0001-80"
      << QString::fromUtf8("O CNPJ Nº 11222333000180, não é válido ") << none << message
      << "11.222.333/0001-80" << goes_on << numeric;
  // The general message is the one that goes with a reset: the field is emptied and the focus
  // comes back. Without a kind, any text here ends that way, whatever its digits.
  QTest::newRow("no kind") << kNoKind << "52091384615" << kGeneral << none << message << "" << back
                           << numeric;
  QTest::newRow("short cpf") << kFisica << "123.456.789-0" << kGeneral << none << message << ""
                             << back << numeric;
  // A number that would pass as a CNPJ is still refused under the other kind, since its 18
  // characters do not fit the 14 of a masked CPF.
  QTest::newRow("cnpj with cpf kind")
      << kFisica << "11.222.333/0001-81" << kGeneral << none << message << "" << back << numeric;
  // The text has the 14 characters of a masked CPF, but its seventh is a point where the mask has
  // a digit. That gives the error box, with the stop icon, and neither a reset nor a return of the
  // focus.
  QTest::newRow("conversion error") << kFisica << "123.56..789-09"
                                    << "'.' is not a valid integer value." << stop << error
                                    << "123.56..789-09" << goes_on << numeric;
  QTest::newRow("conversion error, letter") << kFisica << "12a.456.789-09"
                                            << "'a' is not a valid integer value." << stop << error
                                            << "12a.456.789-09" << goes_on << numeric;
  // With the alphanumeric CNPJ: the same numeric verdicts, and the
  // registry's numbers.
  QTest::newRow("valid cnpj, alphanumeric window")
      << kJuridica << "11.222.333/0001-81"
      << "" << none << ""
      << "11.222.333/0001-81" << goes_on << alphanumeric;
  QTest::newRow("valid cpf, alphanumeric window") << kFisica << "123.456.789-09"
                                                  << "" << none << ""
                                                  << "123.456.789-09" << goes_on << alphanumeric;
  // Each letter counts as its ASCII code less 48, so A is 17 and E is 21. The first twelve
  // characters give the weighted sum 459, which leaves 8 modulo 11 and the digit 3; with that
  // digit the second sum is 424, which leaves 6 and the digit 5.
  QTest::newRow("registry's example") << kJuridica << "12.ABC.345/01DE-35"
                                      << "" << none << ""
                                      << "12.ABC.345/01DE-35" << goes_on << alphanumeric;
  QTest::newRow("wrong alphanumeric digits")
      << kJuridica << "12.ABC.345/01DE-36"
      << QString::fromUtf8("O CNPJ Nº 12ABC34501DE36, não é válido ") << none << message
      << "12.ABC.345/01DE-36" << goes_on << alphanumeric;
  QTest::newRow("short alphanumeric cnpj") << kJuridica << "12.ABC.345/01DE-3" << kGeneral << none
                                           << message << "" << back << alphanumeric;
  // The mode widens the CNPJ alone: under FISICA a letter is still a conversion error.
  QTest::newRow("letters in a cpf, alphanumeric window")
      << kFisica << "123.ABC.789-09"
      << "'A' is not a valid integer value." << stop << error << "123.ABC.789-09" << goes_on
      << alphanumeric;
  // The exit check does not turn small letters into capitals; it names the letter as it stands in
  // the field.
  QTest::newRow("small letter in a cnpj, alphanumeric window")
      << kJuridica << "12.aBC.345/01DE-35"
      << "'a' is not a valid integer value." << stop << error << "12.aBC.345/01DE-35" << goes_on
      << alphanumeric;
  // The same text as in the "registry's example" row, so the mode alone makes the difference.
  QTest::newRow("letters in a numeric window")
      << kJuridica << "12.ABC.345/01DE-35"
      << "'A' is not a valid integer value." << stop << error << "12.ABC.345/01DE-35" << goes_on
      << numeric;
}

void WindowExitTest::exitOutcomes() {
  QFETCH(PersonKind, kind);
  QFETCH(QString, text);
  QFETCH(QString, message);
  QFETCH(int, icon);
  QFETCH(QString, description);
  QFETCH(QString, textAfter);
  QFETCH(FocusAfter, focusAfter);
  QFETCH(const EntryMode*, mode);

  Form1->SetMode(*mode);
  // The field must hold the focus first, or the click on Edit2 would not leave it.
  Focus(Form1->Edit1);
  Prepare(kind, text);
  // Made before the click, because Edit1Exit opens its box while the click is being handled and
  // something must be there to close it.
  BoxCloser closer;
  QTest::mouseClick(Form1->Edit2, Qt::LeftButton);

  // Checked at once, without waiting: the exit event has run by the time the click returns.
  QCOMPARE(exits_, 1);
  if (message.isEmpty()) {
    QCOMPARE(closer.seen.size(), 0);
  } else {
    QCOMPARE(closer.seen.size(), 1);
    const SeenBox& box = closer.seen[0];
    QCOMPARE(box.text, message);
    QCOMPARE(box.caption, Application->Title());
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(box.description, description);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(box.ok_is_default);
    QVERIFY(box.ok_is_escape);
    if (icon == QMessageBox::NoIcon) QVERIFY(!box.ok_has_icon);
    QCOMPARE(box.centre, QGuiApplication::primaryScreen()->availableGeometry().center());
  }
  QCOMPARE(Form1->Edit1->text(), textAfter);
  // Waits for the focus to settle, since it may move again after the click has returned.
  QTRY_COMPARE(QApplication::focusWidget(), focusAfter == FocusAfter::kBack
                                                ? static_cast<QWidget*>(Form1->Edit1)
                                                : static_cast<QWidget*>(Form1->Edit2));
  QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Form1));
  // Counted again once the focus is at rest: taking it back must not set off a second exit.
  QCOMPARE(exits_, 1);
}

void WindowExitTest::resetEndState() {
  Focus(Form1->Edit1);
  // One digit short of a CPF, so leaving the field brings the general message and the reset.
  Prepare(kFisica, "123.456.789-0");
  BoxCloser closer;
  QTest::keyClick(Form1->Edit1, Qt::Key_Tab);
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Edit1));
  QCOMPARE(closer.seen.size(), 1);
  QCOMPARE(exits_, 1);
  // The reset gives a single change event, which already finds the field empty.
  QCOMPARE(changes_, QStringList{""});
  QCOMPARE(Form1->Edit1->text(), QString());
  // Typing goes on in the field.
  QTest::keyClicks(QApplication::focusWidget(), "1234");
  QCOMPARE(Form1->Edit1->text(), QString("123.4"));
}

void WindowExitTest::noExitForContextMenuOrClose() {
  Focus(Form1->Edit1);
  // Too short for a CPF: had either step below caused an exit event, the general message would
  // have appeared as well.
  Prepare(kFisica, "123");
  // Set before the event is sent, so that an open menu gets closed even if sendEvent does not
  // return until then.
  QTimer::singleShot(50, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                          Form1->Edit1->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(Form1->Edit1, &event);
  QCOMPARE(exits_, 0);

  // Stands ready so that an unwanted box would be closed and counted instead of holding up the
  // test.
  BoxCloser closer;
  Form1->close();
  QCOMPARE(exits_, 0);
  QCOMPARE(closer.seen.size(), 0);
}

// Edit2 selects its text when Tab or Shift+Tab brings the focus to it, but
// only after Edit1's exit event, and not at all when that event takes the
// focus back. Tab reaches Edit2 from Edit1 only while no kind is selected.
void WindowExitTest::controlMovedToGetsNoEnterWhenTheFocusIsTakenBack_data() {
  QTest::addColumn<PersonKind>("kind");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("key");
  QTest::addColumn<FocusAfter>("focusAfter");
  const int shift_tab = Qt::Key_Backtab;
  const int tab = Qt::Key_Tab;
  // Here the kind is selected, so the way from Edit1 to Edit2 is Shift+Tab; the last row selects
  // none and can use Tab.
  QTest::newRow("general message: the focus comes back")
      << kFisica << "1234" << shift_tab << FocusAfter::kBack;
  QTest::newRow("check-digit message: the focus goes on")
      << kFisica << "123.456.789-00" << shift_tab << FocusAfter::kGoesOn;
  QTest::newRow("no message") << kFisica << "123.456.789-09" << shift_tab << FocusAfter::kGoesOn;
  QTest::newRow("Tab, general message: the focus comes back")
      << kNoKind << "1234" << tab << FocusAfter::kBack;
}

void WindowExitTest::controlMovedToGetsNoEnterWhenTheFocusIsTakenBack() {
  QFETCH(PersonKind, kind);
  QFETCH(QString, text);
  QFETCH(int, key);
  QFETCH(FocusAfter, focusAfter);
  const bool back = focusAfter == FocusAfter::kBack;
  // Edit2 needs some text, since an empty field would show no selection whether or not it had been
  // entered.
  Form1->Edit2->setText("abc");
  Focus(Form1->Edit1);
  Prepare(kind, text);
  BoxCloser closer;
  // A value that no selection can have here: if a box was seen but before_close never ran, the
  // comparison below fails.
  QString selected_while_open = "not seen";
  TEdit* edit2 = Form1->Edit2;
  // Looks at Edit2 while the box is still open, the one moment that shows whether its selection
  // came before the end of Edit1's exit event.
  closer.before_close = [&selected_while_open, edit2] {
    selected_while_open = edit2->selectedText();
  };
  // Shift+Tab is sent as Key_Backtab with the Shift modifier, Tab as a plain key.
  QTest::keyClick(Form1->Edit1, static_cast<Qt::Key>(key),
                  key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
  QTRY_COMPARE(QApplication::focusWidget(),
               back ? static_cast<QWidget*>(Form1->Edit1) : static_cast<QWidget*>(Form1->Edit2));
  // The "no message" row opens no box, so there is nothing to look at for it.
  if (!closer.seen.isEmpty()) QCOMPARE(selected_while_open, QString());
  // For the wrong check digits both halves count: nothing is selected while the box is open, and
  // "abc" is selected once the focus has gone on. When the focus comes back, Edit2 must stay
  // unselected to the end.
  QCOMPARE(Form1->Edit2->selectedText(), back ? QString() : QString("abc"));
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
int main(int argc, char** argv) { return RunWindowTest<WindowExitTest>(argc, argv); }

#include "window_exit_test.moc"
