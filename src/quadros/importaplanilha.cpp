/*
 * Runs the spreadsheet import dialog: picking a file opens an Intercambio reader, and its chosen
 * sheet and heading row fill one combo of sheet columns for each field of the chosen table. Each
 * change reruns Importacao::analisa, which turns the sheet into m_previa, the rows as they will be
 * stored plus their problems, and mostraPrevia paints that into the grid, the problem list and the
 * summary. m_montando is shared state that mutes the change signals while code refills the combos,
 * so one refill leads to one analysis. A read error at any step goes through falhaDeLeitura, which
 * drops the reader and empties the window.
 */
#include "importaplanilha.h"

#include "cursorespera.h"
#include "fb.h"
#include "formats.h"
#include "messages.h"
#include "planilha.h"
#include "registro.h"
#include "tdm.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Background of preview cells that a problem points at; mostraPrevia sets it together with the
// problem's reason as the cell's tooltip.
const QColor FundoProblema{255, 199, 199};

// A value as it will be stored, for the preview: numbers with the digits they have.
QString textoDe(const QVariant& v)
{
    // Values that Intercambio::numeroDe takes as numbers are formatted with Fmt::OwnText; any
    // other value shows its plain string form.
    if (Intercambio::numeroDe(v))
        return Fmt::format(v, Fmt::OwnText);
    return v.toString();
}

// What a heading cell says, for the combos.
QString tituloDe(const Intercambio::CelulaLida& c)
{
    using Tipo = Intercambio::CelulaLida::Tipo;
    // Only text and number cells give a title; other kinds give an empty string, and leCabecalho
    // then labels that column by its letter alone. simplified() folds line breaks and runs of
    // spaces in the heading into single spaces.
    return c.tipo == Tipo::Texto || c.tipo == Tipo::Numero ? c.texto.simplified() : QString();
}

} // namespace

TfImportaPlanilha::TfImportaPlanilha(TDM& dm, qint64 idObra, std::optional<Quadro> quadro, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMaximizeButtonHint),
      m_dm(dm), m_idObra(idObra)
{
    setObjectName(QStringLiteral("fImportaPlanilha"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Importar Planilha"));
    // The default dialog starts in the home folder; on cancel it returns an empty path, and
    // btnLocalizaClick then does nothing.
    escolheArquivo = [](QWidget* pai) {
        return QFileDialog::getOpenFileName(pai, QStringLiteral("Importar Planilha"), QDir::homePath(),
                                            QStringLiteral("Planilhas (*.xlsx *.ods *.csv);;Todos Arquivos (*)"));
    };

    cbQuadro = new QComboBox(this);
    cbQuadro->setObjectName(QStringLiteral("cbQuadro"));
    // Each item carries its Quadro as an int in its data, and quadro() reads that back from the
    // current item.
    for (Quadro q : Importacao::importaveis())
        cbQuadro->addItem(Registro::info(q).nome, int(q));
    if (quadro) {
        cbQuadro->setCurrentIndex(cbQuadro->findData(int(*quadro)));
        cbQuadro->setEnabled(false); // the tab's own table
    }
    editArquivo = new QLineEdit(this);
    editArquivo->setObjectName(QStringLiteral("editArquivo"));
    editArquivo->setReadOnly(true);
    btnLocaliza = new QPushButton(QStringLiteral("&Localiza..."), this);
    btnLocaliza->setObjectName(QStringLiteral("btnLocaliza"));
    lblDescricao = new QLabel(this);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    cbFolha = new QComboBox(this);
    cbFolha->setObjectName(QStringLiteral("cbFolha"));
    spCabecalho = new QSpinBox(this);
    spCabecalho->setObjectName(QStringLiteral("spCabecalho"));
    spCabecalho->setRange(1, 1048576); // the rows of a spreadsheet
    spCabecalho->setValue(1);

    auto* arquivo = new QHBoxLayout;
    arquivo->addWidget(editArquivo, 1);
    arquivo->addWidget(btnLocaliza);
    auto* origem = new QFormLayout;
    origem->addRow(QStringLiteral("&Quadro"), cbQuadro);
    origem->addRow(QStringLiteral("Arquivo"), arquivo);
    origem->addRow(QStringLiteral("Tipo"), lblDescricao);
    origem->addRow(QStringLiteral("&Folha"), cbFolha);
    origem->addRow(QStringLiteral("Linha dos &títulos"), spCabecalho);

    gbCampos = new QGroupBox(QStringLiteral(" Coluna da planilha de cada campo "), this);
    gbCampos->setObjectName(QStringLiteral("gbCampos"));
    m_campos = new QFormLayout(gbCampos);

    gridPrevia = new QTableWidget(this);
    gridPrevia->setObjectName(QStringLiteral("gridPrevia"));
    gridPrevia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridPrevia->setSelectionBehavior(QAbstractItemView::SelectItems);
    lstProblemas = new QListWidget(this);
    lstProblemas->setObjectName(QStringLiteral("lstProblemas"));
    auto* problemas = new QWidget(this);
    auto* vProblemas = new QVBoxLayout(problemas);
    vProblemas->setContentsMargins(0, 0, 0, 0);
    vProblemas->addWidget(new QLabel(QStringLiteral("Problemas"), problemas));
    vProblemas->addWidget(lstProblemas);
    auto* previa = new QWidget(this);
    auto* vPrevia = new QVBoxLayout(previa);
    vPrevia->setContentsMargins(0, 0, 0, 0);
    vPrevia->addWidget(new QLabel(QStringLiteral("Linhas como serão gravadas"), previa));
    vPrevia->addWidget(gridPrevia);
    auto* divisao = new QSplitter(Qt::Horizontal, this);
    divisao->addWidget(previa);
    divisao->addWidget(problemas);
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 1);

    lblResumo = new QLabel(this);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    btnImporta = new QPushButton(QStringLiteral("  &Importa"), this);
    btnImporta->setObjectName(QStringLiteral("btnImporta"));
    btnImporta->setEnabled(false);
    btnSair = new QPushButton(QStringLiteral("  &Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lblResumo, 1);
    botoes->addWidget(btnImporta);
    botoes->addWidget(btnSair);

    auto* topo = new QHBoxLayout;
    topo->addLayout(origem, 1);
    topo->addWidget(gbCampos, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(divisao, 1);
    layout->addLayout(botoes);
    resize(960, 640);

    // The field combos and an empty preview are built before any signal is connected; with no
    // reader yet, the summary asks for a file and Importa stays off.
    montaCampos();
    mostraPrevia();

    connect(btnLocaliza, &QPushButton::clicked, this, &TfImportaPlanilha::btnLocalizaClick);
    connect(btnImporta, &QPushButton::clicked, this, &TfImportaPlanilha::btnImportaClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // A new table changes the list of fields, so the combos are rebuilt, refilled from the heading
    // already read and the preview redone, in that order.
    connect(cbQuadro, &QComboBox::currentIndexChanged, this, [this] {
        montaCampos();
        leCabecalho();
        analisa();
    });
    // Changes of sheet or heading row reread the heading and redo the analysis, unless abre or
    // falhaDeLeitura is refilling the sheet combo under m_montando.
    const auto releCabecalho = [this] {
        if (m_montando)
            return;
        leCabecalho();
        analisa();
    };
    connect(cbFolha, &QComboBox::currentIndexChanged, this, releCabecalho);
    connect(spCabecalho, &QSpinBox::valueChanged, this, releCabecalho);
    // A problem item tied to a cell stores it as QPoint(field column, preview row), and selecting
    // the item moves the grid's current cell there; items with no cell carry no data and move
    // nothing.
    connect(lstProblemas, &QListWidget::currentRowChanged, this, [this](int i) {
        const QVariant celula = lstProblemas->item(i) ? lstProblemas->item(i)->data(Qt::UserRole) : QVariant();
        if (celula.isValid())
            gridPrevia->setCurrentCell(celula.toPoint().y(), celula.toPoint().x());
    });
}

TfImportaPlanilha::~TfImportaPlanilha() = default;

Quadro TfImportaPlanilha::quadro() const
{
    return Quadro(cbQuadro->currentData().toInt());
}

void TfImportaPlanilha::btnLocalizaClick()
{
    const QString caminho = escolheArquivo(this);
    if (!caminho.isEmpty())
        abre(caminho);
}

// The result is read after leCabecalho and analisa because either of them may also fail and drop
// the reader. True therefore means the reader survived the first heading read and the first
// analysis as well.
bool TfImportaPlanilha::abre(const QString& caminho)
{
    try {
        CursorEspera espera;
        m_leitor = Intercambio::abreLeitor(caminho);
    } catch (const Intercambio::ErroLeitura& e) {
        falhaDeLeitura(e.texto());
        return false;
    }
    editArquivo->setText(QDir::toNativeSeparators(caminho));
    lblDescricao->setText(m_leitor->descricao());
    // Clearing and refilling cbFolha and resetting the spin box each emit change signals;
    // m_montando keeps those from reading a half-filled sheet list, and the single leCabecalho and
    // analisa below do the work once.
    m_montando = true;
    cbFolha->clear();
    cbFolha->addItems(m_leitor->folhas());
    spCabecalho->setValue(1);
    m_montando = false;
    leCabecalho();
    analisa();
    return m_leitor != nullptr;
}

void TfImportaPlanilha::falhaDeLeitura(const QString& motivo)
{
    // Everything tied to the file is dropped before montaCampos and mostraPrevia run. The field
    // combos then hold only "(nenhuma)", the grid is empty and the summary asks for a file again.
    m_leitor.reset();
    m_cabecalho.clear();
    m_previa = {};
    m_montando = true;
    cbFolha->clear();
    m_montando = false;
    editArquivo->clear();
    lblDescricao->clear();
    montaCampos();
    mostraPrevia();
    Messages::erro(this, QStringLiteral("Erro ao Ler a Planilha."), motivo);
}

void TfImportaPlanilha::montaCampos()
{
    // Rows are removed from the top until none is left. m_mapa is rebuilt in the order of
    // Importacao::campos, and leCabecalho and analisa rely on that order to pair each combo with
    // its field.
    m_montando = true;
    while (m_campos->rowCount() > 0)
        m_campos->removeRow(0);
    m_mapa.clear();
    for (const Importacao::Campo& c : Importacao::campos(quadro())) {
        auto* cb = new QComboBox(gbCampos);
        cb->setObjectName(QStringLiteral("cbCampo") + c.campo);
        // Data -1 stands for no column, and analisa passes it on in the map as it is.
        cb->addItem(QStringLiteral("(nenhuma)"), -1);
        m_campos->addRow(c.rotulo + (c.obrigatorio ? QStringLiteral(" *") : QString()), cb);
        // A user's change of one column redoes the analysis; leCabecalho's own resets are muted by
        // m_montando.
        connect(cb, &QComboBox::currentIndexChanged, this, [this] { analisa(); });
        m_mapa << cb;
    }
    m_montando = false;
}

void TfImportaPlanilha::leCabecalho()
{
    m_cabecalho.clear();
    // Without a reader or a sheet the heading stays empty, so the combos end with only "(nenhuma)"
    // and the proposal is made from an empty heading.
    if (m_leitor && cbFolha->currentIndex() >= 0) {
        const int linha = spCabecalho->value();
        try {
            CursorEspera espera;
            // Each row reaches the callback with its number, and the cells of the row that matches
            // the spin box are kept. The callback answers true only while the number is below the
            // heading row: for heading row 3 it gives true for rows 1 and 2 and false from row 3
            // on.
            m_leitor->le(cbFolha->currentIndex(), [&](int numero, const QList<Intercambio::CelulaLida>& celulas) {
                if (numero == linha)
                    m_cabecalho = celulas;
                return numero < linha;
            });
        } catch (const Intercambio::ErroLeitura& e) {
            falhaDeLeitura(e.texto());
            return;
        }
    }
    // One proposed column per field, in m_mapa's order; a field with no entry in the list gets -1
    // through value(i, -1).
    const QList<int> propostas = Importacao::propoe(quadro(), m_cabecalho);
    m_montando = true;
    for (qsizetype i = 0; i < m_mapa.size(); ++i) {
        QComboBox* cb = m_mapa[i];
        // Item 0, "(nenhuma)", stays; the rest are replaced by one item per heading cell, whose
        // data is the zero-based column.
        while (cb->count() > 1)
            cb->removeItem(1);
        for (int c = 0; c < m_cabecalho.size(); ++c) {
            const QString titulo = tituloDe(m_cabecalho[c]);
            const QString letra = Intercambio::letraDaColuna(c);
            cb->addItem(titulo.isEmpty() ? letra : letra + QStringLiteral(" - ") + titulo, c);
        }
        // A proposal of -1 finds "(nenhuma)". A proposed column with no item makes findData return
        // -1, which qMax turns into 0, also "(nenhuma)". For example, proposal 2 selects index 3,
        // the third column's item.
        cb->setCurrentIndex(qMax(0, cb->findData(propostas.value(i, -1))));
    }
    m_montando = false;
}

// substitui goes to Importacao::analisa. Every preview uses the default true; btnImportaClick
// passes false to check the sheet against the rows already stored.
void TfImportaPlanilha::analisa(bool substitui)
{
    if (m_montando)
        return;
    // The old preview is dropped first, so a missing reader or sheet, or a database error, leaves
    // an empty preview and Importa off.
    m_previa = {};
    if (m_leitor && cbFolha->currentIndex() >= 0) {
        QList<int> mapa;
        // The combos' data in field order: -1 or a zero-based sheet column.
        for (QComboBox* cb : std::as_const(m_mapa))
            mapa << cb->currentData().toInt();
        try {
            CursorEspera espera;
            m_previa = Importacao::analisa(m_dm.IBTQDX, int(m_idObra), quadro(), *m_leitor, cbFolha->currentIndex(),
                                           spCabecalho->value(), mapa, substitui);
        } catch (const Intercambio::ErroLeitura& e) {
            falhaDeLeitura(e.texto());
            return;
        } catch (const fb::Error& e) {
            // When conexaoPerdida answers true, no message is shown here; otherwise the database
            // error is shown. Either way the preview stays empty.
            if (!m_dm.conexaoPerdida(this, e))
                Messages::erro(this, QStringLiteral("Erro ao Ler a Planilha."), e.text());
            m_previa = {};
        }
    }
    mostraPrevia();
}

void TfImportaPlanilha::mostraPrevia()
{
    // The grid's columns are the same field list the combos were built from, so index c of a
    // preview row belongs to field c.
    const QList<Importacao::Campo> campos = Importacao::campos(quadro());
    gridPrevia->clear();
    gridPrevia->setColumnCount(int(campos.size()));
    QStringList titulos;
    for (const Importacao::Campo& c : campos)
        titulos << c.rotulo;
    gridPrevia->setHorizontalHeaderLabels(titulos);
    gridPrevia->setRowCount(int(m_previa.linhas.size()));
    QStringList numeros;
    for (qsizetype l = 0; l < m_previa.linhas.size(); ++l) {
        // Row headers show the sheet's row numbers from m_previa.numeros rather than preview
        // positions, so the user can find each row in the file.
        numeros << QString::number(m_previa.numeros.value(l));
        for (qsizetype c = 0; c < campos.size(); ++c) {
            auto* item = new QTableWidgetItem(textoDe(m_previa.linhas[l].value(c)));
            if (Intercambio::numeroDe(m_previa.linhas[l].value(c)))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gridPrevia->setItem(int(l), int(c), item);
        }
    }
    gridPrevia->setVerticalHeaderLabels(numeros);

    lstProblemas->clear();
    for (const Importacao::Problema& p : std::as_const(m_previa.problemas)) {
        // A problem is tied to a cell by the position of its field name in campos and of its sheet
        // row in numeros. If either is not found, the problem is still listed but carries no cell.
        int campo = -1;
        for (qsizetype c = 0; c < campos.size() && campo < 0; ++c)
            if (campos[c].campo == p.campo)
                campo = int(c);
        const QString texto = Importacao::descreve(p, campos);
        // Only the first letter of the description is raised to upper case.
        auto* item = new QListWidgetItem(texto.left(1).toUpper() + texto.mid(1), lstProblemas);
        const int linha = int(m_previa.numeros.indexOf(p.linha));
        if (linha < 0 || campo < 0)
            continue;
        item->setData(Qt::UserRole, QPoint(campo, linha));
        if (QTableWidgetItem* celula = gridPrevia->item(linha, campo)) {
            celula->setBackground(FundoProblema);
            const QString dica = celula->toolTip();
            // Several problems on one cell all show in its tooltip, one per line.
            celula->setToolTip(dica.isEmpty() ? p.motivo : dica + u'\n' + p.motivo);
        }
    }
    gridPrevia->resizeColumnsToContents();

    const qsizetype n = m_previa.linhas.size(), problemas = m_previa.problemas.size();
    // The cases are checked in this order: no file, problems, no rows, then the count. For
    // example, 12 rows with 2 problems read "12 linha(s); 2 problema(s): ...".
    if (!m_leitor)
        lblResumo->setText(QStringLiteral("Escolha o arquivo da planilha."));
    else if (problemas > 0)
        lblResumo->setText(QStringLiteral("%1 linha(s); %2 problema(s): corrija a planilha ou as colunas escolhidas.")
                               .arg(n)
                               .arg(problemas));
    else if (n == 0)
        lblResumo->setText(QStringLiteral("Nenhuma linha a importar abaixo da linha dos títulos."));
    else
        lblResumo->setText(QStringLiteral("%1 linha(s) a importar.").arg(n));
    // Importing needs a reader, at least one row and no problem at all.
    btnImporta->setEnabled(m_leitor && n > 0 && problemas == 0);
}

// The table name comes from the registry and the work's id is a bound parameter. A database
// failure throws fb::Error, which btnImportaClick catches.
int TfImportaPlanilha::linhasGravadas()
{
    fb::Query q(m_dm.IBTQDX);
    q.setSql(QStringLiteral("select count(*) from %1 where ID_OBRA=:id").arg(Registro::info(quadro()).tabela));
    q.setParam(QStringLiteral("id"), m_idObra);
    q.open();
    return q.value(0, 0).toInt();
}

void TfImportaPlanilha::btnImportaClick()
{
    // The steps are: count the stored rows; if there are any, ask Acrescentar (Yes), Substituir
    // (No) or Cancelar; for Acrescentar, rerun the analysis against the stored rows; then write
    // everything at once through TDM::escreve and close on success.
    const InfoQuadro& info = Registro::info(quadro());
    bool substitui = false;
    int gravadas = 0;
    try {
        gravadas = linhasGravadas();
    } catch (const fb::Error& e) {
        if (!m_dm.conexaoPerdida(this, e))
            Messages::erro(this, QStringLiteral("Erro ao Importar Planilha."), e.text());
        return;
    }
    if (gravadas > 0) {
        QStringList derivadas;
        // These are the tables whose rows are deleted along with this one's on Substituir; they
        // are named in the question.
        for (Quadro d : Importacao::apagadasJunto(quadro()))
            derivadas << Registro::info(d).nome;
        const QString aviso = derivadas.isEmpty() ? QString()
                                                  : QStringLiteral("\nSubstituir apaga também as linhas das unidades "
                                                                   "em: %1.")
                                                        .arg(derivadas.join(QStringLiteral(", ")));
        const QMessageBox::StandardButton r = Messages::show(
            this, {QStringLiteral("Importar Planilha"),
                   QStringLiteral("O %1 desta obra já tem %2 linha(s).\nAcrescentar as %3 linha(s) da planilha às "
                                  "gravadas, ou Substituir as gravadas por elas?")
                           .arg(info.nome)
                           .arg(gravadas)
                           .arg(m_previa.linhas.size())
                       + aviso,
                   QMessageBox::Question,
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                   QMessageBox::Cancel,
                   {{QMessageBox::Yes, QStringLiteral("Acrescentar")},
                    {QMessageBox::No, QStringLiteral("Substituir")},
                    {QMessageBox::Cancel, QStringLiteral("Cancelar")}}});
        // Any answer other than Acrescentar or Substituir leaves without writing.
        if (r != QMessageBox::Yes && r != QMessageBox::No)
            return;
        substitui = r == QMessageBox::No;
        // Added to the stored rows, a sheet's row may repeat one of them: checked again.
        if (!substitui) {
            // analisa(false) replaces m_previa and repaints the preview, so any repeated rows it
            // finds stay listed for the user to see.
            analisa(false);
            if (!m_previa.problemas.isEmpty()) {
                Messages::alerta(this, QStringLiteral("Há linhas da planilha que repetem as já gravadas: veja os "
                                                      "problemas, ou escolha Substituir."));
                return;
            }
        }
    }
    // Nothing is written when the preview has no rows or has any problem.
    if (m_previa.linhas.isEmpty() || !m_previa.problemas.isEmpty())
        return;
    // Importacao::grava runs inside TDM::escreve with the preview and the substitui choice. A
    // false result keeps the dialog open and no import is marked.
    const bool ok = m_dm.escreve(this, QStringLiteral("Erro ao Importar Planilha."), [&](fb::Command& c) {
        Importacao::grava(c, int(m_idObra), quadro(), m_previa, substitui);
    });
    if (!ok)
        return;
    // Set before accept, so the caller can read it once exec returns.
    m_importou = true;
    Messages::informa(this,
                      QStringLiteral("%1 linha(s) importada(s) no %2.").arg(m_previa.linhas.size()).arg(info.nome));
    accept();
}
