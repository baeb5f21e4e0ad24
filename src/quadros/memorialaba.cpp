/*
 * Builds the grid tab of Quadro VI, VII or VIII from its Memorial entry. The grid and panel
 * description comes from the entry's number and registry columns, and the row dialog and the
 * delete question come from its other fields.
 */
#include "memorialaba.h"

#include "bancadaquadros.h"
#include "memorial.h"

namespace {

// Names follow the number: numero "7" gives grid gridQ7, panel pBotoesQ7 and button btnIncluiQ7.
// ID_OBRA and ITEM are hidden columns placed ahead of one text column for each registry column.
AbaGrade::Descricao descricao(const Memorial& m)
{
    const QString n = m.numero;
    const QString g = QStringLiteral("gridQ") + n;
    QList<GridColumn> colunas{GridColumn::oculta(g, QStringLiteral("ID_OBRA")),
                              GridColumn::oculta(g, QStringLiteral("ITEM"))};
    for (const ColunaDeLista& c : m.colunas())
        colunas << GridColumn::texto(g, c.campo, c.cabecalho);
    return {m.aba,
            QStringLiteral("pBotoesQ") + n,
            {{AbaGrade::Inclui, QStringLiteral("btnIncluiQ") + n, QStringLiteral("&Inclui")},
             {AbaGrade::Altera, QStringLiteral("btnAlteraQ") + n, QStringLiteral("&Altera")},
             {AbaGrade::Exclui, QStringLiteral("btnExcluiQ") + n, QStringLiteral("E&xclui")},
             {AbaGrade::Imprime, QStringLiteral("btnImprimeQ") + n, QStringLiteral("I&mprime")}},
            m.sair,
            g,
            colunas,
            false,
            QString(),
            QString()};
}

} // namespace

MemorialAba::MemorialAba(BancadaQuadros& bancada, Quadro aba) : AbaGrade(bancada, descricao(Memorial::de(aba)))
{
    const Memorial& m = Memorial::de(aba);
    // m refers to an element of the namespace-scope table in memorial.cpp, which has static
    // storage, so the lambda can hold it by reference. Include and alter share this dialog.
    const auto dialogo = [this, &m]() -> std::unique_ptr<QDialog> {
        return m.dialogo(m_dm, m_qryQ, m_idObra, m_bancada.janela());
    };
    AbaGrade::dialogo(Inclui, dialogo);
    AbaGrade::dialogo(Altera, dialogo);
    const QString primeira = m.colunas().first().campo;
    // The question ends with the row's first column, for example "Confirma Exclusão do Equipamento
    // " + "Bomba" + "?".
    exclusao({[this, pergunta = m.exclusao, primeira] { return pergunta + campo(primeira).toString() + u'?'; },
              m.erroExclusao,
              {m.tabela()}});
}
