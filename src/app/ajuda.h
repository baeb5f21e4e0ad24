#pragma once
// The guide: HTML pages bundled with the program, one per window and tab, the pages of
// the tables' columns (written from the columns' definitions when asked for), and a
// search over all of them. F1 opens the page of the place where it was pressed.

#include <QDialog>
#include <QList>
#include <QString>
#include <QTextBrowser>

class QLineEdit;
class QPushButton;
class QWidget;

namespace Ajuda {

// The page for F1 pressed on a widget whose nearest help context is contexto: the page of
// the nearest window, tab or dialog the guide has one for, else the context's own page,
// else the index. May carry an anchor ("quadro2.html#acerto").
QString pagina(int contexto, const QWidget* from);
// A page's HTML by its name ("quadro2.html", "colunas-q2.html", "busca.html?q=31");
// empty for a page the guide does not have.
QString texto(const QString& pagina);
// Every page of the guide, by name.
QStringList paginas();

struct Achado {
    QString pagina; // with the anchor of a column
    QString titulo;
    QString trecho;
};
// The columns and the pages that match: a column by its number ("31", "coluna B") or by
// the words of its name; a page by the words of its text (accents and case ignored).
QList<Achado> busca(const QString& termo);

void mostra(int contexto, QWidget* from);

} // namespace Ajuda

// The guide's browser: its links lead to the guide's pages only.
class NavegadorAjuda : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
};

// The guide's window: the page, the search field and the way back to the index.
class TfAjuda : public QDialog {
    Q_OBJECT
public:
    explicit TfAjuda(QWidget* parent = nullptr);
    void abre(const QString& pagina);

    QLineEdit* editBusca;
    QPushButton* btnBusca;
    QPushButton* btnIndice;
    QPushButton* btnVoltar;
    NavegadorAjuda* tbAjuda;

private:
    void btnBuscaClick();
};
