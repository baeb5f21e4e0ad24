#pragma once
// Every message box of the program goes through here. The Qt implementation shows a
// QMessageBox; tests install a scripted implementation that records and answers.

#include <QMap>
#include <QMessageBox>
#include <QString>

class QWidget;

struct Message {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Captions of buttons that say what they do ("Acrescentar") instead of Qt's own.
    QMap<QMessageBox::StandardButton, QString> rotulos = {};
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual QMessageBox::StandardButton present(QWidget* parent, const Message& m) = 0;
};

namespace Messages {

// Replaces the presenter (nullptr restores the Qt one); returns the previous one.
MessagePresenter* setPresenter(MessagePresenter* p);

QMessageBox::StandardButton show(QWidget* parent, const Message& m);

// Validation: warning icon, OK.
void alerta(QWidget* parent, const QString& text, const QString& caption = QStringLiteral("ALERTA"));
// Confirmation: question icon, Yes/No, No as the default; true on Yes.
bool confirma(QWidget* parent, const QString& text, const QString& caption = QStringLiteral("Confirma"));
// Error of an operation: "Erro", error icon, the operation's sentence, a line break, the database's text.
void erro(QWidget* parent, const QString& sentence, const QString& detail);
// Information: information icon, OK.
void informa(QWidget* parent, const QString& text, const QString& caption = QStringLiteral("Mensagem"));

} // namespace Messages
