// Number and date fields as a user types in them, and the data grid over a real query:
// cells, footers with and without hooks, the shared current row.
#include "acha.h"
#include "campos.h"
#include "datagrid.h"
#include "dateedit.h"
#include "fb.h"
#include "formats.h"
#include "limitetexto.h"
#include "numericedit.h"
#include "scriptedmessages.h"
#include "testdb.h"
#include "totais.h"

#include <QClipboard>
#include <QFormLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

// All functions share one empty TestDb and one connection to it. initTestCase must pass before any
// of them, and gridFooters undoes its rows so the database stays as created.
class TestWidgets : public QObject {
    Q_OBJECT
    TestDb db;
    fb::Database conn;

private slots:
    void initTestCase()
    {
        // Installed before anything is formatted; the expected texts below, such as
        // '12.345.678,91', assume its dot grouping and comma decimals.
        Fmt::installProcessFormats();
        QVERIFY2(db.ok(), qPrintable(db.error()));
        conn.databaseName = db.path();
        conn.connect();
    }

    // The columns are the display format, the characters to discard, the keys typed over a fully
    // selected field, the stored Decimal as plain text (always four decimals) and the text shown
    // after focus leaves. Example: ',0.00' with '12345678,91' stores 12345678.9100 and shows
    // '12.345.678,91'.
    void numericTyping_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("discard");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("money") << ",0.00"
                               << ""
                               << "12345678,91"
                               << "12345678.9100"
                               << "12.345.678,91";
        // '10.5' has one dot and no comma, and that dot is taken as the decimal point (10.5000);
        // in '1.234,56' and '12.345.678' the dots only group.
        QTest::newRow("lone dot is the decimal point") << ",0.00"
                                                       << ""
                                                       << "10.5"
                                                       << "10.5000"
                                                       << "10,50";
        QTest::newRow("dots group thousands") << ",0.00"
                                              << ""
                                              << "1.234,56"
                                              << "1234.5600"
                                              << "1.234,56";
        QTest::newRow("grouped without decimals") << ",0.00"
                                                  << ""
                                                  << "12.345.678"
                                                  << "12345678.0000"
                                                  << "12.345.678,00";
        // Non-digits are refused one by one: of '1a2b' only 1 and 2 are kept, giving 12.
        QTest::newRow("letters refused") << ",0.00"
                                         << ""
                                         << "1a2b"
                                         << "12.0000"
                                         << "12,00";
        // Format '0' has no decimals, so the comma is refused and '7,5' becomes 75.
        QTest::newRow("integer refuses comma") << "0"
                                               << ""
                                               << "7,5"
                                               << "75.0000"
                                               << "75";
        // Dots and commas are discarded, and the slash is refused like the letters above, so
        // '12.345.678/0001' leaves the twelve digits 123456780001.
        QTest::newRow("tax number ignores separators") << "0"
                                                       << ".,"
                                                       << "12.345.678/0001"
                                                       << "123456780001.0000"
                                                       << "123456780001";
        QTest::newRow("negative") << "0.00"
                                  << ""
                                  << "-3,25"
                                  << "-3.2500"
                                  << "-3,25";
    }
    void numericTyping()
    {
        QFETCH(QString, format);
        QFETCH(QString, discard);
        QFETCH(QString, keys);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QWidget w;
        auto* e = new NumericEdit(&w);
        auto* other = new QLineEdit(&w);
        e->setDisplayFormat(format);
        e->setDiscardedChars(discard);
        w.show();
        // The window must be active for the key events and focus changes below to reach the field.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        e->setFocus();
        // Selecting all makes the typed keys replace whatever the field held.
        e->selectAll();
        QTest::keyClicks(e, keys);
        // Moving focus away is what makes the field reformat; both the value and the shown text
        // are read after it.
        other->setFocus();
        QCOMPARE(e->value().toPlainText(), value);
        QCOMPARE(e->text(), shown);
    }

    // A coefficient field keeps every digit typed, whatever it was loaded from; money keeps four.
    void numericTypedOverLoaded_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("loaded");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        // Six decimals, so '0,123456' fits exactly. With money (',0.00'), the typed 100,123456 is
        // stored rounded to four decimals, 100.1235, and shown at two, '100,12'.
        const QString coef = QStringLiteral("0.000000");
        QTest::newRow("coefficient over null") << coef << QVariant() << "0,123456" << 0.123456 << "0,123456";
        QTest::newRow("coefficient over exact zero")
            << coef << QVariant::fromValue(Decimal{}) << "0,123456" << 0.123456 << "0,123456";
        QTest::newRow("coefficient over a double") << coef << QVariant(0.5) << "0,654321" << 0.654321 << "0,654321";
        QTest::newRow("money over null rounds to four")
            << QStringLiteral(",0.00") << QVariant() << "100,123456" << 100.1235 << "100,12";
    }
    void numericTypedOverLoaded()
    {
        QFETCH(QString, format);
        QFETCH(QVariant, loaded);
        QFETCH(QString, keys);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QWidget w;
        auto* e = new NumericEdit(&w);
        auto* other = new QLineEdit(&w);
        e->setDisplayFormat(format);
        // setVariant loads the field from a QVariant, so null, Decimal and double values are each
        // tried before typing replaces them.
        e->setVariant(loaded);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, keys);
        other->setFocus();
        // Read back with doubleValue(): the six typed decimals must survive, where money keeps
        // four.
        QCOMPARE(e->doubleValue(), value);
        QCOMPARE(e->text(), shown);
    }

    // A paste counts at once, before the field is left.
    void numericPaste()
    {
        NumericEdit e;
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.setFocus();
        e.selectAll();
        QApplication::clipboard()->setText(QStringLiteral("2.500,75"));
        // No focus change follows the paste, so value() must already hold 2500.7500; in '2.500,75'
        // the dot groups and the comma is the decimal point.
        e.paste();
        QCOMPARE(e.value().toPlainText(), QStringLiteral("2500.7500"));
    }

    // A value beyond the field's bound is refused with a message, never cut: the field
    // keeps what it held before the keystroke or paste that went too far.
    void numericBounds_data()
    {
        QTest::addColumn<QString>("format");
        // digits is what setMaxDigits gets, the integer digits allowed. So 3 bounds a count at
        // 999, and 6 bounds an area at 999.999,99. 0 leaves the field at what NUMERIC(18,4) holds,
        // 14 integer digits.
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("refused"); // keystrokes refused, each with the message
        const QString none;
        QTest::newRow("count at its bound") << "0" << 3 << "999"
                                            << "999.0000" << none << 0;
        // Each keystroke that would pass the bound is refused on its own: '1234' with 3 digits
        // keeps 123 and shows one box.
        QTest::newRow("count one digit over") << "0" << 3 << "1234"
                                              << "123.0000"
                                              << "Valor acima do limite deste campo: o maior valor aceito é 999." << 1;
        QTest::newRow("area at its bound") << ",0.00" << 6 << "999.999,99"
                                           << "999999.9900" << none << 0;
        // Leading zeros add no digits: '000123456,5' is 123456,5, which has six integer digits and
        // stays within the bound.
        QTest::newRow("area, leading zeros do not count") << ",0.00" << 6 << "000123456,5"
                                                          << "123456.5000" << none << 0;
        // Of twenty nines, six fit, and each of the other fourteen is refused with its own box.
        QTest::newRow("twenty nines in an area")
            << ",0.00" << 6 << QString(20, u'9') << "999999.0000"
            << "Valor acima do limite deste campo: o maior valor aceito é 999.999,99." << 14;
        // The minus sign is no digit: '-1234567' keeps -123456 and refuses the seventh digit.
        QTest::newRow("negative area over")
            << ",0.00" << 6 << "-1234567"
            << "-123456.0000"
            << "Valor acima do limite deste campo: o maior valor aceito é 999.999,99." << 1;
        // With no bound set, the 18 integer digits typed stop at 14; the last four are refused,
        // then ',99' is accepted, giving 12345678901234.9900.
        QTest::newRow("unbounded field: what NUMERIC(18,4) holds")
            << ",0.00" << 0 << "123456789012345678,99"
            << "12345678901234.9900"
            << "Valor acima do limite deste campo: o maior valor aceito é 99.999.999.999.999,99." << 4;
    }
    void numericBounds()
    {
        QFETCH(QString, format);
        QFETCH(int, digits);
        QFETCH(QString, keys);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(int, refused);
        ScriptedMessages msgs;
        // One Ok is scripted per refused keystroke; an unused answer or a box beyond them fails
        // the test, so refused must be exact.
        msgs.answer(QMessageBox::Ok, refused);
        NumericEdit e;
        e.setDisplayFormat(format);
        e.setMaxDigits(digits);
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.setFocus();
        e.selectAll();
        QTest::keyClicks(&e, keys);
        QCOMPARE(e.value().toPlainText(), value);
        if (message.isEmpty()) {
            QVERIFY(msgs.shown().isEmpty());
        } else {
            // QStringList(refused, message) holds refused copies of the message, one box for each
            // refused keystroke.
            QCOMPARE(msgs.texts(), QStringList(refused, message));
            QCOMPARE(msgs.shown().first().text, message);
            QCOMPARE(msgs.shown().first().caption, QStringLiteral("ALERTA"));
            QCOMPARE(msgs.shown().first().icon, QMessageBox::Warning);
        }
    }

    // A pasted value too large is refused whole, with the message.
    void numericPasteTooLarge()
    {
        ScriptedMessages msgs;
        NumericEdit e;
        // Per the message expected below, this bound allows twelve integer digits; the pasted text
        // has eighteen.
        e.setMaxDigits(Digitos::Valor);
        e.setValue(Decimal::fromInt(5));
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.setFocus();
        e.selectAll();
        QApplication::clipboard()->setText(QStringLiteral("123.456.789.012.345.678,99"));
        msgs.answer(QMessageBox::Ok);
        e.paste();
        // Both the stored value and the text stay the ones loaded before the paste.
        QCOMPARE(e.value(), Decimal::fromInt(5));
        QCOMPARE(e.text(), QStringLiteral("5,00"));
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral(
                                   "Valor acima do limite deste campo: o maior valor aceito é 999.999.999.999,99.")});
    }

    // The focused field shows the value as it shows it elsewhere, and that text is edited
    // as it stands: grouping dots an edit leaves out of place still only group.
    void numericFocused_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        // focused is the text once the field has focus, the same as the text shown without focus.
        // A cursor of -1 puts the caret at the end before the keys are sent.
        QTest::newRow("money, passed through") << ",0.00"
                                               << "142.6"
                                               << "142,60" << -1 << ""
                                               << "142.6000"
                                               << "142,60";
        // The backspace deletes the final 0 of '142,60', then 5 makes '142,65', stored as
        // 142.6500.
        QTest::newRow("last digit replaced") << ",0.00"
                                             << "142.6"
                                             << "142,60" << -1 << "\b5"
                                             << "142.6500"
                                             << "142,65";
        // With the caret at position 3 of '1.234,56', just after '1.2', typing 9 gives
        // '1.2934,56'. Its dot now stands out of place but still only groups, so the value is
        // 12934.56, regrouped as '12.934,56' on leaving.
        QTest::newRow("digit inserted among groups") << ",0.00"
                                                     << "1234.56"
                                                     << "1.234,56" << 3 << "9"
                                                     << "12934.5600"
                                                     << "12.934,56";
        QTest::newRow("integer") << "0"
                                 << "7"
                                 << "7" << -1 << "5"
                                 << "75.0000"
                                 << "75";
    }
    void numericFocused()
    {
        QFETCH(QString, format);
        QFETCH(QString, loaded);
        QFETCH(QString, focused);
        QFETCH(int, cursor);
        QFETCH(QString, keys);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QWidget w;
        auto* e = new NumericEdit(&w);
        auto* other = new QLineEdit(&w);
        e->setDisplayFormat(format);
        e->setValue(*Decimal::fromPlainText(loaded));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        e->setFocus();
        QCOMPARE(e->text(), focused);
        e->setCursorPosition(cursor < 0 ? int(e->text().size()) : cursor);
        QTest::keyClicks(e, keys);
        // The value is read before focus leaves, so an edit counts as it is typed; the text is
        // reformatted only after other takes focus.
        QCOMPARE(e->value().toPlainText(), value);
        other->setFocus();
        QCOMPARE(e->text(), shown);
    }

    // A coefficient takes 8 characters ("0,123456"); a stored value longer is shown whole
    // and kept when the field is only passed through.
    void coefficientChars_data()
    {
        QTest::addColumn<QVariant>("loaded");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // The limit is eight characters, not digits: in '0,123456' the comma counts too.
        const QString oito = QStringLiteral("Valor acima do limite deste campo: no máximo 8 caracteres.");
        QTest::newRow("eight characters") << QVariant() << "0,123456" << 0.123456 << "0,123456"
                                          << "";
        // The ninth character, 7, is refused with one box; the value keeps six decimals.
        QTest::newRow("ninth refused") << QVariant() << "0,1234567" << 0.123456 << "0,123456" << oito;
        // A loaded 12.5 shows whole as '12,500000', nine characters; with nothing typed, the value
        // stays 12.5.
        QTest::newRow("stored longer, passed through") << QVariant(12.5) << "" << 12.5 << "12,500000"
                                                       << "";
    }
    void coefficientChars()
    {
        QFETCH(QVariant, loaded);
        QFETCH(QString, keys);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        ScriptedMessages msgs;
        QWidget w;
        auto* form = new QFormLayout(&w);
        Campos campos;
        // Campo::coeficiente gives the eight-character limit checked just below, and the edit is
        // reached through the column name COLUNAG.
        campos.adiciona(form, Campo::coeficiente("editColunaG", "Coeficiente", "COLUNAG"), &w);
        auto* other = new QLineEdit(&w);
        form->addRow(other);
        auto* e = campos.edit<NumericEdit>(QStringLiteral("COLUNAG"));
        QCOMPARE(e->maxChars(), 8);
        campos.define(QStringLiteral("COLUNAG"), loaded);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        e->setFocus();
        e->selectAll();
        // A box is answered only in rows that expect one, so any other box fails the test.
        if (!message.isEmpty())
            msgs.answer(QMessageBox::Ok);
        QTest::keyClicks(e, keys);
        other->setFocus();
        QCOMPARE(campos.valor(QStringLiteral("COLUNAG")).toDouble(), value);
        QCOMPARE(e->text(), shown);
        // value(0) is empty when no box was shown, which matches the rows with no message.
        QCOMPARE(msgs.texts().value(0), message);
    }

    // A text field keeps its most characters without cutting silently: a typed character past
    // them is refused (the counter flashes), a paste keeps what fits and says how much; the
    // counter shows the room left as the limit nears; a stored longer text is shown whole
    // and may not grow.
    void textLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("counter"); // empty: hidden
        QTest::addColumn<bool>("refused");
        const QString none;
        // At 14 of 20 characters the counter stays hidden; at 16 it shows 4, the room left.
        QTest::newRow("room left, no counter") << 20 << ""
                                               << "12345678901234" << none << "12345678901234" << none << none << false;
        QTest::newRow("counter near the limit")
            << 20 << ""
            << "1234567890123456" << none << "1234567890123456" << none << "4" << false;
        // The 31-character text stops at 20, 'Cobertura com terrac'; the counter shows 0 and
        // carries the refusal mark.
        QTest::newRow("typed past the limit")
            << 20 << ""
            << "Cobertura com terraco e piscina" << none << "Cobertura com terrac" << none << "0" << true;
        QTest::newRow("details typed past 65")
            << 65 << "" << QString(73, u'x') << none << QString(65, u'x') << none << "0" << true;
        // 'abc' plus 23 pasted characters: 17 fit into the 20, so 'abc12345678901234567' is kept
        // and one box reports 17 of 23. A paste leaves the refusal mark off.
        QTest::newRow("paste past the limit")
            << 20 << "abc"
            << ""
            << "12345678901234567890xyz"
            << "abc12345678901234567"
            << "Texto acima do limite deste campo (20 caracteres): foram mantidos 17 dos 23 caracteres colados."
            << "0" << false;
        QTest::newRow("paste into a full field")
            << 5 << "abcde"
            << ""
            << "xy"
            << "abcde"
            << "Texto acima do limite deste campo (5 caracteres): foram mantidos 0 dos 2 caracteres colados."
            << "0" << false;
        // Eight stored characters in a five-character field are all shown; the counter reads -3
        // and the typed 'i' is refused.
        QTest::newRow("stored longer shown whole, may not grow") << 5 << "abcdefgh"
                                                                 << "i" << none << "abcdefgh" << none << "-3" << true;
    }
    void textLimit()
    {
        QFETCH(int, size);
        QFETCH(QString, loaded);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        QFETCH(QString, counter);
        QFETCH(bool, refused);
        ScriptedMessages msgs;
        QWidget w;
        auto* form = new QFormLayout(&w);
        Campos campos;
        campos.adiciona(form, Campo::texto("editObs", "Observações", "OBS", size), &w);
        campos.define(QStringLiteral("OBS"), loaded);
        auto* e = campos.edit<QLineEdit>(QStringLiteral("OBS"));
        QCOMPARE(e->text(), loaded);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        e->setFocus();
        // end(false) moves the caret to the end without selecting, so typing and pasting add to
        // the loaded text instead of replacing it.
        e->end(false);
        QTest::keyClicks(e, typed);
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            if (!message.isEmpty())
                msgs.answer(QMessageBox::Ok);
            e->paste();
        }
        QCOMPARE(e->text(), kept);
        // The value the form reads must match the field's text, with nothing cut behind it.
        QCOMPARE(campos.valor(QStringLiteral("OBS")).toString(), kept);
        QCOMPARE(msgs.texts().value(0), message);
        // The counter is a QLabel child of the edit named LimiteTexto::NomeContador; its 'recusa'
        // property is the refusal mark.
        auto* contador = ACHA(QLabel, e, LimiteTexto::NomeContador);
        QCOMPARE(contador->isVisible() ? contador->text() : QString(), counter);
        QCOMPARE(contador->property("recusa").toBool(), refused);
    }

    // Number fields of a form are bounded even when the form names no size.
    void camposBoundByDefault()
    {
        QWidget w;
        auto* form = new QFormLayout(&w);
        Campos campos;
        campos.adiciona(form, Campo::numero("editArea", "Área", "AREA"), &w);
        QCOMPARE(campos.edit<NumericEdit>(QStringLiteral("AREA"))->maxDigits(), Digitos::Area);
    }

    // Groups of one form: labels of one width, so the fields stand in one column, of one width.
    void camposAlinhados()
    {
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        Campos campos;
        const auto numero = [](const char* nome, const char* rotulo, const char* coluna) {
            return Campo::numero(nome, rotulo, coluna);
        };
        // Two groups whose labels differ in length; the long labels of group A sit beside the
        // short one of group B.
        layout->addWidget(campos.grupo(QStringLiteral("A"),
                                       {numero("editColuna2", "Coberta Padrão - COLUNA 2", "COLUNA2"),
                                        numero("editColuna12", "Coberta Padrão - COLUNA 12", "COLUNA12")},
                                       &w));
        layout->addWidget(
            campos.grupo(QStringLiteral("B"), {numero("editQuantidade", "Quantidade", "QUANTIDADE")}, &w));
        campos.alinha();
        // SetFixedSize makes the window take its content's size, so field widths come from the
        // layout alone and not from a window size.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Each field's rectangle is mapped into w, so fields in different groups are compared in
        // one coordinate system.
        const auto geometria = [&](const char* coluna) {
            QWidget* c = campos.widget(QString::fromLatin1(coluna));
            return QRect(c->mapTo(&w, QPoint(0, 0)), c->size());
        };
        for (const char* coluna : {"COLUNA12", "QUANTIDADE"}) {
            QCOMPARE(geometria(coluna).x(), geometria("COLUNA2").x());
            QCOMPARE(geometria(coluna).width(), geometria("COLUNA2").width());
        }
    }

    void dateField()
    {
        QWidget w;
        auto* d = new DateEdit(&w);
        auto* other = new QLineEdit(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(!d->date().isValid());
        d->setFocus();
        // 31/02/2008 is no real date; once focus leaves, the field holds today's date instead.
        d->setText(QStringLiteral("31/02/2008"));
        other->setFocus();
        QCOMPARE(d->date(), QDate::currentDate());
        d->setDate(QDate(2008, 3, 1));
        QCOMPARE(d->text(), QStringLiteral("01/03/2008"));
        d->setDate(QDate());
        QVERIFY(d->isBlank());
    }

    void camposRoundTrip()
    {
        QWidget w;
        auto* form = new QFormLayout(&w);
        Campos campos;
        Campo estado = Campo::texto("editUF", "UF", "UF_OBRA", 2);
        // Size 2 plus uppercase: typing 'spx' keeps 'SP', with the x refused by the limit.
        estado.maiusculas = true;
        campos.adiciona(form, estado, &w);
        campos.adiciona(form, Campo::numero("editArea", "Área", "AREA"), &w);
        campos.adiciona(form, Campo::data("editData", "Data", "DATA"), &w);
        ACHA(QLineEdit, &w, "editUF");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* uf = campos.edit<QLineEdit>(QStringLiteral("UF_OBRA"));
        uf->setFocus();
        QTest::keyClicks(uf, QStringLiteral("spx"));
        // The column is looked up as 'uf_obra' and still found, so names match regardless of case.
        QCOMPARE(campos.valor(QStringLiteral("uf_obra")).toString(), QStringLiteral("SP"));
        // preenche asks the function for each column's value by name; every column but AREA and
        // DATA, here only UF_OBRA, gets 'RJ'.
        campos.preenche([](const QString& c) -> QVariant {
            if (c == u"AREA")
                return QVariant::fromValue(*Decimal::fromPlainText(QStringLiteral("1234.5")));
            if (c == u"DATA")
                return QDateTime(QDate(2008, 3, 1), QTime(0, 0));
            return QStringLiteral("RJ");
        });
        QCOMPARE(campos.edit<NumericEdit>(QStringLiteral("AREA"))->text(), QStringLiteral("1.234,50"));
        QMap<QString, QVariant> params;
        // parametros hands each column's value to the callback: AREA as a Decimal with four
        // decimals, and DATA read back as a date from the loaded QDateTime.
        campos.parametros([&](const QString& n, const QVariant& v) { params[n] = v; });
        QCOMPARE(params.value(QStringLiteral("UF_OBRA")).toString(), QStringLiteral("RJ"));
        QCOMPARE(params.value(QStringLiteral("AREA")).value<Decimal>().toPlainText(), QStringLiteral("1234.5000"));
        QCOMPARE(params.value(QStringLiteral("DATA")).toDate(), QDate(2008, 3, 1));
        // After limpa, a number field reads as the zero Decimal and a date field as a null date.
        campos.limpa();
        QCOMPARE(campos.valor(QStringLiteral("AREA")).value<Decimal>(), Decimal{});
        QVERIFY(campos.valor(QStringLiteral("DATA")).toDate().isNull());
    }

    // Footers: the column added over the loaded rows, or the totals the owner supplies (a
    // table's totals weighted by quantity, read from the database).
    void gridFooters()
    {
        // Everything this function writes goes through one transaction, which is rolled back at
        // its end and leaves the shared database untouched.
        fb::Transaction tr(conn);
        fb::execute(tr, QStringLiteral("insert into OBRAS (CODIGO, OBRA) values ('G', 'Grade')"), {});
        // The work's ID is read back as max(ID) and taken to be the row just inserted.
        const qint64 id = fb::execute(tr, QStringLiteral("select max(ID) from OBRAS"), {}).rows[0][0].toLongLong();
        const char* rows[][3] = {{"Térreo", "100", "3"}, {"Tipo", "50.25", "2"}, {"Cobertura", "10.005", "1"}};
        int item = 0;
        // ITEM counts 1 to 3; the numbers are passed as Decimals parsed from plain text.
        for (const auto& r : rows)
            fb::execute(
                tr,
                QStringLiteral(
                    "insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, QUANTIDADE) values (:id, :item, :c1, :c2, :q)"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("ITEM"), ++item},
                 {QStringLiteral("C1"), QString::fromUtf8(r[0])},
                 {QStringLiteral("C2"), QVariant::fromValue(*Decimal::fromPlainText(QString::fromLatin1(r[1])))},
                 {QStringLiteral("Q"), QVariant::fromValue(*Decimal::fromPlainText(QString::fromLatin1(r[2])))}});
        fb::Query q(tr);
        q.setSql(QStringLiteral("select a.* from QUADRO1 a where ID_OBRA=:ID order by ITEM"));
        q.setParam(QStringLiteral("ID"), id);

        DataGrid grid;
        // Columns are named by prefix plus field, so cells and footers are looked up as
        // 'gridCOLUNA2'.
        GridColumn c1 = GridColumn::texto(QStringLiteral("grid"), QStringLiteral("COLUNA1"), QStringLiteral("UNIDADE"));
        GridColumn c2 = GridColumn::soma(QStringLiteral("grid"), QStringLiteral("COLUNA2"), QStringLiteral("COLUNA 2"),
                                         QStringLiteral(",0.00"), QStringLiteral(",0.00"));
        GridColumn quant = GridColumn::soma(QStringLiteral("grid"), QStringLiteral("QUANTIDADE"),
                                            QStringLiteral("QUANTIDADE"), QStringLiteral("0"), QString());
        grid.setColumns({c1, c2, quant});
        grid.setLinhas(&q);
        grid.setEmptyText(QStringLiteral("Nenhum Registro Selecionado"));
        grid.show();
        // Before the query opens, the footer is empty.
        QCOMPARE(grid.footerText(QStringLiteral("gridCOLUNA2")), QString());
        q.open();
        // From here on the model tester checks every model change, including the later reopen and
        // close.
        QAbstractItemModelTester tester(grid.model());
        QCOMPARE(grid.cellText(1, QStringLiteral("gridCOLUNA2")), QStringLiteral("50,25"));
        QCOMPARE(grid.cellText(2, QStringLiteral("gridCOLUNA2")),
                 QStringLiteral("10,01")); // 10,005 stored at four decimals
        QCOMPARE(grid.footerText(QStringLiteral("gridCOLUNA2")), QStringLiteral("160,26")); // 100 + 50,25 + 10,005
        // Quantities 3 + 2 + 1.
        QCOMPARE(grid.footerText(QStringLiteral("gridQUANTIDADE")), QStringLiteral("6"));
        fb::Query totais(tr);
        // Footers now come from the totals this function returns; its query runs in the same
        // transaction, so it sees the uncommitted rows.
        grid.setTotais([&] { return Totais::le(totais, Quadro::I, id).valores(); });
        QCOMPARE(grid.footerText(QStringLiteral("gridCOLUNA2")), QStringLiteral("410,51")); // 300 + 100,5 + 10,005
        QCOMPARE(grid.footerText(QStringLiteral("gridQUANTIDADE")), QStringLiteral("6"));

        // Current row shared both ways.
        grid.view()->setCurrentIndex(grid.model()->index(2, 0));
        // Setting the view's current index moved the query to row 2; the opposite direction is
        // checked next.
        QCOMPARE(q.currentRow(), 2);
        q.setCurrentRow(1);
        QCOMPARE(grid.view()->currentIndex().row(), 1);

        // The text column widens to its longest text, the room allowing; the others keep
        // their widths. In a narrow grid it keeps its own width.
        const int larguraTexto = grid.view()->columnWidth(0), larguraNumero = grid.view()->columnWidth(3);
        // A long text in the first row's COLUNA1 gives the text column something to widen for; the
        // widths taken just before are kept to compare.
        fb::execute(tr, QStringLiteral("update QUADRO1 set COLUNA1=:t where ID_OBRA=:id and ITEM=1"),
                    {{QStringLiteral("T"), QStringLiteral("Pavimento térreo com lojas e garagem")},
                     {QStringLiteral("ID"), id}});
        grid.resize(1200, 300);
        // The grid is made wide enough first, then the query is reopened to fetch the new text.
        q.open();
        // QTRY because the width may change only after layout events.
        QTRY_VERIFY(grid.view()->columnWidth(0) > larguraTexto);
        // Wide enough to hold the whole text in the view's font.
        QVERIFY(grid.view()->columnWidth(0)
                >= grid.view()->fontMetrics().horizontalAdvance(grid.cellText(0, QStringLiteral("gridCOLUNA1"))));
        QCOMPARE(grid.view()->columnWidth(3), larguraNumero);
        grid.resize(200, 300);
        QTRY_COMPARE(grid.view()->columnWidth(0), larguraTexto);

        // Closing empties rows and footers.
        q.close();
        QCOMPARE(grid.model()->rowCount(), 0);
        QCOMPARE(grid.footerText(QStringLiteral("gridQUANTIDADE")), QString());
        // Undoes the work and its rows so no other function sees them.
        tr.rollback();
    }
};

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
