#include "quadros.h"

#include "dataimpressao.h"
#include "imprime.h"
#include "datagrid.h"
#include "messages.h"
#include "quadro1.h"
#include "quadro2.h"
#include "quadro2acerto.h"
#include "quadro3aba.h"
#include "quadro5aba.h"
#include "painel.h"
#include "quadros_sql.h"
#include "tdm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

const QString Quantidade = QStringLiteral("QUANTIDADE");
const QString Area = QStringLiteral(",0.00");
const QString Coef = QStringLiteral(",0.000000");
const QString Coef6 = QStringLiteral("0.000000");
const QString SemMilhar = QStringLiteral("0.00");
const QString Inteiro = QStringLiteral("0");
const QString GuardaEdicao = QStringLiteral("Grave ou Cancele as alterações antes de mudar/sair dos Quadros da NBR.");

QString t(const char* s) { return QString::fromUtf8(s); }

GridColumn coluna(const QString& nome, const QString& campo, const QString& titulo, const QString& formato = QString())
{
    GridColumn c;
    c.name = nome;
    c.field = campo;
    c.heading = titulo;
    c.format = formato;
    return c;
}

GridColumn oculta(const QString& grade, const char* campo)
{
    GridColumn c = coluna(grade + QString::fromLatin1(campo), QString::fromLatin1(campo), QString::fromLatin1(campo));
    c.hidden = true;
    return c;
}

GridColumn texto(const QString& grade, const char* campo, const QString& titulo)
{
    return coluna(grade + QString::fromLatin1(campo), QString::fromLatin1(campo), titulo);
}

GridColumn soma(const QString& grade, const char* campo, const QString& titulo, const QString& formato,
                const QString& formatoRodape)
{
    GridColumn c = coluna(grade + QString::fromLatin1(campo), QString::fromLatin1(campo), titulo, formato);
    c.footer = GridColumn::Sum;
    c.footerFormat = formatoRodape;
    return c;
}

} // namespace

TfQuadros::TfQuadros(TDM& dm, fb::Query& qryObras, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_qryObras(qryObras), m_qryQ(dm.IBTQDX)
{
    setObjectName(QStringLiteral("fQuadros"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Quadros"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(792, 572);
    setWindowState(Qt::WindowMaximized);
    m_qryQ.setObjectName(QStringLiteral("qryQ"));
    m_qryQ.setSql(QStringLiteral("select * from quadro1"));

    pcQuadros = new QTabWidget(this);
    pcQuadros->setObjectName(QStringLiteral("pcQuadros"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcQuadros);
    criaAbas();

    connect(&m_qryQ, &fb::Query::afterScroll, this, &TfQuadros::qryQAfterScroll);
    connect(pcQuadros, &QTabWidget::currentChanged, this, &TfQuadros::pcQuadrosChange);
}

TfQuadros::~TfQuadros()
{
    // The grids let go of qryQ before it goes.
    for (const Aba& a : std::as_const(m_abas))
        if (a.grid)
            a.grid->setQuery(nullptr);
}

qint64 TfQuadros::idObra() const
{
    return m_qryObras.field(QStringLiteral("ID")).toLongLong();
}

int TfQuadros::itemCalculo() const
{
    return m_itensCalculo->checkedId();
}

// ---------------------------------------------------------------- building

QWidget* TfQuadros::criaAba(int indice, const char* nome, const QString& titulo, int ajuda)
{
    auto* ts = new QWidget;
    ts->setObjectName(QString::fromLatin1(nome));
    ts->setFont(QFont(QStringLiteral("Arial"), font().pointSize()));
    if (ajuda)
        ts->setProperty("helpContext", ajuda);
    pcQuadros->insertTab(indice, ts, titulo);
    auto* v = new QVBoxLayout(ts);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_abas.resize(qMax(m_abas.size(), qsizetype(indice + 1)));
    m_abas[indice].ts = ts;
    return ts;
}

QList<QToolButton*> TfQuadros::botoes(PainelBotoes* painel, int indice, const QList<Botao>& lista)
{
    QList<QToolButton*> criados;
    for (const Botao& b : lista) {
        QToolButton* btn = painel->botao(b.nome, QString::fromUtf8(b.texto));
        if (b.comLinhas)
            m_abas[indice].comLinhas << btn;
        if (btn->text() == u"&Imprime")
            ligaImprime(btn, indice);
        criados << btn;
    }
    return criados;
}

void TfQuadros::ligaImprime(QToolButton* btn, int indice)
{
    // A tab whose report is not built yet keeps its button, disabled.
    btn->setEnabled(Tfrm_Imprime::temRelatorio(indice));
    connect(btn, &QToolButton::clicked, this, &TfQuadros::btnImprimeQ1Click);
}

DataGrid* TfQuadros::grade(QWidget* ts, QWidget* painel, const char* nome, const QList<GridColumn>& colunas)
{
    auto* g = new DataGrid(ts);
    g->setObjectName(QString::fromLatin1(nome));
    g->setColumns(colunas);
    // Designations and descriptions run to 30 characters and more: their columns show
    // most of them whole.
    const int largura = g->view()->fontMetrics().averageCharWidth() * 28;
    for (int c = 0; c < colunas.size(); ++c)
        if (colunas[c].format.isEmpty() && colunas[c].footer == GridColumn::NoFooter)
            g->view()->setColumnWidth(c, qMax(g->view()->columnWidth(c), largura));
    if (ts->property("helpContext").isValid())
        g->setProperty("helpContext", ts->property("helpContext"));
    ts->layout()->addWidget(g);
    ts->layout()->addWidget(painel);
    return g;
}

GridColumn TfQuadros::ponderada(const QString& grade, const QString& campo, const QString& titulo, const QString& formato,
                                const QString& formatoRodape, const QString& peso, int indice)
{
    GridColumn c = coluna(grade + campo, campo, titulo, formato);
    c.footer = GridColumn::Sum;
    c.footerFormat = formatoRodape;
    // Every grid shows the one qryQ: the hook weights only while its tab is the active one.
    auto coluna = std::make_shared<int>(-1);
    c.footerHook = [this, indice, peso, coluna](const fb::Query& q, int row, const QVariant& v) -> QVariant {
        if (pcQuadros->currentIndex() != indice || v.isNull())
            return v;
        int& k = *coluna;
        if (k < 0 || k >= q.columnCount() || q.columnName(k).compare(peso, Qt::CaseInsensitive) != 0)
            k = q.columnIndex(peso);
        if (k < 0)
            return v;
        return v.toDouble() * q.value(row, k).toDouble();
    };
    return c;
}

void TfQuadros::criaAbas()
{
    // In page order: each one inserts its tab at its index.
    criaQuadro1();
    criaQuadro2();
    criaQuadro3();
    criaQuadros4();
    criaQuadro5();
    criaQuadros6a8();
    criaResumoAreas();
}

void TfQuadros::criaQuadro1()
{
    // Quadro I: the per-row products tc2..tc18 of the query are the footers.
    tsQuadro1 = criaAba(AbaQ1, "tsQuadro1", QStringLiteral("  Quadro1  "), 0);
    auto* p1 = new PainelBotoes(tsQuadro1, "Panel6");
    const auto b1 = botoes(p1, AbaQ1,
                           {{"btnIncluiQ1", "&Inclui", false},
                            {"btnAlteraQ1", "&Altera", true},
                            {"btnExcluiQ1", "E&xclui", true},
                            {"btnImprimeQ1", "&Imprime", true}});
    btnIncluiQ1 = b1[0], btnAlteraQ1 = b1[1], btnExcluiQ1 = b1[2], btnImprimeQ1 = b1[3];
    btSairQ1 = p1->sair("btSairQ1");
    {
        const QString g = QStringLiteral("gridQ1DBTableView1");
        QList<GridColumn> c{texto(g, "COLUNA1", QStringLiteral("UNIDADE"))};
        for (int n = 2; n <= 18; ++n) {
            GridColumn col = coluna(g + QStringLiteral("COLUNA%1").arg(n), QStringLiteral("COLUNA%1").arg(n),
                                    QStringLiteral("COLUNA %1").arg(n), QStringLiteral(",0.00"));
            col.footer = GridColumn::SumOfField;
            col.footerField = QStringLiteral("TC%1").arg(n);
            col.footerFormat = QStringLiteral(",0.00");
            c << col;
        }
        c << soma(g, "QUANTIDADE", Quantidade, QString(), Inteiro);
        gridQ1 = grade(tsQuadro1, p1, "gridQ1", c);
        gridQ1->setEmptyText(QStringLiteral("Nenhum Registro Selecionado"));
        gridQ1->setFooterBold(true);
        gridQ1->usaEstiloDestaque(true);
    }
    m_abas[AbaQ1].grid = gridQ1;
    m_abas[AbaQ1].foco = gridQ1->view();
    connect(btnIncluiQ1, &QToolButton::clicked, this, &TfQuadros::btnIncluiQ1Click);
    connect(btnAlteraQ1, &QToolButton::clicked, this, &TfQuadros::btnIncluiQ1Click);
    connect(gridQ1, &DataGrid::doubleClicked, this, &TfQuadros::btnIncluiQ1Click);
    connect(btnExcluiQ1, &QToolButton::clicked, this, &TfQuadros::btnExcluiQ1Click);
}

void TfQuadros::criaQuadro2()
{
    // Quadro II: footers weighted by QUANTIDADE in the hooks; COLUNA31 only in modes 0 and 1.
    tsQuadro2 = criaAba(AbaQ2, "tsQuadro2", QStringLiteral("  Quadro 2  "), 5);
    auto* p2 = new PainelBotoes(tsQuadro2, "Panel9");
    // "&Acerto" is not among the row buttons: it follows the calculation mode as well.
    const auto b2 = botoes(p2, AbaQ2,
                           {{"btnIncluiQ2", "&Inclui", false},
                            {"btnAlteraQ2", "&Altera", true},
                            {"btnExcluiQ2", "E&xclui", true},
                            {"btnAcertaQ2", "&Acerto", false},
                            {"btnCalculaQ2", "&Calcula", true}});
    btnIncluiQ2 = b2[0], btnAlteraQ2 = b2[1], btnExcluiQ2 = b2[2], btnAcertaQ2 = b2[3], btnCalculaQ2 = b2[4];
    rgCalculoQ2 = new QGroupBox(p2);
    rgCalculoQ2->setObjectName(QStringLiteral("rgCalculoQ2"));
    {
        m_itensCalculo = new QButtonGroup(rgCalculoQ2);
        auto* v = new QVBoxLayout(rgCalculoQ2);
        v->setContentsMargins(4, 0, 4, 0);
        v->setSpacing(0);
        const QStringList itens{QStringLiteral("Sem Arredondamento"), QStringLiteral("Com Arredondamento (2 Casas)"),
                                QStringLiteral("Normal (Sem Arredondamento)")};
        for (int i = 0; i < itens.size(); ++i) {
            auto* r = new QRadioButton(itens[i], rgCalculoQ2);
            r->setObjectName(QStringLiteral("rgCalculoQ2Item%1").arg(i));
            m_itensCalculo->addButton(r, i);
            v->addWidget(r);
        }
        m_itensCalculo->button(1)->setChecked(true);
        p2->adiciona(rgCalculoQ2);
    }
    btnImprimeQ2 = botoes(p2, AbaQ2, {{"btnImprimeQ2", "&Imprime", true}})[0];
    btnSairQ2 = p2->sair("btnSairQ2");
    {
        const QString g = QStringLiteral("gridQ2");
        QList<GridColumn> c{oculta(g, "ID_OBRA"), oculta(g, "ITEM"), texto(g, "UNIDADE", QStringLiteral("UNIDADE"))};
        for (int n = 20; n <= 38; ++n) {
            const bool coeficiente = n == 31;
            GridColumn col = ponderada(g, QStringLiteral("COLUNA%1").arg(n), QStringLiteral("COLUNA %1").arg(n),
                                       coeficiente ? Coef6 : SemMilhar, coeficiente ? Coef6 : Area, Quantidade, AbaQ2);
            if (coeficiente) {
                // "Normal" adds the coefficients as they are; it follows the selection, not the recorded mode.
                auto pondera = col.footerHook;
                col.footerHook = [this, pondera](const fb::Query& q, int row, const QVariant& v) {
                    return itemCalculo() == 2 ? v : pondera(q, row, v);
                };
            }
            c << col;
        }
        c << soma(g, "QUANTIDADE", Quantidade, Inteiro, Inteiro)
          << oculta(g, "PARTE_AREA_COMUM") << oculta(g, "OBSERVACOES");
        gridQ2 = grade(tsQuadro2, p2, "gridQ2", c);
    }
    m_abas[AbaQ2].grid = gridQ2;
    m_abas[AbaQ2].foco = gridQ2->view();
    connect(btnIncluiQ2, &QToolButton::clicked, this, &TfQuadros::btnIncluiQ2Click);
    connect(btnAlteraQ2, &QToolButton::clicked, this, &TfQuadros::btnIncluiQ2Click);
    connect(gridQ2, &DataGrid::doubleClicked, this, &TfQuadros::btnIncluiQ2Click);
    connect(gridQ2, &DataGrid::clicked, this, &TfQuadros::gridQ2Click);
    connect(btnExcluiQ2, &QToolButton::clicked, this, &TfQuadros::btnExcluiQ2Click);
    connect(btnCalculaQ2, &QToolButton::clicked, this, &TfQuadros::btnCalculaQ2Click);
    connect(btnAcertaQ2, &QToolButton::clicked, this, &TfQuadros::btnAcertaQ2Click);
    connect(m_itensCalculo, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
        if (marcado)
            gridQ2->recomputeFooters();
    });
}

void TfQuadros::criaQuadro3()
{
    tsQuadro3 = criaAba(AbaQ3, "tsQuadro3", QStringLiteral("  Quadro 3  "), 0);
    m_quadro3 = new Quadro3Aba(m_dm, m_qryQ, idObra(), tsQuadro3);
    tsQuadro3->layout()->addWidget(m_quadro3);
    ligaEditavel(AbaQ3, m_quadro3, m_quadro3->btnImprimeQ3);
}

void TfQuadros::ligaEditavel(int indice, AbaEditavel* aba, QToolButton* imprime)
{
    m_abas[indice].preenche = [aba] { aba->carrega(); };
    ligaImprime(imprime, indice);
    connect(aba, &AbaEditavel::recarregar, this, [this, aba] {
        if (recarrega())
            aba->carrega();
    });
}

// The tabs whose dialogs and procedures come later: rows and totals only, their
// buttons disabled until then.
std::pair<QWidget*, DataGrid*> TfQuadros::abaDeLeitura(int indice, const char* ts, const QString& titulo, int ajuda,
                                                       const char* nomePainel, const QList<Botao>& lista,
                                                       const char* nomeSair, const char* nomeGrade,
                                                       const QList<GridColumn>& colunas, bool focoNaGrade)
{
    QWidget* aba = criaAba(indice, ts, titulo, ajuda);
    auto* p = new PainelBotoes(aba, nomePainel);
    for (QToolButton* btn : botoes(p, indice, lista))
        if (btn->text() != u"&Imprime")
            btn->setEnabled(false);
    p->sair(nomeSair);
    DataGrid* g = grade(aba, p, nomeGrade, colunas);
    m_abas[indice].grid = g;
    m_abas[indice].foco = focoNaGrade ? static_cast<QWidget*>(g->view()) : p;
    return {aba, g};
}

void TfQuadros::criaQuadros4()
{
    {
        const QString g = QStringLiteral("gridQ4A");
        const QString c50 = QStringLiteral("COLUNA50"), c51 = QStringLiteral("COLUNA51"), c52 = QStringLiteral("COLUNA52");
        const auto col = [&](int n, const QString& formato, const QString& rodape, const QString& peso) {
            return ponderada(g, QStringLiteral("COLUNA%1").arg(n), QStringLiteral("COLUNA %1").arg(n), formato, rodape, peso,
                             AbaQ4A);
        };
        QList<GridColumn> c{oculta(g, "ID_OBRA"), oculta(g, "ITEM"), texto(g, "UNIDADE", QStringLiteral("UNIDADE")),
                            col(40, Area, Area, c50), col(41, Area, Area, c50), col(42, Coef, Coef6, c50),
                            col(43, Coef, Coef6, c52), col(44, Coef, Coef6, c52), col(45, Area, SemMilhar, c52),
                            col(46, Area, Area, c52), col(47, Area, SemMilhar, c52), col(48, Area, SemMilhar, c51),
                            col(49, Area, SemMilhar, c52),
                            soma(g, "COLUNA50", QStringLiteral("COLUNA 50"), Inteiro, Inteiro),
                            soma(g, "COLUNA51", QStringLiteral("COLUNA 51"), Inteiro, Inteiro),
                            soma(g, "COLUNA52", QStringLiteral("COLUNA 52"), Inteiro, Inteiro),
                            texto(g, "OBSERVACOES", QStringLiteral("OBSERVACOES"))};
        std::tie(tsQuadro4A, gridQ4A) = abaDeLeitura(
            AbaQ4A, "tsQuadro4A", QStringLiteral("  Quadro 4A  "), 6, "pBotoesQ4A",
            {{"btnAlteraQ4A", "&Altera", true},
             {"btnAcertaQ4", "&Acerto", true},
             {"btnSubrogadas", "&Subrogadas", true},
             {"btnCalculaQ4A", "&Calcula", true},
             {"btnImprimeQ4A", "&Imprime", true}},
            "btnSairQ4A", "gridQ4A", c, true);
    }
    const auto quadro4B = [&](int indice, const char* ts, const QString& titulo, int ajuda, const char* nomePainel,
                              const QString& sufixo, const QString& formatoArea, const QStringList& areas,
                              const QString& coeficiente, const QString& formatoCoef) {
        const QString g = QStringLiteral("gridQ4B") + sufixo;
        QList<GridColumn> c{oculta(g, "ID_OBRA"), oculta(g, "ITEM"), texto(g, "UNIDADE", QStringLiteral("UNIDADE (COL. A)"))};
        for (const QString& letra : areas)
            c << ponderada(g, QStringLiteral("COLUNA") + letra, QStringLiteral("COLUNA ") + letra, formatoArea, Area,
                           Quantidade, indice);
        c << ponderada(g, QStringLiteral("COLUNA") + coeficiente, QStringLiteral("COLUNA ") + coeficiente, formatoCoef,
                       Coef6, Quantidade, indice)
          << soma(g, "QUANTIDADE", Quantidade, Inteiro, Inteiro) << texto(g, "OBSERVACOES", t("OBSERVAÇÕES"));
        const QByteArray n = sufixo.toLatin1();
        const QByteArray alt = "btnAlteraQ4B" + n, cal = "btnCalculaQ4B" + n, ref = "btnRefazQ4B" + n,
                         imp = "btnImprimeQ4B" + n, sai = "btnSairQ4B" + n, grd = "gridQ4B" + n;
        return abaDeLeitura(indice, ts, titulo, ajuda, nomePainel,
                            {{alt.constData(), "&Altera", true},
                             {cal.constData(), "&Calcula", true},
                             {ref.constData(), "&Refaz", true},
                             {imp.constData(), "&Imprime", true}},
                            sai.constData(), grd.constData(), c, true);
    };
    std::tie(tsQuadro4B, gridQ4B) = quadro4B(AbaQ4B, "tsQuadro4B", QStringLiteral("  Quadro 4B  "), 7, "pBotoesQ4B",
                                             QString(), Area, {"B", "C", "D", "E", "F"}, QStringLiteral("G"), Coef);
    std::tie(tsQuadro4B1, gridQ4B1) =
        quadro4B(AbaQ4B1, "tsQuadro4B1", QStringLiteral("  Quadro 4B-1  "), 8, "pBotoesQ4B1", QStringLiteral("1"),
                 SemMilhar, {"B", "C", "D", "E", "F", "G", "H", "I"}, QStringLiteral("J"), Coef6);
}

void TfQuadros::criaQuadro5()
{
    tsQuadro5 = criaAba(AbaQ5, "tsQuadro5", QStringLiteral("  Quadro 5  "), 0);
    m_quadro5 = new Quadro5Aba(m_dm, m_qryQ, idObra(), tsQuadro5);
    tsQuadro5->layout()->addWidget(m_quadro5);
    ligaEditavel(AbaQ5, m_quadro5, m_quadro5->btnImprimeQ5);
}

void TfQuadros::criaQuadros6a8()
{
    {
        const QString g = QStringLiteral("gridQ6");
        std::tie(tsQuadro6, gridQ6) = abaDeLeitura(
            AbaQ6, "tsQuadro6", QStringLiteral("  Quadro 6  "), 0, "pBotoesQ6",
            {{"btnIncluiQ6", "&Inclui", false},
             {"btnAlteraQ6", "&Altera", true},
             {"btnExcluiQ6", "E&xclui", true},
             {"btnImprimeQ6", "&Imprime", true}},
            "btnSairQ6", "gridQ6",
            {oculta(g, "ID_OBRA"), oculta(g, "ITEM"), texto(g, "EQUIPAMENTO", QStringLiteral("EQUIPAMENTO")),
             texto(g, "TIPO", QStringLiteral("TIPO (OU MARCA)")), texto(g, "ACABAMENTO", QStringLiteral("ACABAMENTO")),
             texto(g, "DETALHES", QStringLiteral("DETALHES GERAIS"))},
            false);
    }
    const auto dependencias = [&](int indice, const char* ts, const QString& titulo, const char* nomePainel,
                                  const char* n, const char* nomeSair) {
        const QString g = QStringLiteral("gridQ") + QString::fromLatin1(n);
        const QByteArray s(n);
        const QByteArray inc = "btnIncluiQ" + s, alt = "btnAlteraQ" + s, exc = "btnExcluiQ" + s, imp = "btnImprimeQ" + s,
                         grd = "gridQ" + s;
        return abaDeLeitura(indice, ts, titulo, 0, nomePainel,
                            {{inc.constData(), "&Inclui", false},
                             {alt.constData(), "&Altera", true},
                             {exc.constData(), "E&xclui", true},
                             {imp.constData(), "&Imprime", true}},
                            nomeSair, grd.constData(),
                            {oculta(g, "ID_OBRA"), oculta(g, "ITEM"), texto(g, "DEPENDENCIAS", t("DEPENDÊNCIAS")),
                             texto(g, "PISOS", QStringLiteral("PISOS")), texto(g, "PAREDES", QStringLiteral("PAREDES")),
                             texto(g, "TETOS", QStringLiteral("TETOS")), texto(g, "OUTROS", QStringLiteral("OUTROS"))},
                            false);
    };
    std::tie(tsQuadro7, gridQ7) = dependencias(AbaQ7, "tsQuadro7", QStringLiteral("  Quadro 7  "), "pBotoesQ7", "7", "btnSairQ7");
    std::tie(tsQuadro8, gridQ8) = dependencias(AbaQ8, "tsQuadro8", QStringLiteral("  Quadro 8  "), "pBotoesQ8", "8", "btnSair");
}

void TfQuadros::criaResumoAreas()
{
    {
        const QString g = QStringLiteral("dxDBGrid1");
        const auto col = [&](const char* campo, const char* titulo, const QString& formato, const QString& rodape) {
            return ponderada(g, QString::fromLatin1(campo), t(titulo), formato, rodape, Quantidade, AbaResumoAreas);
        };
        std::tie(tsResumoAreas, dxDBGrid1) = abaDeLeitura(
            AbaResumoAreas, "tsResumoAreas", t("Resumo de Áreas"), 0, "pBotoesRA",
            {{"btnAlteraRA", "&Altera", true},
             {"btnAcertoRA", "&Acerto", true},
             {"btnCalculaRA", "&Calcula", true},
             {"btnRefazRA", "&Refaz", true},
             {"btnImprimeRA", "&Imprime", true}},
            "btnSairRA", "dxDBGrid1",
            {oculta(g, "ID_OBRA"), oculta(g, "ITEM"), texto(g, "UNIDADE", QStringLiteral("UNIDADE")),
             col("AREA_PRIVATIVA", "ÁREA PRIVATIVA", Area, Area), col("AREA_COMUM", "ÁREA COMUM", Area, Area),
             col("AREA_TOTAL", "ÁREA TOTAL", Area, Area), col("FRACAO_SOLO", "FRAÇÃO SOLO", Coef, Coef6),
             col("VALOR_FRACAO", "VALOR FRAÇÃO", Area, Area), col("PERCENTUAL_SOLO", "PERCENTUAL SOLO", Coef, Coef),
             soma(g, "QUANTIDADE", Quantidade, Inteiro, SemMilhar)},
            false);
    }
}


// ---------------------------------------------------------------- opening and tabs

void TfQuadros::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TfQuadros::FormShow()
{
    m_tipoCalculo = m_qryObras.field(QStringLiteral("TIPO_CALCULO")).toString();
    const int item = QStringList{QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("N")}.indexOf(m_tipoCalculo);
    if (item >= 0)
        m_itensCalculo->button(item)->setChecked(true);
    mudaAbaPorCodigo(AbaQ1);
    carregaAba(AbaQ1);
    gridQ1->view()->setFocus();
    QApplication::restoreOverrideCursor();
}

void TfQuadros::mudaAbaPorCodigo(int indice)
{
    m_porCodigo = true;
    pcQuadros->setCurrentIndex(indice);
    m_porCodigo = false;
}

void TfQuadros::pcQuadrosChange(int indice)
{
    if (m_porCodigo)
        return;
    // Going back to the edited tab from code does not reload it: what was typed stays.
    if (m_quadro5->emEdicao()) {
        Messages::alerta(this, GuardaEdicao);
        mudaAbaPorCodigo(AbaQ5);
        return;
    }
    if (m_quadro3->emEdicao()) {
        Messages::alerta(this, GuardaEdicao);
        mudaAbaPorCodigo(AbaQ3);
        return;
    }
    carregaAba(indice);
}

void TfQuadros::carregaAba(int indice)
{
    m_qryQ.close();
    for (const Aba& a : std::as_const(m_abas))
        if (a.grid && a.grid->query())
            a.grid->setQuery(nullptr);
    m_qryQ.setSql(QuadrosSql::select(indice));
    m_qryQ.setParam(QStringLiteral("ID"), idObra());
    const Aba& aba = m_abas[indice];
    // Only the active tab's grid follows qryQ: the others would recount their footers on every reload.
    if (aba.grid)
        aba.grid->setQuery(&m_qryQ);
    if (!recarrega())
        return;
    if (aba.preenche)
        aba.preenche();
    if (aba.foco)
        aba.foco->setFocus();
    mostraComLinhas(indice);
    if (indice == AbaQ2)
        btnAcertaQ2->setVisible(m_tipoCalculo != QStringLiteral("6"));
}

bool TfQuadros::recarrega()
{
    try {
        m_qryQ.close();
        m_qryQ.open();
        return true;
    } catch (const fb::Error& e) {
        Messages::show(this, {QStringLiteral("Erro"), e.text(), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
        return false;
    }
}

void TfQuadros::mostraComLinhas(int indice)
{
    const bool temLinhas = !m_qryQ.isEmpty();
    for (QToolButton* b : std::as_const(m_abas[indice].comLinhas))
        b->setVisible(temLinhas);
}

QVariant TfQuadros::itemAtual() const
{
    return m_qryQ.currentRow() < 0 ? QVariant() : m_qryQ.field(QStringLiteral("ITEM"));
}

void TfQuadros::qryQAfterScroll()
{
    const int aba = pcQuadros->currentIndex();
    const auto campo = [this](const char* nome) {
        const QString c = QString::fromLatin1(nome);
        return m_qryQ.currentRow() < 0 || m_qryQ.columnIndex(c) < 0 ? QString() : m_qryQ.field(c).toString();
    };
    QString titulo = QStringLiteral("Dorvalis - QDX 12721 - Quadros - Obra: ")
                     + m_qryObras.field(QStringLiteral("CODIGO")).toString() + QStringLiteral(" - ")
                     + m_qryObras.field(QStringLiteral("OBRA")).toString();
    if (aba == AbaQ1)
        titulo += QStringLiteral(" - PAVIMENTO: ") + campo("COLUNA1");
    else if (aba == AbaQ2 || aba == AbaQ4A || aba == AbaQ4B || aba == AbaQ4B1 || aba == AbaResumoAreas)
        titulo += QStringLiteral(" - UNIDADE: ") + campo("UNIDADE");
    setWindowTitle(titulo);

    if (aba == AbaQ1 || aba == AbaQ2)
        mostraComLinhas(aba);
    if (aba == AbaQ2)
        btnAcertaQ2->setVisible(!m_qryQ.isEmpty());
}

void TfQuadros::gridQ2Click()
{
    btnAcertaQ2->setVisible(m_tipoCalculo != QStringLiteral("6"));
}

// ---------------------------------------------------------------- row dialogs

void TfQuadros::abreLinha(RowDialog& dlg, DataGrid* grid)
{
    m_linhaLembrada = dlg.modo == 1 ? itemAtual().toInt() : 0;
    connect(&dlg, &RowDialog::gravado, this, &TfQuadros::recarrega);
    dlg.exec();
    if (m_linhaLembrada > 0 && itemAtual().toInt() != m_linhaLembrada) {
        grid->setUpdatesEnabled(false);
        m_qryQ.locate(QStringLiteral("ITEM"), m_linhaLembrada);
        grid->setUpdatesEnabled(true);
    }
}

void TfQuadros::btnIncluiQ1Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfQuadro1_Manutencao dlg(m_dm, m_qryQ, idObra(), this);
    dlg.modo = sender() == btnIncluiQ1 ? 0 : 1;
    abreLinha(dlg, gridQ1);
}

void TfQuadros::btnIncluiQ2Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfQuadro2_Manutencao dlg(m_dm, m_qryQ, idObra(), this);
    dlg.modo = sender() == btnIncluiQ2 ? 0 : 1;
    abreLinha(dlg, gridQ2);
}

void TfQuadros::btnAcertaQ2Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfQuadro2_Acerto dlg(m_dm, m_qryQ, idObra(), this);
    abreLinha(dlg, gridQ2);
}

// ---------------------------------------------------------------- deletes and calculation

void TfQuadros::excluiLinha(const QString& pergunta, const QString& sentencaErro, const QStringList& tabelas, DataGrid* grid)
{
    if (Messages::confirma(this, pergunta)) {
        const QVariant item = itemAtual();
        m_dm.escreve(this, sentencaErro, [&](fb::Command& c) {
            for (const QString& tabela : tabelas) {
                c.setSql(QStringLiteral("delete from %1 where ID_OBRA=:id and ITEM=:item").arg(tabela));
                c.setParam(QStringLiteral("id"), idObra());
                c.setParam(QStringLiteral("item"), item);
                c.execQuery();
            }
        });
    }
    // Whatever the answer or the outcome: the grid is read again, from its first row.
    recarrega();
    grid->view()->setFocus();
}

void TfQuadros::btnExcluiQ1Click()
{
    excluiLinha(QStringLiteral("Confirma Exclusão do Pavimento ") + m_qryQ.field(QStringLiteral("COLUNA1")).toString() + u'?',
                QStringLiteral("Erro ao Excluir Pavimento."), {QStringLiteral("QUADRO1")}, gridQ1);
}

void TfQuadros::btnExcluiQ2Click()
{
    // The unit's rows in IV-A, IV-B, IV-B-1 and the area summary go with it, or nothing goes.
    excluiLinha(QStringLiteral("Confirma Exclusão da Unidade ") + m_qryQ.field(QStringLiteral("UNIDADE")).toString() + u'?',
                QStringLiteral("Erro ao Excluir Unidade."),
                {QStringLiteral("RESUMOAREA"), QStringLiteral("QUADRO4B1"), QStringLiteral("QUADRO4B"),
                 QStringLiteral("QUADRO4A"), QStringLiteral("QUADRO2")},
                gridQ2);
}

void TfQuadros::btnCalculaQ2Click()
{
    const auto resposta = Messages::show(
        this, {QStringLiteral("ALERTA"),
               QStringLiteral("ATENÇÃO!\nTodos as alteracões feitas manualmente\nserão perdidas.\nCONTINUA?"),
               QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes});
    if (resposta != QMessageBox::Yes)
        return;
    TfQuadro2_Manutencao::Coluna31(m_dm, this, idObra(), itemCalculo(), m_tipoCalculo);
    recarrega();
    btnAcertaQ2->setVisible(m_tipoCalculo != QStringLiteral("6"));
}

// ---------------------------------------------------------------- printing

// The report follows the active tab, whichever button was pressed.
void TfQuadros::btnImprimeQ1Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfDataImpressao dlg(m_dm, ReportSource{pcQuadros->currentIndex(), ReportSource::obraDe(m_qryObras), m_qryQ}, this);
    dlg.exec();
}

// ---------------------------------------------------------------- closing

bool TfQuadros::FormCloseQuery()
{
    if (m_quadro5->emEdicao() || m_quadro3->emEdicao()) {
        Messages::alerta(this, GuardaEdicao);
        return false;
    }
    return true;
}

void TfQuadros::reject()
{
    if (FormCloseQuery())
        QDialog::reject();
}

void TfQuadros::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TfQuadros::FormClose()
{
    m_dm.qryCalcNormal.close();
    m_qryQ.close();
}
