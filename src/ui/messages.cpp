/*
 * Routes every message through one replaceable presenter. By default a static Qt presenter runs a
 * modal QMessageBox. The helper functions fill a Message with the icon, buttons and default button
 * of each kind of message.
 */
#include "messages.h"

#include <QAbstractButton>

namespace {

class QtPresenter : public MessagePresenter {
public:
    QMessageBox::StandardButton present(QWidget* parent, const Message& m) override
    {
        QMessageBox box(m.icon, m.caption, m.text, m.buttons, parent);
        if (m.defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(m.defaultButton);
        for (auto r = m.rotulos.cbegin(); r != m.rotulos.cend(); ++r)
            if (QAbstractButton* b = box.button(r.key()))
                b->setText(r.value());
        return QMessageBox::StandardButton(box.exec());
    }
};

QtPresenter qtPresenter;
MessagePresenter* current = &qtPresenter;

} // namespace

namespace Messages {

MessagePresenter* setPresenter(MessagePresenter* p)
{
    MessagePresenter* previous = current;
    // A null presenter falls back to the built-in one, so show() always has a presenter to call.
    current = p ? p : &qtPresenter;
    return previous;
}

QMessageBox::StandardButton show(QWidget* parent, const Message& m)
{
    return current->present(parent, m);
}

void alerta(QWidget* parent, const QString& text, const QString& caption)
{
    show(parent, {caption, text, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
}

bool confirma(QWidget* parent, const QString& text, const QString& caption)
{
    // Any answer other than Yes, including No or closing the box, gives false.
    return show(parent, {caption, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No})
           == QMessageBox::Yes;
}

void erro(QWidget* parent, const QString& sentence, const QString& detail)
{
    show(parent,
         {QStringLiteral("Erro"), sentence + u'\n' + detail, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
}

void informa(QWidget* parent, const QString& text, const QString& caption)
{
    show(parent, {caption, text, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
}

} // namespace Messages
