/*
 * Maps the widget under F1 to a help page, builds the page text and shows it in a dialog. mostra
 * asks pagina for a page name and TfAjuda::abre hands it to NavegadorAjuda. Its loadResource calls
 * texto, which returns one of three things: a generated search-results page for busca.html, a
 * generated page for a table's columns, or a file read from the ":/ajuda" resources. An unknown
 * page falls back to the index. busca first searches column definitions, by number or by words,
 * and then the plain text of every page. registraPaginas must run before any resource is read.
 */
#include "ajuda.h"

#include "frmbackuprestore.h"
#include "registro.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

// The pages live in a static library: register them before the first use.
static void registraPaginas()
{
    // The function-local static runs the lambda only on the first call; later calls just read the
    // flag, so the resources are registered once.
    static const bool feito = [] {
        Q_INIT_RESOURCE(ajuda);
        return true;
    }();
    Q_UNUSED(feito);
}

namespace {

const QString Indice = QStringLiteral("indice.html");

// Where each page answers F1. A place with a context number matches only the widget that
// carries that number (several windows have a "btnSair"); a place without one (the tabs and
// dialogs that have no number) matches by its name. A place with no page more specific than
// its window's gets the window's: the main window's buttons open other windows, and F1 there
// (the focus always sits on one) is the main window's page, which leads to theirs.
// The workbench's tabs answer with their registry entries' pages.
struct Topico {
    // Zero means the place matches by object name alone; a positive number also requires the
    // widget's helpContext property to equal it.
    int contexto;
    const char* lugar;
    const char* pagina;
};
// The order matters: for each widget, pagina returns the first entry that matches, and these
// entries are checked before the registry's.
const Topico Janelas[] = {
    {1, "fPrincipal", "principal.html"},
    {4, "btnSair", "principal.html#sair"},
    {10, "sbQDX", "principal.html#status"},
    {0, "fSobre", "principal.html#sobre"},
    {0, "frmConfiguracao", "configuracao.html"},
    {3, "frmBackupRestore", "backup.html"},
    {3, "frmScripts_Execucao", "scripts.html"},
    {2, "fObras", "obras.html"},
    {0, "fObras_Copia", "copia.html"},
    {0, "fObras_Listagens", "listagens.html"},
    {0, "fObras_Conferencia", "conferencia.html"},
    {0, "fPlanilhasAuxiliares", "planilhas.html"},
    {0, "fDataImpressao", "impressao.html"},
    {0, "fAssinatura", "impressao.html#assinatura"},
    {0, "fImportaPlanilha", "bancada.html#importar"},
    {0, "fQuadro1_Manutencao", "quadro1.html#manutencao"},
    {0, "fQuadro2_Manutencao", "quadro2.html#manutencao"},
    {0, "fQuadro2_Acerto", "quadro2.html#acerto"},
    {0, "fQuadro3_Totais", "quadro3.html#totais"},
    {0, "fQuadro4A_Manutencao", "quadro4a.html#subrogadas"},
    {0, "fQuadro4A_Acerto", "quadro4a.html#acerto"},
    {0, "fQuadro4A_Subrogadas", "quadro4a.html#nomes"},
    {0, "fQuadro4B_Manutencao", "quadro4b.html#manutencao"},
    {0, "fQuadro4B1_Manutencao", "quadro4b1.html#manutencao"},
    {0, "fQuadro6_Manutencao", "quadro6.html#manutencao"},
    {0, "fQuadro7_Manutencao", "quadro7.html#manutencao"},
    {0, "fQuadro8_Manutencao", "quadro8.html#manutencao"},
    {0, "fResumoAreas_Manutencao", "resumo.html"},
    {0, "fResumoAreas_Acerto", "resumo.html"},
    {0, "fQuadros", "bancada.html"},
};

struct Lugar {
    int contexto;
    QString lugar;
    QString pagina;
};

// Built once: the fixed entries, then one entry per table from the registry (its help context, its
// tab's name, its help page).
const QList<Lugar>& topicos()
{
    static const QList<Lugar> t = [] {
        QList<Lugar> l;
        for (const Topico& j : Janelas)
            l.append({j.contexto, QString::fromLatin1(j.lugar), QString::fromLatin1(j.pagina)});
        for (Quadro q : TodosQuadros) {
            const InfoQuadro& i = Registro::info(q);
            l.append({i.contextoAjuda, i.pagina, i.paginaAjuda});
        }
        return l;
    }();
    return t;
}

QString html(const QString& titulo, const QString& corpo)
{
    return QStringLiteral("<html><head><meta charset='utf-8'><title>%1</title></head><body><h2>%1</h2>%2"
                          "<p><a href='indice.html'>Índice</a></p></body></html>")
        .arg(titulo.toHtmlEscaped(), corpo);
}

// Generates one section for each column definition of q. Each section's anchor is the column's
// campo, so search links of the form "page#campo" land on it. A column without a number is headed
// by its title alone; a numbered one reads "rotulo - titulo".
QString colunas(Quadro q)
{
    const InfoQuadro& info = Registro::info(q);
    const QString quadro = info.nome;
    QString corpo = QStringLiteral("<p>Cada coluna da grade do %1 com o título que o relatório impresso lhe dá, o que "
                                   "ela guarda e como é calculada ou o que digitar. Na grade, o mesmo texto aparece ao "
                                   "parar o mouse sobre o título da coluna. Veja também a <a href='%2'>página da "
                                   "aba</a>.</p>")
                        .arg(quadro, info.paginaAjuda);
    for (const DefinicaoColuna& d : Registro::colunas()) {
        if (d.quadro != q)
            continue;
        const QString cabeca = d.numero.isEmpty() ? d.titulo : d.rotulo() + QStringLiteral(" - ") + d.titulo;
        corpo += QStringLiteral("<h3><a name='%1'></a>%2</h3><p>%3</p><p><b>%4</b> %5</p>")
                     .arg(d.campo, cabeca.toHtmlEscaped(), d.conteudo.toHtmlEscaped(),
                          d.digitada ? QStringLiteral("Digitada.") : QStringLiteral("Calculada."),
                          d.calculo.toHtmlEscaped());
    }
    return html(QStringLiteral("Colunas do ") + quadro, corpo);
}

// Lower case, without accents: "Área" and "area" are the same word to the search.
QString simples(const QString& s)
{
    // NFD splits "Á" into "A" plus a combining accent, and the accent (a non-spacing mark) is
    // dropped, so "Área" becomes "area".
    QString r;
    for (const QChar c : s.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            r += c.toLower();
    return r;
}

QStringList palavras(const QString& s)
{
    // Any run of non-word characters separates words: "col. B" gives ["col", "b"].
    static const QRegularExpression separador(QStringLiteral("[^\\w]+"));
    return simples(s).split(separador, Qt::SkipEmptyParts);
}

// Every word of the search begins a word of the text.
bool contem(const QStringList& texto, const QStringList& busca)
{
    // The match is by prefix, so "col" finds "coluna". An empty search matches nothing, because of
    // the final check.
    for (const QString& b : busca) {
        bool achou = false;
        for (const QString& t : texto)
            if (t.startsWith(b)) {
                achou = true;
                break;
            }
        if (!achou)
            return false;
    }
    return !busca.isEmpty();
}

// Lets QTextDocument strip the markup, so tags and attributes are never matched as words.
QString textoPuro(const QString& html)
{
    QTextDocument d;
    d.setHtml(html);
    return d.toPlainText();
}

QString tituloDe(const QString& html)
{
    // The lazy group stops at the first closing tag; a page without a title gives an empty string.
    static const QRegularExpression t(QStringLiteral("<title>(.*?)</title>"));
    return t.match(html).captured(1);
}

// Each hit links to its page (with an anchor for columns), followed by its escaped title and
// passage. The search term is escaped by html() when it becomes the title.
QString resultados(const QString& termo)
{
    const QList<Ajuda::Achado> achados = Ajuda::busca(termo);
    QString corpo;
    if (achados.isEmpty())
        corpo = QStringLiteral("<p>Nada encontrado.</p>");
    else {
        corpo = QStringLiteral("<ul>");
        for (const Ajuda::Achado& a : achados)
            corpo += QStringLiteral("<li><a href='%1'>%2</a><br>%3</li>")
                         .arg(a.pagina, a.titulo.toHtmlEscaped(), a.trecho.toHtmlEscaped());
        corpo += QStringLiteral("</ul>");
    }
    return html(QStringLiteral("Pesquisa: ") + termo, corpo);
}

} // namespace

namespace Ajuda {

QString pagina(int contexto, const QWidget* from)
{
    // Climbs from the widget to its parents. Example: a btnSair whose helpContext is 4 gives
    // principal.html#sair; a btnSair with no number skips that entry and its parent window is
    // tried next.
    for (const QWidget* w = from; w; w = w->parentWidget()) {
        const int n = w->property("helpContext").toInt();
        for (const Lugar& t : topicos()) {
            if (w->objectName() != t.lugar || (t.contexto > 0 && t.contexto != n))
                continue;
            // One window serves backup and restore; its Tag tells which.
            if (const auto* b = qobject_cast<const TfrmBackupRestore*>(w); b && b->Tag == 2)
                return QStringLiteral("restaura.html");
            return t.pagina;
        }
    }
    // Falls back to the context number alone; a zero context never matches here, so it ends at the
    // index.
    for (const Lugar& t : topicos())
        if (contexto > 0 && t.contexto == contexto)
            return t.pagina;
    return Indice;
}

QString texto(const QString& pagina)
{
    registraPaginas();
    // Fragments are not handled here: loadResource strips them before calling.
    const QUrl url(pagina);
    const QString nome = url.path();
    if (nome == u"busca.html")
        return resultados(QUrlQuery(url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded));
    // The generated column pages are checked before the resource files, which do not contain them.
    for (Quadro q : Registro::comColunas())
        if (nome == Registro::info(q).paginaColunas)
            return colunas(q);
    // Only files directly under ":/ajuda" are read.
    if (nome.contains(u'/'))
        return QString();
    QFile f(QStringLiteral(":/ajuda/") + nome);
    // An empty result tells loadResource to show the index instead.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QStringList paginas()
{
    registraPaginas();
    // The resource pages sorted by name, followed by the generated column pages, so busca covers
    // both.
    QStringList p = QDir(QStringLiteral(":/ajuda")).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (Quadro q : Registro::comColunas())
        p << Registro::info(q).paginaColunas;
    return p;
}

QList<Achado> busca(const QString& termo)
{
    QList<Achado> r;
    const QStringList busca = palavras(termo);
    if (busca.isEmpty())
        return r;
    // "31", "coluna 31", "col. B": the column of that number in every table.
    static const QRegularExpression numero(
        QStringLiteral("^(?:(?:coluna|col)\\s*\\.?\\s*([0-9a-j]{1,2})|([0-9]{1,2}))$"));
    const QRegularExpressionMatch m = numero.match(simples(termo.trimmed()));
    const QString n = m.hasMatch() ? (m.captured(1) + m.captured(2)) : QString();
    for (const DefinicaoColuna& d : Registro::colunas()) {
        // When the term is a column number, only number matches are listed (e.g. "31" lists column
        // 31 of every table); words are compared only when there is no number.
        const bool peloNumero = !n.isEmpty() && simples(d.numero) == n;
        if (peloNumero || (n.isEmpty() && contem(palavras(d.rotulo() + u' ' + d.titulo), busca)))
            r.append({Registro::info(d.quadro).paginaColunas + u'#' + d.campo,
                      Registro::info(d.quadro).nome + QStringLiteral(" - ")
                          + (d.numero.isEmpty() ? d.titulo : d.rotulo() + QStringLiteral(": ") + d.titulo),
                      d.conteudo});
    }
    // Every page is built and stripped to plain text on each search, including the generated
    // column pages.
    for (const QString& p : paginas()) {
        const QString h = texto(p);
        const QString puro = textoPuro(h);
        if (!contem(palavras(puro), busca))
            continue;
        // The passage around the first word found.
        const QString s = simples(puro);
        // The passage starts up to 60 characters before the first search word: a word found at 200
        // gives characters 140 to 299 with a leading "..."; one found at 30 starts at 0 with no
        // prefix.
        const qsizetype onde = qMax<qsizetype>(0, s.indexOf(busca.first()) - 60);
        QString trecho = puro.mid(onde, 160).simplified();
        if (onde > 0)
            trecho.prepend(QStringLiteral("..."));
        r.append({p, tituloDe(h), trecho + QStringLiteral("...")});
    }
    return r;
}

void mostra(int contexto, QWidget* from)
{
    // The dialog belongs to the top-level window of the widget that asked, and runs modally until
    // it is closed.
    TfAjuda dlg(from ? from->window() : nullptr);
    dlg.abre(pagina(contexto, from));
    dlg.exec();
}

} // namespace Ajuda

QVariant NavegadorAjuda::loadResource(int type, const QUrl& name)
{
    // Images and other non-HTML resources go to the default loader. "quadro2.html#acerto" loads
    // quadro2.html, and the browser then scrolls to the anchor itself.
    if (type != QTextDocument::HtmlResource)
        return QTextBrowser::loadResource(type, name);
    const QString t = Ajuda::texto(name.toString(QUrl::RemoveFragment));
    return t.isEmpty() ? Ajuda::texto(Indice) : t;
}

TfAjuda::TfAjuda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fAjuda"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Ajuda"));
    resize(720, 560);

    btnIndice = new QPushButton(QStringLiteral("Í&ndice"), this);
    btnIndice->setObjectName(QStringLiteral("btnIndice"));
    btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    editBusca = new QLineEdit(this);
    editBusca->setObjectName(QStringLiteral("editBusca"));
    editBusca->setProperty("qdxTrataEnter", true);
    editBusca->setPlaceholderText(QStringLiteral("Pesquisa: número da coluna (31, coluna B) ou palavras"));
    btnBusca = new QPushButton(QStringLiteral("&Pesquisa"), this);
    btnBusca->setObjectName(QStringLiteral("btnBusca"));
    tbAjuda = new NavegadorAjuda(this);
    tbAjuda->setObjectName(QStringLiteral("tbAjuda"));
    // Internal links navigate through loadResource; external links are not passed to the desktop.
    tbAjuda->setOpenLinks(true);
    tbAjuda->setOpenExternalLinks(false);

    auto* barra = new QHBoxLayout;
    barra->addWidget(btnIndice);
    barra->addWidget(btnVoltar);
    barra->addWidget(editBusca, 1);
    barra->addWidget(btnBusca);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(tbAjuda, 1);

    connect(btnIndice, &QPushButton::clicked, this, [this] { abre(QStringLiteral("indice.html")); });
    connect(btnVoltar, &QPushButton::clicked, tbAjuda, &QTextBrowser::backward);
    // Voltar is enabled only while the history has an earlier page, which is why it starts
    // disabled.
    connect(tbAjuda, &QTextBrowser::backwardAvailable, btnVoltar, &QPushButton::setEnabled);
    btnVoltar->setEnabled(false);
    connect(btnBusca, &QPushButton::clicked, this, &TfAjuda::btnBuscaClick);
    // Enter in the search field searches (and does not close the window).
    connect(editBusca, &QLineEdit::returnPressed, this, &TfAjuda::btnBuscaClick);
    // No button becomes the dialog's default on focus, so Enter is left to the search field.
    btnBusca->setAutoDefault(false);
    btnIndice->setAutoDefault(false);
    btnVoltar->setAutoDefault(false);
}

void TfAjuda::abre(const QString& pagina)
{
    tbAjuda->setSource(QUrl(pagina));
}

void TfAjuda::btnBuscaClick()
{
    // A blank term is ignored. Otherwise the term travels as the q query item, which texto reads
    // back fully decoded.
    const QString termo = editBusca->text().trimmed();
    if (termo.isEmpty())
        return;
    QUrl url(QStringLiteral("busca.html"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("q"), termo);
    url.setQuery(q);
    abre(url.toString());
}
