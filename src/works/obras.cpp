/*
 * Implements the works dialog, made of a button strip, a form of fields bound to OBRAS columns, a
 * grid of listed works and a search bar with a navigator. A search rebuilds the SQL of the data
 * module's query and opens it. The query's open, close and scroll signals then show or hide the
 * buttons that need a current work and fill the fields from the current row. Inclui and Altera
 * enter an editing state in which only Grava and Cancela show. Grava checks the fields, writes one
 * insert or update through the data module, then searches again for the saved work, while
 * saiEdicao returns to browsing. The other buttons open dialogs over the same query, and those
 * that may change the work reopen the list and locate it by ID.
 */
#include "obras.h"

#include "botoes.h"
#include "cursorespera.h"
#include "datagrid.h"
#include "dataimpressao.h"
#include "dateedit.h"
#include "dossie.h"
#include "importaplanilha.h"
#include "instrucoes.h"
#include "limitetexto.h"
#include "messages.h"
#include "navegador.h"
#include "numericedit.h"
#include "obras_conferencia.h"
#include "obras_copia.h"
#include "obras_listagens.h"
#include "pastadaobra.h"
#include "planilhasauxiliares.h"
#include "quadros.h"
#include "tdm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// OBRAS columns written by the include and the alter, in the statements' order.
const QStringList ColunasGravadas = {
    QStringLiteral("CODIGO"),
    QStringLiteral("OBRA"),
    QStringLiteral("ENDERECO_OBRA"),
    QStringLiteral("BAIRRO_OBRA"),
    QStringLiteral("CIDADE_OBRA"),
    QStringLiteral("UF_OBRA"),
    QStringLiteral("CEP_OBRA"),
    QStringLiteral("VALOR_TERRENO"),
    QStringLiteral("INCORPORADOR"),
    QStringLiteral("CNPJ_CPF"),
    QStringLiteral("ENDERECO_INCORPORADOR"),
    QStringLiteral("PROFISSIONAL"),
    QStringLiteral("CREA"),
    QStringLiteral("ART"),
    QStringLiteral("DESIGNACAO_PROJETO_PADRAO"),
    QStringLiteral("QUANTIDADE_UNIDADES"),
    QStringLiteral("PADRAO_ACABAMENTO"),
    QStringLiteral("NUMERO_PAVIMENTOS"),
    QStringLiteral("VAGAS_UNIDADE"),
    QStringLiteral("VAGAS_ACESSORIO_UNIDADE"),
    QStringLiteral("VAGAS_USO_COMUM"),
    QStringLiteral("AREA_TERRENO"),
    QStringLiteral("DATA_APROVACAO"),
    QStringLiteral("NUMERO_ALVARA"),
};

// Each code's index here is the id of its radio button, so padraoSelecionado and selecionaPadrao
// translate between button and code through this list. The code text itself is what is stored.
const QStringList Padroes = {QStringLiteral("R"),  QStringLiteral("CS"), QStringLiteral("CL"),
                             QStringLiteral("CG"), QStringLiteral("CP"), QStringLiteral("CP1Q")};

// The format that marks a number field as a whole count. criaDados drops a typed '-' from such
// fields, and grava writes them as integers instead of decimals.
const QString FormatoContagem = QStringLiteral("0");

// A tax number keeps its digits as typed: leading zeros belong to a CPF or CNPJ.
// Separators typed or pasted with it are dropped; digits past the most are cut.
class SoDigitos : public QValidator {
public:
    // m_maximo is the number of digits kept. Any digit past it is dropped.
    SoDigitos(int maximo, QObject* parent) : QValidator(parent), m_maximo(maximo) {}
    // Rebuilds the text from its digits alone and moves the cursor back by each character dropped
    // before it. Example: "12.345-6" with the cursor at 3 becomes "123456" with the cursor at 2.
    // It always answers Acceptable, so input is rewritten rather than refused.
    State validate(QString& input, int& pos) const override
    {
        QString digitos;
        int novaPos = 0;
        for (int i = 0; i < input.size(); ++i) {
            if (input[i] < u'0' || input[i] > u'9' || digitos.size() >= m_maximo)
                continue;
            digitos += input[i];
            if (i < pos)
                ++novaPos;
        }
        input = digitos;
        pos = novaPos;
        return Acceptable;
    }

private:
    int m_maximo;
};

// An empty date field, or a date before 31/12/1899, stores today's date.
QDateTime dataAprovacao(const QDate& d)
{
    // The time is fixed at midnight, so the stored value carries only the day.
    return QDateTime(d.isValid() && d >= QDate(1899, 12, 31) ? d : QDate::currentDate(), QTime(0, 0));
}

} // namespace

// Doubles each single quote and wraps the text in quotes to form a SQL string literal. Example:
// O'Brien becomes 'O''Brien'. The search statements are built by concatenating this result.
QString literalSql(const QString& texto)
{
    QString dobrado = texto;
    dobrado.replace(u'\'', QStringLiteral("''"));
    return u'\'' + dobrado + u'\'';
}

TfObras::TfObras(TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm), m_qryObras(dm.IBTQDX)
{
    setObjectName(QStringLiteral("fObras"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Obras"));
    setProperty("helpContext", 2);
    setModal(true);

    // Each create step sets the panel and button members that the layout below and the hiding loop
    // at the end rely on. They must therefore run first.
    criaBotoes();
    criaDados();
    criaGrid();
    criaPesquisa();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(pBotoes);
    layout->addWidget(pDados);
    layout->addWidget(pGrid, 1);
    layout->addWidget(pPesquisa);
    resize(800, 640);

    connect(&m_qryObras, &fb::Query::afterOpen, this, &TfObras::qryObrasAfterOpen);
    connect(&m_qryObras, &fb::Query::afterClose, this, &TfObras::qryObrasAfterClose);
    connect(&m_qryObras, &fb::Query::afterScroll, this, &TfObras::qryObrasAfterScroll);
    // Back on the database after a lost connection: the list is read again.
    connect(&m_dm, &TDM::reconectado, this, [this] {
        // An empty SQL means no search has run yet, so there is nothing to reopen.
        if (!m_qryObras.sql().isEmpty())
            abreObras();
    });

    // Nothing is listed until the first search.
    for (QToolButton* b : QList<QToolButton*>{btnAltera, btnExclui, btnGrava, btnCancela} + botoesDaObra())
        b->hide();
}

// The buttons that act on the current work: shown only while the list has one.
QList<QToolButton*> TfObras::botoesDaObra() const
{
    // This one list drives the hiding in the constructor, the strip order, the open/close
    // handlers, the editing state and saiEdicao. A button added here follows all of them.
    return {btnListagens, btnQuadros,   btnPlanilhas,       btnConferencia,
            btnDossie,    btnCopiaObra, btnImportaPlanilha, btnExporta};
}

void TfObras::criaBotoes()
{
    pBotoes = new QWidget(this);
    pBotoes->setObjectName(QStringLiteral("pBotoes"));
    pBotoes->setFixedHeight(64);
    btnInclui = botaoPlano(pBotoes, "btnInclui", QStringLiteral("&Inclui"));
    btnAltera = botaoPlano(pBotoes, "btnAltera", QStringLiteral("&Altera"));
    btnExclui = botaoPlano(pBotoes, "btnExclui", QStringLiteral("E&xclui"));
    btnGrava = botaoPlano(pBotoes, "btnGrava", QStringLiteral("&Grava"));
    btnCancela = botaoPlano(pBotoes, "btnCancela", QStringLiteral("&Cancela"));
    btnListagens = botaoPlano(pBotoes, "btnListagens", QStringLiteral("&Listagens"));
    btnQuadros = botaoPlano(pBotoes, "btnQuadros", QStringLiteral("&Quadros"));
    btnPlanilhas = botaoPlano(pBotoes, "btnPlanilhas", QStringLiteral("&Planilhas"));
    btnConferencia = botaoPlano(pBotoes, "btnConferencia", QStringLiteral("C&onferência"));
    btnDossie = botaoPlano(pBotoes, "btnDossie", QStringLiteral("&Dossiê"));
    btnCopiaObra = botaoPlano(pBotoes, "btnCopiaObra", QStringLiteral("&Copia Obra"));
    // No Alt letters: the strip's are taken.
    btnImportaPlanilha = botaoPlano(pBotoes, "btnImportaPlanilha", QStringLiteral("Importa"));
    btnImportaPlanilha->setToolTip(
        QStringLiteral("Traz linhas de uma tabela da obra de uma planilha (.xlsx, .ods ou .csv)"));
    connect(btnImportaPlanilha, &QToolButton::clicked, this, &TfObras::btnImportaPlanilhaClick);
    btnExporta = botaoPlano(pBotoes, "btnExporta", QStringLiteral("Exporta"));
    btnExporta->setToolTip(QStringLiteral("Grava a obra numa planilha (.xlsx ou .ods)"));
    // The menu holds a single action that exports the whole work. poeMenu attaches it to the
    // button.
    auto* menuExporta = new QMenu(btnExporta);
    QAction* obraInteira = menuExporta->addAction(QStringLiteral("Obra inteira em planilha..."));
    obraInteira->setObjectName(QStringLiteral("actExportaObra"));
    connect(obraInteira, &QAction::triggered, this, &TfObras::exportaObra);
    poeMenu(btnExporta, menuExporta);
    btnSair = botaoPlano(pBotoes, "btnSair", QStringLiteral("&Sair"));

    auto* strip = new QHBoxLayout(pBotoes);
    strip->setContentsMargins(2, 2, 2, 2);
    strip->setSpacing(0);
    // Edit buttons come first, then the per-work buttons. A stretch pushes Sair to the right end.
    for (QToolButton* b : QList<QToolButton*>{btnInclui, btnAltera, btnExclui, btnGrava, btnCancela} + botoesDaObra())
        strip->addWidget(b);
    strip->addStretch();
    strip->addWidget(btnSair);

    // Inclui and Altera share one handler, told apart by the button passed in. Grava and Cancela
    // do the same in btnGravaClick.
    connect(btnInclui, &QToolButton::clicked, this, [this] { btnIncluiClick(btnInclui); });
    connect(btnAltera, &QToolButton::clicked, this, [this] { btnIncluiClick(btnAltera); });
    connect(btnGrava, &QToolButton::clicked, this, [this] { btnGravaClick(btnGrava); });
    connect(btnCancela, &QToolButton::clicked, this, [this] { btnGravaClick(btnCancela); });
    connect(btnExclui, &QToolButton::clicked, this, &TfObras::btnExcluiClick);
    connect(btnQuadros, &QToolButton::clicked, this, &TfObras::btnQuadrosClick);
    connect(btnCopiaObra, &QToolButton::clicked, this, &TfObras::btnCopiaObraClick);
    connect(btnListagens, &QToolButton::clicked, this, &TfObras::btnListagensClick);
    connect(btnConferencia, &QToolButton::clicked, this, &TfObras::btnConferenciaClick);
    connect(btnDossie, &QToolButton::clicked, this, &TfObras::btnDossieClick);
    connect(btnPlanilhas, &QToolButton::clicked, this, &TfObras::btnPlanilhasClick);
    connect(btnSair, &QToolButton::clicked, this, &QDialog::close);
}

void TfObras::criaDados()
{
    pDados = new QWidget(this);
    pDados->setObjectName(QStringLiteral("pDados"));
    // Grey while read-only, as the fields are outside the editing states.
    pDados->setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"] { background-color: #e4e4e4; }"));

    // Width of a field that shows n characters: short fields are sized to what they hold,
    // long ones (largura 0) take the rest of their line.
    const QFontMetrics fm(font());
    // Gives the width of n zeros in the dialog's font plus 16. Example: with a 7-pixel '0',
    // caracteres(11) is 77 + 16 = 93.
    const auto caracteres = [&fm](int n) { return fm.horizontalAdvance(QString(n, u'0')) + 16; };
    const auto texto = &Campo::texto;
    const auto numero = [](const char* nome, const char* rotulo, const char* coluna, int digitos,
                           const QString& formato) {
        // Counts get '-' among their discarded characters, while value fields keep their sign.
        Campo c = Campo::numero(nome, rotulo, coluna, formato, digitos);
        if (formato == FormatoContagem)
            c.descartados = QStringLiteral("-"); // counts are never negative
        return c;
    };
    // Land value and area: wide enough for their largest values.
    const int digitosValor = Digitos::Valor;
    const int larguraValor = caracteres(18); // 999.999.999.999,99
    const int larguraContagem = caracteres(4);
    Campo uf = texto("editUF", "UF", "UF_OBRA", 2);
    uf.maiusculas = true;
    // Built ahead so it can sit beside the land area in the project group.
    const Campo aprovacao = Campo::data("editData", "Data Aprovação do Projeto Arquitetônico", "DATA_APROVACAO");

    // One group of fields in lines: the first fields of the lines stand in one column,
    // the others follow on their line, each after its label.
    struct Item {
        // campo is left default when outro is set, since that item places a widget instead of a
        // field.
        Campo campo;
        int largura = 0;
        QWidget* outro = nullptr; // a widget other than a field, with its own caption
    };
    // Each line becomes a horizontal layout in column 1 of a grid. The label of a line's first
    // field goes in column 0, aligned right, so first fields line up under one another. Later
    // fields follow inline with their labels. Fields are registered in m_campos as they are
    // placed.
    const auto grupo = [this](const QString& titulo, const QList<QList<Item>>& linhas, QWidget* parent) {
        auto* box = new QGroupBox(titulo, parent);
        auto* grade = new QGridLayout(box);
        grade->setVerticalSpacing(2);
        grade->setContentsMargins(6, 2, 6, 4);
        for (int l = 0; l < linhas.size(); ++l) {
            auto* linha = new QHBoxLayout;
            linha->setSpacing(4);
            bool estica = false;
            for (int i = 0; i < linhas[l].size(); ++i) {
                const Item& item = linhas[l][i];
                // A non-field widget gets no label of its own and takes the spare width of its
                // line.
                if (item.outro) {
                    linha->addSpacing(8);
                    linha->addWidget(item.outro, 1);
                    estica = true;
                    continue;
                }
                // The field is created and registered under its column. The returned widget is
                // what the label, width and tab order use.
                QWidget* w = m_campos.adiciona(nullptr, item.campo, box);
                auto* rotulo = new QLabel(item.campo.rotulo, box);
                rotulo->setBuddy(w);
                // A positive largura fixes the width, while 0 lets the field stretch over the rest
                // of the line.
                if (item.largura > 0)
                    w->setFixedWidth(item.largura);
                else
                    estica = true;
                if (i == 0) {
                    grade->addWidget(rotulo, l, 0, Qt::AlignRight | Qt::AlignVCenter);
                } else {
                    linha->addSpacing(8);
                    linha->addWidget(rotulo);
                }
                linha->addWidget(w, item.largura > 0 ? 0 : 1);
            }
            // When every item on the line has a fixed width, a trailing stretch keeps them packed
            // to the left.
            if (!estica)
                linha->addStretch();
            grade->addLayout(linha, l, 1);
        }
        // Only the field column widens with the window, so the label column keeps the width of its
        // longest label.
        grade->setColumnStretch(1, 1);
        return box;
    };

    QGroupBox* dadosObra = grupo(
        QStringLiteral(" Dados Obra "),
        {
            {{texto("editCodigo", "Código", "CODIGO", 10), caracteres(11)}, {texto("editObra", "Obra", "OBRA", 50)}},
            {{texto("editEndereco", "Endereço", "ENDERECO_OBRA", 50)},
             {texto("editCidade", "Cidade", "CIDADE_OBRA", 30), caracteres(24)}},
            {{texto("editBairro", "Bairro", "BAIRRO_OBRA", 30)},
             {uf, caracteres(3)},
             {texto("editCEP", "CEP", "CEP_OBRA", 8), caracteres(9)},
             {numero("editValorTerreno", "Valor do Terreno", "VALOR_TERRENO", digitosValor, QStringLiteral(",0.00")),
              larguraValor}},
        },
        pDados);
    QGroupBox* incorporador = grupo(QStringLiteral(" Dados Incorporador "),
                                    {
                                        {{texto("editNome", "Nome", "INCORPORADOR", 77)},
                                         {texto("editCNPJ", "CNPJ/CPF", "CNPJ_CPF", 0), caracteres(15)}},
                                        {{texto("editEndereco_Incorporador", "Endereço", "ENDERECO_INCORPORADOR", 80)}},
                                    },
                                    pDados);
    QGroupBox* responsavel = grupo(QStringLiteral(" Responsabilidade Técnica pelas Informações e Cálculos "),
                                   {
                                       {{texto("editResponsavel", "Nome", "PROFISSIONAL", 50)},
                                        {texto("editCREA", "CREA", "CREA", 10), caracteres(11)},
                                        {texto("editART", "ART", "ART", 10), caracteres(11)}},
                                   },
                                   pDados);
    // Created before the project group because it is placed there as the non-field item after the
    // permit number.
    rgPadrao = new QGroupBox(QStringLiteral(" Designação Projeto-padrão da ABNT 12721 mais semelhante ao imóvel "),
                             pDados);
    rgPadrao->setObjectName(QStringLiteral("rgPadrao"));
    // The button group is owned by rgPadrao. Its ids are indexes into Padroes.
    m_padroes = new QButtonGroup(rgPadrao);
    auto* padroes = new QGridLayout(rgPadrao);
    padroes->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < Padroes.size(); ++i) {
        auto* rb = new QRadioButton(Padroes[i], rgPadrao);
        rb->setObjectName(QStringLiteral("rgPadrao") + Padroes[i]);
        m_padroes->addButton(rb, i);
        padroes->addWidget(rb, 0, i);
        // Equal stretch spreads the six codes evenly across the box.
        padroes->setColumnStretch(i, 1);
    }
    QGroupBox* projeto = grupo(
        QStringLiteral(" Dados do Projeto "),
        {
            {{numero("editQtdUnidades", "Qtd. Unidades", "QUANTIDADE_UNIDADES", 3, FormatoContagem), larguraContagem},
             {numero("editNumPavimentos", "Número de Pavimentos", "NUMERO_PAVIMENTOS", 3, FormatoContagem),
              larguraContagem}},
            {{texto("editPadrao", "Padrão de Acabamento", "PADRAO_ACABAMENTO", 80)}},
            {{numero("editAreaLote", "Área do Lote/Terreno", "AREA_TERRENO", digitosValor, QStringLiteral(",0.00")),
              larguraValor},
             {aprovacao, caracteres(11)}},
            {{texto("editAlvara", "Número Alvará", "NUMERO_ALVARA", 10), caracteres(11)}, {Campo(), 0, rgPadrao}},
        },
        pDados);

    // The tax number is typed as digits only, at most 14 (the validator's limit, not a
    // field length): pasted separators must not eat into its digits.
    auto* cnpj = m_campos.edit<QLineEdit>(QStringLiteral("CNPJ_CPF"));
    cnpj->setValidator(new SoDigitos(14, cnpj));

    // Built with the project box as parent and then placed under that box's own lines.
    QGroupBox* vagas = grupo(
        QStringLiteral(" Quantidade de Vagas de Estacionamento para Veículos "),
        {
            {{numero("editUnidAutonoma", "Unidade Autônoma", "VAGAS_UNIDADE", 3, FormatoContagem), larguraContagem},
             {numero("editAcessorioUnidAutonoma", "Acessório de Unidade Autônoma", "VAGAS_ACESSORIO_UNIDADE", 3,
                     FormatoContagem),
              larguraContagem},
             {numero("editAreasUsoComum", "Áreas de Uso Comum", "VAGAS_USO_COMUM", 3, FormatoContagem),
              larguraContagem}},
        },
        projeto);
    // The cast holds because grupo always gives its box a QGridLayout. rowCount is the row after
    // the last line, and the vagas box spans both columns there.
    auto* gradeProjeto = static_cast<QGridLayout*>(projeto->layout());
    gradeProjeto->addWidget(vagas, gradeProjeto->rowCount(), 0, 1, 2);

    // Tab and Enter go through the fields in the order of the form's table, the project
    // designation after the permit number, though its box is built first.
    QWidget* anterior = nullptr;
    // Each widget is chained after the one before it, so the order of segue calls is the Tab
    // order.
    const auto segue = [&anterior](QWidget* w) {
        if (anterior)
            QWidget::setTabOrder(anterior, w);
        anterior = w;
    };
    // The six pattern buttons are inserted right after NUMERO_ALVARA, so Tab goes from the permit
    // number to the patterns and then to the parking counts.
    for (const Campo& c : m_campos.lista()) {
        segue(m_campos.widget(c.coluna));
        if (c.coluna == u"NUMERO_ALVARA")
            for (QAbstractButton* b : m_padroes->buttons())
                segue(b);
    }

    auto* layout = new QVBoxLayout(pDados);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(2);
    for (QGroupBox* g : {dadosObra, incorporador, responsavel, projeto})
        layout->addWidget(g);

    // The form stays read-only until Inclui or Altera is pressed.
    somenteLeitura(true);
}

void TfObras::criaGrid()
{
    pGrid = new QWidget(this);
    pGrid->setObjectName(QStringLiteral("pGrid"));
    gridObras = new DataGrid(pGrid);
    gridObras->setObjectName(QStringLiteral("gridObras"));
    // The column name is prefixed with the grid's name, while field and heading come from the
    // arguments.
    const auto coluna = [](const QString& campo, const QString& titulo, int alinhamento) {
        GridColumn c;
        c.name = QStringLiteral("gridObras") + campo;
        c.field = campo;
        c.heading = titulo;
        c.alignment = alinhamento;
        return c;
    };
    gridObras->setColumns({coluna(QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), Qt::AlignCenter),
                           coluna(QStringLiteral("OBRA"), QStringLiteral("OBRA"), Qt::AlignLeft | Qt::AlignVCenter)});
    gridObras->setShowFooter(false);
    // The grid shows rows from the same query that fills the fields and drives the navigator.
    gridObras->setLinhas(&m_qryObras);
    // setFocus on the grid then reaches the table view that takes the keys.
    gridObras->setFocusProxy(gridObras->view());
    QHeaderView* cabecalho = gridObras->view()->horizontalHeader();
    // The code column is fixed at 120 pixels, while the name column takes the remaining width.
    cabecalho->setSectionResizeMode(0, QHeaderView::Fixed);
    cabecalho->resizeSection(0, 120);
    cabecalho->setSectionResizeMode(1, QHeaderView::Stretch);
    gridObras->usaEstiloDestaque(false);

    auto* layout = new QVBoxLayout(pGrid);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(gridObras);
}

void TfObras::criaPesquisa()
{
    pPesquisa = new QWidget(this);
    pPesquisa->setObjectName(QStringLiteral("pPesquisa"));
    auto* rotulo = new QLabel(QStringLiteral("Pesquisa"), pPesquisa);
    editPesquisa = new QLineEdit(pPesquisa);
    editPesquisa->setObjectName(QStringLiteral("editPesquisa"));
    // Tab never lands here; the field is reached by clicking it.
    editPesquisa->setFocusPolicy(Qt::ClickFocus);
    // Longer than any searchable column: it could match nothing.
    LimiteTexto::aplica(editPesquisa, 50);
    editPesquisa->setProperty("qdxTrataEnter", true);
    // The filter turns Enter in this field into a search; see eventFilter.
    editPesquisa->installEventFilter(this);
    btnPesquisa = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), pPesquisa);
    btnPesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    // Without auto-default, Enter elsewhere in the dialog does not press the search button.
    btnPesquisa->setAutoDefault(false);
    btnPesquisa->setToolTip(QStringLiteral("Pesquisa"));
    rbCodigo = new QRadioButton(QStringLiteral("Por Código"), pPesquisa);
    rbCodigo->setObjectName(QStringLiteral("rbCodigo"));
    // Searching by code is the starting mode.
    rbCodigo->setChecked(true);
    rbAlfabetica = new QRadioButton(QStringLiteral("Por Obra"), pPesquisa);
    rbAlfabetica->setObjectName(QStringLiteral("rbAlfabetica"));
    auto* navegacao = new QLabel(QStringLiteral("Navegação"), pPesquisa);
    dbnObras = new Navegador(m_qryObras, pPesquisa);
    dbnObras->setObjectName(QStringLiteral("dbnObras"));

    auto* layout = new QHBoxLayout(pPesquisa);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addWidget(rotulo);
    layout->addWidget(editPesquisa, 1);
    layout->addWidget(btnPesquisa);
    layout->addWidget(rbCodigo);
    layout->addWidget(rbAlfabetica);
    layout->addSpacing(16);
    layout->addWidget(navegacao);
    layout->addWidget(dbnObras);

    connect(btnPesquisa, &QPushButton::clicked, this, &TfObras::btnPesquisaClick);
}

// Spontaneous shows, such as a window restored by the system, keep the current state. Only the
// program's own show resets the search, the fields and the focus, and releases the wait cursor.
void TfObras::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    editPesquisa->clear();
    Limpa_Campos();
    gridObras->setFocus();
    CursorEspera::libera();
}

void TfObras::done(int r)
{
    // The shared query is left closed however the dialog ends through done. Its afterClose handler
    // hides the per-work buttons.
    m_qryObras.close();
    QDialog::done(r);
}

void TfObras::closeEvent(QCloseEvent* e)
{
    // The title-bar close box while including or altering would drop what was typed.
    if (!btnGrava->isHidden()) {
        Messages::alerta(this, QStringLiteral("Grave ou Cancele os dados da obra antes de sair."),
                         QStringLiteral("Alerta"));
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TfObras::keyPressEvent(QKeyEvent* e)
{
    // Esc would close the window and drop a work being typed; the window closes by Sair.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfObras::eventFilter(QObject* o, QEvent* e)
{
    // Enter runs the search and is consumed here, so it never reaches the dialog.
    if (o == editPesquisa && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            btnPesquisaClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfObras::Limpa_Campos()
{
    m_campos.limpa();
    // An empty form shows today as the approval date, which is also what dataAprovacao stores for
    // an empty date.
    m_campos.edit<DateEdit>(QStringLiteral("DATA_APROVACAO"))->setDate(QDate::currentDate());
    // An empty code matches no pattern, so every button is unchecked.
    selecionaPadrao(QString());
}

void TfObras::somenteLeitura(bool sim)
{
    m_campos.somenteLeitura(sim);
    // The grey background follows the read-only property only when the style looks again.
    for (const Campo& c : m_campos.lista()) {
        QWidget* w = m_campos.widget(c.coluna);
        w->style()->unpolish(w);
        w->style()->polish(w);
    }
    // The pattern choice can be changed only while editing.
    rgPadrao->setEnabled(!sim);
}

QString TfObras::padraoSelecionado() const
{
    // checkedId is -1 when nothing is checked. That gives an empty code, which grava then writes.
    const int i = m_padroes->checkedId();
    return i < 0 ? QString() : Padroes[i];
}

void TfObras::selecionaPadrao(const QString& padrao)
{
    // An empty code, or a stored code not in Padroes, gives -1 and leaves every button unchecked.
    const int i = int(Padroes.indexOf(padrao));
    if (i >= 0) {
        m_padroes->button(i)->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last button by itself.
    m_padroes->setExclusive(false);
    for (QAbstractButton* b : m_padroes->buttons())
        b->setChecked(false);
    m_padroes->setExclusive(true);
}

bool TfObras::abreObras()
{
    try {
        // A database error here is thrown as fb::Error and caught below.
        m_qryObras.open();
        return true;
    } catch (const fb::Error& e) {
        // conexaoPerdida handles a lost connection itself; any other error is shown as a critical
        // message.
        if (!m_dm.conexaoPerdida(this, e))
            Messages::show(this,
                           {QStringLiteral("Erro"), e.text(), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
        return m_qryObras.isOpen(); // reopened when the user reconnected
    }
}

void TfObras::btnPesquisaClick()
{
    // The query is closed before its SQL is replaced. The close also fires afterClose, hiding the
    // per-work buttons until the new result opens.
    m_qryObras.close();
    m_qryObras.clearSql();
    const QString texto = editPesquisa->text();
    if (texto.isEmpty()) {
        // An empty search lists every work.
        m_qryObras.addSql(QStringLiteral("select * from OBRAS order by ID"));
    } else {
        if (rbCodigo->isChecked())
            m_qryObras.addSql(QStringLiteral("select * from OBRAS where CODIGO=") + literalSql(texto));
        else
            // A part of the name, in any case and with or without accents ("ipe" finds
            // "Ipê"); a search inside the text uses no index anyway.
            m_qryObras.addSql(QStringLiteral("select * from OBRAS where OBRA collate UNICODE_CI_AI CONTAINING ")
                              + literalSql(texto.trimmed()));
        // Both search kinds are ordered by ID, just like the full list.
        m_qryObras.addSql(QStringLiteral("order by ID"));
    }
    // A failure was already reported by abreObras.
    if (!abreObras())
        return;
    if (temLinhas()) {
        gridObras->setFocus();
        return;
    }
    Messages::informa(this,
                      QStringLiteral("Nenhuma Obra Localizada para ")
                          + (rbCodigo->isChecked() ? QStringLiteral("o Código informado.")
                                                   : QStringLiteral("a Descrição informada.")),
                      QStringLiteral("Informação"));
    // Selecting the text lets the next typing replace the search that found nothing.
    editPesquisa->setFocus();
    editPesquisa->selectAll();
}

void TfObras::qryObrasAfterOpen()
{
    // Altera, Exclui and the per-work buttons show only when the search found rows. An empty
    // result also clears the fields left from an earlier row.
    const bool linhas = temLinhas();
    for (QToolButton* b : QList<QToolButton*>{btnAltera, btnExclui} + botoesDaObra())
        b->setVisible(linhas);
    if (!linhas)
        Limpa_Campos();
}

void TfObras::qryObrasAfterClose()
{
    for (QToolButton* b : QList<QToolButton*>{btnAltera, btnExclui} + botoesDaObra())
        b->hide();
}

void TfObras::qryObrasAfterScroll()
{
    // With no current row there is nothing to copy into the fields.
    if (m_qryObras.currentRow() < 0)
        return;
    // preenche asks the query for each field's column value.
    m_campos.preenche([this](const QString& coluna) { return m_qryObras.field(coluna); });
    // The pattern is not a field, so its radio buttons are set separately from the stored code.
    selecionaPadrao(m_qryObras.field(QStringLiteral("DESIGNACAO_PROJETO_PADRAO")).toString());
}

void TfObras::btnIncluiClick(QObject* sender)
{
    // Buttons hidden before others are shown: the strip never needs more than the window's
    // width, which would widen the window for good.
    for (QToolButton* b : QList<QToolButton*>{btnInclui, btnAltera, btnExclui, btnSair} + botoesDaObra())
        b->hide();
    btnGrava->show();
    btnCancela->show();
    pPesquisa->setEnabled(false);
    somenteLeitura(false);
    // The grid is locked so the current row cannot change under an alteration. The ID and the
    // values kept in m_linha come from that row.
    gridObras->setEnabled(false);
    m_campos.widget(QStringLiteral("CODIGO"))->setFocus();
    if (sender == btnInclui) {
        Limpa_Campos();
        // An m_idEdicao of 0 marks an insert, which grava checks to choose between insert and
        // update.
        m_idEdicao = 0;
    } else {
        // Altera keeps the row's ID and the values read at this moment. grava builds its update
        // from m_linha and compares against it.
        m_idEdicao = m_qryObras.field(QStringLiteral("ID")).toLongLong();
        m_linha.carrega(ColunasGravadas, [this](const QString& coluna) { return m_qryObras.field(coluna); });
    }
}

// Altera, Exclui and the search bar are left to the callers. Cancela sets them itself, and a saved
// work brings them back through the search that follows.
void TfObras::saiEdicao()
{
    btnGrava->hide();
    btnCancela->hide();
    btnInclui->show();
    const bool linhas = temLinhas();
    // Per-work buttons return only if the list still has a current work.
    for (QToolButton* b : botoesDaObra())
        b->setVisible(linhas);
    btnSair->show();
    somenteLeitura(true);
    gridObras->setEnabled(true);
    gridObras->setFocus();
}

void TfObras::btnGravaClick(QObject* sender)
{
    // Cancel drops what was typed and leaves the form empty, even when a row is still current,
    // until the next scroll fills it.
    if (sender == btnCancela) {
        Limpa_Campos();
        pPesquisa->setEnabled(true);
        editPesquisa->setFocus();
        saiEdicao();
        btnAltera->setVisible(temLinhas());
        btnExclui->setVisible(temLinhas());
        return;
    }

    // A value pasted into a number field is taken when its field loses the focus.
    if (QWidget* f = focusWidget())
        f->clearFocus();
    auto* codigo = m_campos.edit<QLineEdit>(QStringLiteral("CODIGO"));
    auto* obra = m_campos.edit<QLineEdit>(QStringLiteral("OBRA"));
    // Code and name are required and are checked before asking for confirmation. Focus moves to
    // the missing field.
    if (codigo->text().isEmpty()) {
        Messages::alerta(this, QStringLiteral("Informe um Código para a Obra."), QStringLiteral("Alerta"));
        codigo->setFocus();
        return;
    }
    if (obra->text().isEmpty()) {
        Messages::alerta(this, QStringLiteral("Informe o Nome da Obra."), QStringLiteral("Alerta"));
        obra->setFocus();
        return;
    }
    if (Messages::confirma(this, QStringLiteral("Confirma Gravacao dos Dados?"))) {
        // On failure the editing state stays, so what was typed is kept for another try.
        if (!grava()) {
            codigo->setFocus();
            return;
        }
        pPesquisa->setEnabled(true);
        // The saved work's code or name becomes the search text, chosen by the current search
        // mode, so the search below lists that work.
        editPesquisa->setText(rbCodigo->isChecked() ? codigo->text() : obra->text());
        saiEdicao();
        // Reopening fires afterOpen and afterScroll, which restore Altera and Exclui and fill the
        // fields from the saved row.
        btnPesquisaClick();
        gridObras->setFocus();
        return;
    }
    saiEdicao();
}

bool TfObras::grava()
{
    // escreve runs this function with a command, reports a failure under the given title, and
    // returns whether the write succeeded.
    const bool ok = m_dm.escreve(this, QStringLiteral("Erro ao Gravar Dados."), [this](fb::Command& c) {
        if (m_idEdicao == 0) {
            // The insert names every column in ColunasGravadas. Its parameters are set below by
            // column name.
            Instrucoes::insere(c, QStringLiteral("OBRAS"), ColunasGravadas);
        } else {
            // The update comes from the values kept in m_linha and is bound to the edited row's
            // ID.
            m_linha.altera(c);
            c.setParam(QStringLiteral("ID"), m_idEdicao);
        }
        // Texts as typed; land value and area as exact decimals; counts as whole numbers.
        for (const Campo& f : m_campos.lista()) {
            QVariant v = m_campos.valor(f.coluna);
            if (f.tipo == Campo::Numero && f.formato == FormatoContagem)
                v = qint64(v.value<Decimal>().raw() / Decimal::One);
            else if (f.tipo == Campo::Data)
                v = dataAprovacao(v.toDate());
            c.setParam(f.coluna, v);
        }
        // The pattern code is written apart from the fields, and is empty when no button is
        // checked.
        c.setParam(QStringLiteral("DESIGNACAO_PROJETO_PADRAO"), padraoSelecionado());
        c.execQuery();
        if (m_idEdicao != 0)
            m_linha.confere(c);
    });
    // The other station's work becomes the one to compare with: its values where nothing
    // was typed, what was typed elsewhere.
    if (!ok && m_idEdicao != 0 && m_linha.releiaSeConflito(m_dm.IBTQDX))
        m_campos.atualiza(m_linha.valores());
    // After a failed alteration where the row changed elsewhere, the fields are refreshed from
    // m_linha before returning false.
    return ok;
}

bool TfObras::excluiObra(TDM& dm, QWidget* parent, qint64 id)
{
    // The rows of each table listed in TabelasDaObra for this work are deleted before the OBRAS
    // row itself. The ID is a number, so it goes into the SQL as text.
    return dm.escreve(parent, QStringLiteral("Erro ao Excluir Obra."), [id](fb::Command& c) {
        for (const char* tabela : TDM::TabelasDaObra) {
            c.setSql(QStringLiteral("delete from ") + QLatin1String(tabela) + QStringLiteral(" where ID_OBRA=")
                     + QString::number(id));
            c.execQuery();
        }
        c.setSql(QStringLiteral("delete from OBRAS where ID=") + QString::number(id));
        c.execQuery();
    });
}

void TfObras::btnExcluiClick()
{
    // The ID and name are read before the confirmation dialog.
    const qint64 id = m_qryObras.field(QStringLiteral("ID")).toLongLong();
    if (Messages::confirma(this, QStringLiteral("Confirma Exclusão da Obra ")
                                     + m_qryObras.field(QStringLiteral("OBRA")).toString() + u'?')) {
        excluiObra(m_dm, this, id);
    }
    // The search is cleared and run whatever the answer, so the list shows every work again even
    // after a refusal or a failed delete.
    editPesquisa->clear();
    btnPesquisaClick();
    gridObras->setFocus();
}

void TfObras::retornaObra(qint64 id)
{
    // The query reopens with the SQL of the last search, then moves to the work with this ID.
    m_qryObras.close();
    if (abreObras())
        m_qryObras.locate(QStringLiteral("ID"), id);
}

void TfObras::btnQuadrosClick()
{
    // The ID is read first because the workbench works on the same query.
    const qint64 id = m_qryObras.field(QStringLiteral("ID")).toLongLong();
    {
        // The inner scope ends the workbench and the wait cursor before the list is read again.
        CursorEspera espera; // the workbench restores it when shown
        TfQuadros quadros(m_dm, m_qryObras, this);
        quadros.exec();
    }
    // The workbench may have changed the work (its calculation mode): read it again.
    retornaObra(id);
}

void TfObras::btnListagensClick()
{
    CursorEspera espera; // the listings window restores it when shown
    TfObras_Listagens listagens(m_dm, m_qryObras, this);
    listagens.exec();
}

void TfObras::btnConferenciaClick()
{
    // The current row is read into a map that the check dialog receives.
    const QVariantMap obra = ReportSource::obraDe(m_qryObras);
    TfObras_Conferencia conferencia(m_dm, obra.value(QStringLiteral("ID")).toLongLong(), nomeDaObra(obra),
                                    TfObras_Conferencia::Consulta, this);
    // The check window is shown only when the check itself ran.
    if (conferencia.confere())
        conferencia.exec();
}

// The whole numbered set: the check first, then the print date, then the preview. A set
// whose check fails prints only as a draft, marked on every sheet.
void TfObras::btnDossieClick()
{
    const QVariantMap obra = ReportSource::obraDe(m_qryObras);
    bool rascunho = false;
    {
        TfObras_Conferencia conferencia(m_dm, obra.value(QStringLiteral("ID")).toLongLong(), nomeDaObra(obra),
                                        TfObras_Conferencia::AntesDeImprimir, this);
        // Printing stops unless the check runs and the user accepts its window.
        if (!conferencia.confere() || conferencia.exec() != QDialog::Accepted)
            return;
        rascunho = conferencia.rascunho();
    }
    CursorEspera espera; // the print-date dialog restores it when shown
    TfDataImpressao dataImpressao(
        m_dm, [this, obra, rascunho](const QDate& d) { return Dossie::monta(m_dm, obra, d, rascunho).documento; },
        this);
    dataImpressao.exec();
}

QString TfObras::nomeDaObra(const QVariantMap& obra)
{
    // Example: code "12 " and name " Ed. Sol" give "12 - Ed. Sol".
    return QStringLiteral("%1 - %2").arg(obra.value(QStringLiteral("CODIGO")).toString().trimmed(),
                                         obra.value(QStringLiteral("OBRA")).toString().trimmed());
}

void TfObras::btnPlanilhasClick()
{
    CursorEspera espera; // the worksheets window restores it when shown
    TfPlanilhasAuxiliares planilhas(m_dm, m_qryObras, this);
    planilhas.exec();
}

void TfObras::exportaObra()
{
    const QVariantMap obra = ReportSource::obraDe(m_qryObras);
    Intercambio::Pasta pasta;
    try {
        CursorEspera espera;
        // The wait cursor covers only the reading; it ends with the try block before any message
        // or file dialog.
        pasta = PastaDaObra::monta(m_dm.IBTQDX, obra);
    } catch (const fb::Error& e) {
        if (!m_dm.conexaoPerdida(this, e))
            Messages::erro(this, QStringLiteral("Erro ao Ler a Obra."), e.text());
        return;
    }
    // The suggested file name comes from the work's code and its trimmed name.
    ExportaPlanilha::grava(this, pasta,
                           ExportaPlanilha::sugestao(obra.value(QStringLiteral("CODIGO")).toString(),
                                                     obra.value(QStringLiteral("OBRA")).toString().trimmed()),
                           escolheArquivo);
}

void TfObras::btnImportaPlanilhaClick()
{
    // The importer gets the current work's ID.
    TfImportaPlanilha janela(m_dm, m_qryObras.field(QStringLiteral("ID")).toLongLong(), std::nullopt, this);
    janela.exec();
}

void TfObras::btnCopiaObraClick()
{
    qint64 resultado = 0;
    {
        CursorEspera espera; // the copy dialog restores it when shown
        TfObras_Copia copia(m_dm, m_qryObras, this);
        copia.exec();
        // The resulting ID is taken before the copy dialog is destroyed. retornaObra then reopens
        // the list on it.
        resultado = copia.idResultado();
    }
    retornaObra(resultado);
}
