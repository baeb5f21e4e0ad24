#include "scriptedmessages.h"

#include <QTest>

namespace {

// Fails the test that is running; outside one (a box while the test object is made, say)
// there is no test to fail, so the program stops.
void falha(const QString& texto)
{
    const QByteArray t = texto.toUtf8();
    if (QTest::runningTest())
        QTest::qFail(t.constData(), __FILE__, __LINE__);
    else
        qFatal("%s", t.constData());
}

QString descreve(const Message& m)
{
    return QStringLiteral("[%1] %2").arg(m.caption, m.text);
}

} // namespace

ScriptedMessages::ScriptedMessages() : m_previous(Messages::setPresenter(this)) {}

ScriptedMessages::~ScriptedMessages()
{
    // After a failed check the script was cut short: its unused answers say nothing new.
    if (!(QTest::runningTest() && QTest::currentTestFailed()))
        confere();
    Messages::setPresenter(m_previous);
}

void ScriptedMessages::answer(QMessageBox::StandardButton b, int n)
{
    for (int i = 0; i < n; ++i)
        m_answers << b;
}

QStringList ScriptedMessages::texts() const
{
    QStringList t;
    for (const Message& m : m_shown)
        t << m.text;
    return t;
}

void ScriptedMessages::confere()
{
    if (m_answers.isEmpty())
        return;
    QString vistas;
    for (const Message& m : std::as_const(m_shown))
        vistas += QStringLiteral("\n  ") + descreve(m);
    falha(QStringLiteral("%1 resposta(s) preparada(s) sem caixa de mensagem que as usasse; caixas vistas:%2")
              .arg(m_answers.size())
              .arg(vistas.isEmpty() ? QStringLiteral(" nenhuma") : vistas));
    m_answers.clear();
}

QMessageBox::StandardButton ScriptedMessages::present(QWidget*, const Message& m)
{
    m_shown << m;
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    m_unexpected << m;
    falha(QStringLiteral("caixa de mensagem inesperada: ") + descreve(m));
    return m.defaultButton != QMessageBox::NoButton ? m.defaultButton : QMessageBox::Ok;
}
