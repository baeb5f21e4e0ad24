#pragma once
// Message boxes for tests: every message is recorded and answered from a queue.
// A message with no answer queued fails the test that met it (with its caption and text)
// and is answered with its default button, so the code under test goes on and nothing
// waits for a user; an answer still queued when the object goes (or at confere()) fails
// the test too: the box it was meant for never came.
// Every test program also has one of these installed underneath the tests' own, with no
// answers (tests/support/semcaixas.cpp): no real QMessageBox can open in a test.

#include "messages.h"

#include <QList>

class ScriptedMessages : public MessagePresenter {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // Queues the answer to the next n boxes.
    void answer(QMessageBox::StandardButton b, int n = 1);
    const QList<Message>& shown() const { return m_shown; }
    QStringList texts() const;
    const QList<Message>& unexpected() const { return m_unexpected; }
    void clear()
    {
        m_shown.clear();
        m_unexpected.clear();
        m_answers.clear();
    }
    // Fails the current test when an answer is still queued (and drops it); for an object
    // that outlives a test function, from the test's cleanup().
    void confere();

    QMessageBox::StandardButton present(QWidget* parent, const Message& m) override;

private:
    QList<QMessageBox::StandardButton> m_answers;
    QList<Message> m_shown;
    QList<Message> m_unexpected;
    MessagePresenter* m_previous;
};
