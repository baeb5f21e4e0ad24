/*
 * Builds the four buttons of a record navigator and keeps their enabled state in step with a
 * query. Each button carries a small function that computes the target row from the query. A click
 * moves the query only while it is open and has rows. The query's open, close and scroll signals
 * call atualiza, so the buttons also follow moves made elsewhere.
 */
#include "navegador.h"

#include "fb.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

Navegador::Navegador(fb::Query& query, QWidget* parent) : QWidget(parent), m_query(query)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // mover receives the query and returns the row to move to. The button is parented to this
    // widget, which owns it.
    auto botao = [&](const char* nome, QStyle::StandardPixmap figura, const QString& dica, auto mover) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIcon(style()->standardIcon(figura));
        b->setToolTip(dica);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, mover] {
            if (m_query.isOpen() && !m_query.isEmpty())
                m_query.setCurrentRow(mover(m_query));
        });
        return b;
    };
    nbFirst = botao("nbFirst", QStyle::SP_MediaSkipBackward, tr("Primeira"), [](fb::Query&) { return 0; });
    nbPrior = botao("nbPrior", QStyle::SP_MediaSeekBackward, tr("Anterior"),
                    [](fb::Query& q) { return q.currentRow() - 1; });
    nbNext = botao("nbNext", QStyle::SP_MediaSeekForward, tr("Próxima"),
                   [](fb::Query& q) { return q.currentRow() + 1; });
    nbLast = botao("nbLast", QStyle::SP_MediaSkipForward, tr("Última"), [](fb::Query& q) { return q.rowCount() - 1; });

    connect(&m_query, &fb::Query::afterOpen, this, &Navegador::atualiza);
    connect(&m_query, &fb::Query::afterClose, this, &Navegador::atualiza);
    connect(&m_query, &fb::Query::afterScroll, this, &Navegador::atualiza);
    atualiza();
}

void Navegador::atualiza()
{
    // Example: with 5 rows at row 4, Next and Last are disabled because 4 < 4 fails, while First
    // and Prior stay enabled.
    const bool linhas = m_query.isOpen() && !m_query.isEmpty();
    const int atual = m_query.currentRow();
    nbFirst->setEnabled(linhas && atual > 0);
    nbPrior->setEnabled(linhas && atual > 0);
    nbNext->setEnabled(linhas && atual < m_query.rowCount() - 1);
    nbLast->setEnabled(linhas && atual < m_query.rowCount() - 1);
}
