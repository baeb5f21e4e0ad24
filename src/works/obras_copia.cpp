/*
 * Copies the works window's current work under a new code and name through the database procedure
 * COPIA_OBRA. showEvent reads ID, CODIGO and OBRA from the shared query at the moment the dialog
 * is shown, and prefills the edits. btnCopiaClick asks for confirmation, settles the code and
 * name, calls the procedure through TDM::escreve and keeps the new ID it returns. idResultado()
 * starts as the source's ID and changes only after a successful copy. The dialog closes after
 * Copia whether or not the copy was confirmed or succeeded.
 */
#include "obras_copia.h"

#include "cursorespera.h"

#include "fb.h"
#include "limitetexto.h"
#include "messages.h"
#include "tdm.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// The widths used both for the edits' limits and for the left() truncation in btnCopiaClick.
const int TamanhoCodigo = 10; // OBRAS.CODIGO
const int TamanhoObra = 50;   // OBRAS.OBRA
} // namespace

TfObras_Copia::TfObras_Copia(TDM& dm, const fb::Query& qryObras, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      m_dm(dm), m_qryObras(qryObras)
{
    setObjectName(QStringLiteral("fObras_Copia"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Copia Obra"));

    editCodigo = new QLineEdit(this);
    editCodigo->setObjectName(QStringLiteral("editCodigo"));
    LimiteTexto::aplica(editCodigo, TamanhoCodigo);
    editObra = new QLineEdit(this);
    editObra->setObjectName(QStringLiteral("editObra"));
    LimiteTexto::aplica(editObra, TamanhoObra);
    btnCopia = new QPushButton(QStringLiteral("  C&opia"), this);
    btnCopia->setObjectName(QStringLiteral("btnCopia"));
    btnCancela = new QPushButton(QStringLiteral("  &Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Novo Código da Obra"), editCodigo);
    form->addRow(QStringLiteral("Novo Nome da Obra"), editObra);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnCopia);
    botoes->addWidget(btnCancela);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);
    setFixedSize(491, 126);

    connect(btnCopia, &QPushButton::clicked, this, &TfObras_Copia::btnCopiaClick);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::close);
}

void TfObras_Copia::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the program's own show refreshes the source; a window-system show would otherwise
    // overwrite what the user typed.
    if (e->spontaneous())
        return;
    // The row is read at show time, not at construction, so it is whatever row the works query
    // stands on when the dialog opens.
    m_idOrigem = m_qryObras.field(QStringLiteral("ID")).toLongLong();
    m_codigoOrigem = m_qryObras.field(QStringLiteral("CODIGO")).toString();
    m_obraOrigem = m_qryObras.field(QStringLiteral("OBRA")).toString();
    // Until a copy succeeds, the caller is sent back to the source work.
    m_idResultado = m_idOrigem;
    editCodigo->setText(m_codigoOrigem);
    editObra->setText(
        (QStringLiteral("Cópia de ") + m_obraOrigem).left(TamanhoObra)); // a proposal, within the name's room
    editCodigo->setFocus();
    CursorEspera::libera();
}

void TfObras_Copia::btnCopiaClick()
{
    if (Messages::confirma(this, QStringLiteral("Confirma Cópia da Obra ") + m_obraOrigem + QStringLiteral(" ?"),
                           QStringLiteral("Confirmação"))) {
        // A blank code falls back to the source's code, so the copy then carries the same code. A
        // blank name falls back to "Cópia de " plus the source's name, cut to 50 characters. For
        // example, a 45-character name keeps only its first 41 characters after the 9-character
        // prefix.
        const QString codigo = editCodigo->text().trimmed().isEmpty() ? m_codigoOrigem
                                                                      : editCodigo->text().left(TamanhoCodigo);
        const QString nome = (editObra->text().trimmed().isEmpty() ? QStringLiteral("Cópia de ") + m_obraOrigem
                                                                   : editObra->text())
                                 .left(TamanhoObra);
        qint64 idNovo = 0;
        // idNovo is filled from the procedure's ID_NOVO inside the callback and is used only when
        // escreve reports success.
        const bool ok = m_dm.escreve(this, QStringLiteral("Erro ao Copiar Obra."), [&](fb::Command& c) {
            c.setSql(QStringLiteral("select * from COPIA_OBRA(:idobra,:nome,:codobra)"));
            c.setParam(QStringLiteral("idobra"), m_idOrigem);
            c.setParam(QStringLiteral("nome"), nome);
            c.setParam(QStringLiteral("codobra"), codigo);
            c.execQuery();
            idNovo = c.field(QStringLiteral("ID_NOVO")).toLongLong();
        });
        if (ok) {
            m_idResultado = idNovo;
            Messages::informa(this, QStringLiteral("Obra Copiada com Exito."), QStringLiteral("Mensagem"));
        }
    }
    // Reached on every path, including a refused confirmation or a failed copy.
    close();
}
