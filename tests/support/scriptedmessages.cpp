#include "scriptedmessages.h"

ScriptedMessages::ScriptedMessages() : m_previous(Messages::setPresenter(this)) {}

ScriptedMessages::~ScriptedMessages() { Messages::setPresenter(m_previous); }

QStringList ScriptedMessages::texts() const
{
    QStringList t;
    for (const Message& m : m_shown)
        t << m.text;
    return t;
}

QMessageBox::StandardButton ScriptedMessages::present(QWidget*, const Message& m)
{
    m_shown << m;
    if (m_answers.isEmpty()) {
        m_unexpected << m;
        if (m.defaultButton != QMessageBox::NoButton)
            return m.defaultButton;
        return QMessageBox::Ok;
    }
    return m_answers.takeFirst();
}
