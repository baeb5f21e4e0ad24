#pragma once
// Message boxes for tests: every message is recorded and answered from a queue.
// A message with no answer queued is answered with its default button and recorded
// as unexpected; tests check unexpected() is empty.

#include "messages.h"

#include <QList>

class ScriptedMessages : public MessagePresenter {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    void answer(QMessageBox::StandardButton b) { m_answers << b; }
    const QList<Message>& shown() const { return m_shown; }
    QStringList texts() const;
    const QList<Message>& unexpected() const { return m_unexpected; }
    void clear() { m_shown.clear(); m_unexpected.clear(); m_answers.clear(); }

    QMessageBox::StandardButton present(QWidget* parent, const Message& m) override;

private:
    QList<QMessageBox::StandardButton> m_answers;
    QList<Message> m_shown;
    QList<Message> m_unexpected;
    MessagePresenter* m_previous;
};
