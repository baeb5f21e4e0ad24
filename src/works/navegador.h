#pragma once
// A record navigator over a read query: first, prior, next and last. The buttons
// follow the query (disabled where they would not move it, all disabled while the
// query is closed or empty).

#include <QWidget>

class QToolButton;
namespace fb {
class Query;
}

class Navegador : public QWidget {
    Q_OBJECT
public:
    Navegador(fb::Query& query, QWidget* parent);

    QToolButton* nbFirst;
    QToolButton* nbPrior;
    QToolButton* nbNext;
    QToolButton* nbLast;

private:
    void atualiza();
    fb::Query& m_query;
};
