/*
 * Attaches a helper to a line edit that limits what the user types or pastes. textEdited checks
 * each user edit against the previous text, while textChanged takes any text, including one set by
 * the program, as the new baseline. A small label in the field's right margin counts the
 * characters left as the limit nears, and flashes red when a key is refused.
 */
#include "limitetexto.h"

#include "messages.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

void LimiteTexto::aplica(QLineEdit* e, int tamanho)
{
    // The helper is parented to the edit, so it is destroyed with it.
    new LimiteTexto(e, tamanho);
}

LimiteTexto::LimiteTexto(QLineEdit* e, int tamanho)
    : QObject(e), m_edit(e), m_contador(new QLabel(e)), m_tamanho(tamanho), m_anterior(e->text())
{
    if (e->toolTip().isEmpty())
        e->setToolTip(QStringLiteral("Até %1 caracteres.").arg(tamanho));
    m_contador->setObjectName(QString::fromLatin1(NomeContador));
    QFont f = m_contador->font();
    f.setPointSizeF(f.pointSizeF() * 0.8);
    m_contador->setFont(f);
    m_contador->setAlignment(Qt::AlignCenter);
    m_contador->hide();
    connect(e, &QLineEdit::textEdited, this, &LimiteTexto::editado);
    // Texts the program puts there are taken as they are.
    connect(e, &QLineEdit::textChanged, this, [this] {
        m_anterior = m_edit->text();
        atualiza();
    });
    e->installEventFilter(this);
}

bool LimiteTexto::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_edit
        && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut || e->type() == QEvent::Resize
            || e->type() == QEvent::ReadOnlyChange))
        atualiza();
    return QObject::eventFilter(o, e);
}

void LimiteTexto::editado()
{
    const QString antes = m_anterior;
    const QString agora = m_edit->text();
    // The limit is the larger of the field's size and the text before the edit: with limit 10 and
    // a stored text of 12 characters, a result of 12 is kept and one of 13 is cut back.
    const qsizetype limite = std::max(qsizetype(m_tamanho), antes.size());
    if (agora.size() <= limite)
        return;
    // What the edit inserted: the text between what it left of the start and of the end.
    qsizetype inicio = 0;
    const qsizetype menor = std::min(antes.size(), agora.size());
    while (inicio < menor && antes[inicio] == agora[inicio])
        ++inicio;
    qsizetype fim = 0;
    // The end match is capped at the shorter length minus the start match, so the two never
    // overlap: "aa" to "aaa" gives start 2, end 0, inserted "a".
    while (fim < menor - inicio && antes[antes.size() - 1 - fim] == agora[agora.size() - 1 - fim])
        ++fim;
    const QString inserido = agora.mid(inicio, agora.size() - inicio - fim);
    // The room is the limit minus what the rest of the text keeps: with limit 10, 8 kept
    // characters and 5 pasted, 2 fit.
    const qsizetype cabe = std::max(qsizetype(0), limite - (agora.size() - inserido.size()));
    m_edit->setText(agora.left(inicio) + inserido.left(cabe) + agora.right(fim));
    m_edit->setCursorPosition(int(inicio + cabe));
    if (inserido.size() > 1)
        Messages::alerta(
            m_edit,
            QStringLiteral(
                "Texto acima do limite deste campo (%1 caracteres): foram mantidos %2 dos %3 caracteres colados.")
                .arg(m_tamanho)
                .arg(cabe)
                .arg(inserido.size()));
    else
        recusa();
}

void LimiteTexto::recusa()
{
    QApplication::beep();
    m_recusando = true;
    atualiza();
    // After 700 ms the flash ends and the counter returns to its normal look, or hides.
    QTimer::singleShot(700, this, [this] {
        m_recusando = false;
        atualiza();
    });
}

void LimiteTexto::atualiza()
{
    const qsizetype restante = m_tamanho - m_edit->text().size();
    // With limit 40, the counter appears in a focused, editable field from 10 characters left.
    const bool mostra = m_recusando || (m_edit->hasFocus() && !m_edit->isReadOnly() && restante <= m_tamanho / 4);
    m_contador->setVisible(mostra);
    if (!mostra) {
        m_edit->setTextMargins(0, 0, 0, 0);
        return;
    }
    m_contador->setText(QString::number(restante));
    m_contador->setProperty("recusa", m_recusando);
    m_contador->setStyleSheet(m_recusando ? QStringLiteral("color: white; background: #c62828; border-radius: 3px;")
                                          : QStringLiteral("color: gray;"));
    const int largura = m_contador->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 4;
    const int altura = m_edit->height() - 6;
    m_contador->setGeometry(m_edit->width() - largura - 4, 3, largura, std::max(altura, 0));
    // The right margin keeps typed text from running under the counter.
    m_edit->setTextMargins(0, 0, largura + 4, 0);
}
